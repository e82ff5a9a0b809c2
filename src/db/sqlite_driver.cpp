#include "db/sqlite_driver.h"

#include <sqlite3.h>

#include <QCoreApplication>
#include <QHash>
#include <QScopeGuard>
#include <exception>
#include <functional>
#include <optional>
#include <utility>

#ifdef __linux__
#include <sys/mman.h>
#endif

#include "core/datetime.h"
#include "db/errors.h"

namespace norva::db {

namespace {

// How the cells of a column are read, from the column's declared type.
enum class ColumnKind { Date, Text, Boolean, Storage };

struct ColumnInfo {
    ColumnKind kind = ColumnKind::Storage;
    Type type = Type::Null;  // declared type; Null for an expression column
};

ColumnInfo columnInfo(const char* declared) {
    if (!declared || !*declared)
        return {};
    const QByteArray t = QByteArray(declared).toUpper();
    if (t.startsWith("DATE") || t.startsWith("TIMESTAMP"))  // DATE, DATETIME, TIMESTAMP
        return {ColumnKind::Date, Type::DateTime};
    if (t.startsWith("BOOL"))
        return {ColumnKind::Boolean, Type::Boolean};
    if (t.contains("INT"))
        return {ColumnKind::Storage, Type::Integer};
    if (t.contains("CHAR") || t.contains("CLOB") || t.contains("TEXT"))
        return {ColumnKind::Text, Type::Text};
    if (t.contains("REAL") || t.contains("FLOA") || t.contains("DOUB") || t.contains("NUM") ||
        t.contains("DEC"))
        return {ColumnKind::Storage, Type::Double};
    return {};
}

// Cells are read through sqlite3_value: the sqlite3_column_* calls each take the
// connection's mutex, which costs more than the read itself. The values are used on this
// thread only, while the connection's mutex is held (see execute).
QString valueText(sqlite3_value* v) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return QString::fromUtf8(text, sqlite3_value_bytes(v));
}

// A cell by its storage class. Blobs have no value type of their own: read as UTF-8 text.
Value storageValue(sqlite3_value* v, int storage) {
    switch (storage) {
        case SQLITE_INTEGER:
            return Value(std::int64_t(sqlite3_value_int64(v)));
        case SQLITE_FLOAT:
            return Value(sqlite3_value_double(v));
        case SQLITE_TEXT:
            return Value(valueText(v));
        case SQLITE_BLOB: {
            const auto* blob = static_cast<const char*>(sqlite3_value_blob(v));
            return Value(QString::fromUtf8(blob, sqlite3_value_bytes(v)));
        }
        default:
            return Value();
    }
}

Value cellValue(sqlite3_value* v, ColumnKind kind) {
    const int storage = sqlite3_value_type(v);
    if (storage == SQLITE_NULL)
        return Value();
    switch (kind) {
        case ColumnKind::Date:
            if (storage == SQLITE_TEXT) {
                const unsigned char* text = sqlite3_value_text(v);
                const int bytes = sqlite3_value_bytes(v);
                if (const auto date = core::DateTime::fromIso(
                        QByteArrayView(reinterpret_cast<const char*>(text), bytes)))
                    return Value(*date);
                // Not a date after all: keep what the database holds.
                return Value(QString::fromUtf8(reinterpret_cast<const char*>(text), bytes));
            }
            break;
        case ColumnKind::Text:
            return Value(valueText(v));
        case ColumnKind::Boolean:
            if (storage == SQLITE_INTEGER)
                return Value(sqlite3_value_int64(v) != 0);
            break;
        case ColumnKind::Storage:
            break;
    }
    return storageValue(v, storage);
}

// A large result runs to tens of megabytes, and touching each fresh 4 KiB page costs a fault
// that outweighs reading the row. Transparent huge pages cut those faults 512-fold.
void adviseHugePages(void* data, size_t bytes) {
#ifdef __linux__
    constexpr std::uintptr_t huge = std::uintptr_t(2) << 20;
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t first = (start + huge - 1) & ~(huge - 1);
    const std::uintptr_t end = (start + bytes) & ~(huge - 1);
    if (end > first)
        madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
#else
    (void)data;
    (void)bytes;
#endif
}

// Grows the cell buffer geometrically, advising the new buffer before anything touches it.
void reserveCells(std::vector<Value>& cells, size_t needed) {
    if (needed <= cells.capacity())
        return;
    std::vector<Value> bigger;
    bigger.reserve(std::max(needed, cells.capacity() * 2));
    adviseHugePages(bigger.data(), bigger.capacity() * sizeof(Value));
    bigger.insert(bigger.end(), std::make_move_iterator(cells.begin()),
                  std::make_move_iterator(cells.end()));
    cells.swap(bigger);
}

class MutexLock {
  public:
    explicit MutexLock(sqlite3_mutex* mutex) : mutex_(mutex) { sqlite3_mutex_enter(mutex_); }
    ~MutexLock() { sqlite3_mutex_leave(mutex_); }
    MutexLock(const MutexLock&) = delete;
    MutexLock& operator=(const MutexLock&) = delete;

  private:
    sqlite3_mutex* mutex_;
};

// VM instructions between two calls of the progress handler. On a modest two-core machine this
// gave about 200 to 850 calls a second over the plant tables and a counting loop: often enough
// for a window to repaint and see a cancel click, rare enough that the handler costs nothing.
constexpr int kProgressSteps = 100000;

class SqliteConnection final : public Connection {
  public:
    SqliteConnection(sqlite3* db, bool owned) : db_(db), owned_(owned) {
        handle_.magic = NORVA_DB_HANDLE_MAGIC;
        handle_.driver = NORVA_DRIVER_SQLITE;
        handle_.session = currentSession();
        handle_.native = db;
    }

    ~SqliteConnection() override {
        // Never while a statement runs: the database layer disposes of a busy connection
        // only once its statement returns. Finalised even when not owned: a statement left
        // behind would keep the owner from closing its connection.
        clearCache();
        // The native hook points at this wrapper: a host's connection must not keep it.
        if (progress_)
            sqlite3_progress_handler(db_, 0, nullptr, nullptr);
        if (owned_)
            sqlite3_close_v2(db_);
    }

    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    NorvaDriverKind kind() const override { return NORVA_DRIVER_SQLITE; }
    QString placeholder(int n) const override { return QLatin1Char('?') + QString::number(n); }
    NorvaDbHandle* handle() override { return &handle_; }

    Result execute(const QString& sql, const std::vector<Value>& args) override;
    void executeInBatches(const QString& sql, const std::vector<Value>& args,
                          const std::function<void(const Result& batch)>& rows) override;

    void setProgressHandler(std::function<bool()> handler) override {
        progress_ = std::move(handler);
        if (progress_)
            sqlite3_progress_handler(db_, kProgressSteps, &SqliteConnection::onProgress, this);
        else
            sqlite3_progress_handler(db_, 0, nullptr, nullptr);
    }

    void interrupt() override { sqlite3_interrupt(db_); }
    bool inTransaction() const override { return sqlite3_get_autocommit(db_) == 0; }

  private:
    struct Cached {
        sqlite3_stmt* stmt = nullptr;
        qsizetype rowHint = 0;  // rows of the last run, to size the next one
    };
    static constexpr qsizetype kMaxCached = 64;
    static constexpr qsizetype kBatchRows = 512;

    // Runs a statement and hands its rows to `deliver`: all at once when `batchRows` is 0,
    // else in batches of that many (the last one shorter, and none empty but a first).
    void run(const QString& sql, const std::vector<Value>& args, qsizetype batchRows,
             const std::function<void(Result&)>& deliver);

    [[noreturn]] void fail(int rc);
    static int onProgress(void* self);
    Cached& statement(const QString& sql);
    void bind(sqlite3_stmt* st, const std::vector<Value>& args);
    void clearCache() {
        for (const Cached& c : std::as_const(cache_))
            sqlite3_finalize(c.stmt);
        cache_.clear();
    }

    sqlite3* db_;
    bool owned_;
    NorvaDbHandle handle_{};
    QHash<QString, Cached> cache_;
    std::function<bool()> progress_;
    std::exception_ptr handlerError_;  // thrown by the handler, raised once the engine stops
    bool running_ = false;
};

void SqliteConnection::fail(int rc) {
    if (handlerError_)
        std::rethrow_exception(std::exchange(handlerError_, nullptr));
    if ((rc & 0xff) == SQLITE_INTERRUPT)
        throw Interrupted();
    if ((rc & 0xff) == SQLITE_READONLY)
        throw EngineError(QCoreApplication::translate("norva::db::Connection",
                                                      "A planta está aberta somente para leitura "
                                                      "e não pode ser alterada: %1")
                              .arg(QString::fromUtf8(sqlite3_errmsg(db_))));
    throw EngineError(QString::fromUtf8(sqlite3_errmsg(db_)));
}

int SqliteConnection::onProgress(void* self) {
    auto* connection = static_cast<SqliteConnection*>(self);
    // A copy: a nested event loop in the handler may replace or remove the handler.
    const std::function<bool()> handler = connection->progress_;
    if (!handler)
        return 0;
    // Nothing may unwind through the engine's frames: keep the exception for fail().
    try {
        return handler() ? 0 : 1;
    } catch (...) {
        connection->handlerError_ = std::current_exception();
        return 1;
    }
}

SqliteConnection::Cached& SqliteConnection::statement(const QString& sql) {
    const auto found = cache_.find(sql);
    if (found != cache_.end())
        return *found;

    const QByteArray utf8 = sql.toUtf8();
    const char* end = utf8.constData() + utf8.size();
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    const int prepared = sqlite3_prepare_v2(db_, utf8.constData(), int(utf8.size()), &stmt, &tail);
    if (prepared != SQLITE_OK)
        fail(prepared);
    // A second statement would be silently ignored by the engine: refuse the text instead.
    while (tail && tail < end) {
        sqlite3_stmt* extra = nullptr;
        const int rc = sqlite3_prepare_v2(db_, tail, int(end - tail), &extra, &tail);
        sqlite3_finalize(extra);
        if (rc != SQLITE_OK || extra) {
            sqlite3_finalize(stmt);
            if (rc != SQLITE_OK)
                fail(rc);
            throw DbError(QStringLiteral("O comando contém mais de uma instrução SQL."));
        }
    }
    if (cache_.size() >= kMaxCached)
        clearCache();
    return *cache_.insert(sql, Cached{stmt, 0});
}

void SqliteConnection::bind(sqlite3_stmt* st, const std::vector<Value>& args) {
    const int count = std::min(sqlite3_bind_parameter_count(st), int(args.size()));
    for (int i = 0; i < count; ++i) {
        const Value& v = args[size_t(i)];
        int rc = SQLITE_OK;
        switch (v.type()) {
            case Type::Null:
                rc = sqlite3_bind_null(st, i + 1);
                break;
            case Type::Integer:
                rc = sqlite3_bind_int64(st, i + 1, v.toInt());
                break;
            case Type::Double:
                rc = sqlite3_bind_double(st, i + 1, v.toDouble());
                break;
            case Type::Boolean:
                rc = sqlite3_bind_int(st, i + 1, v.toBool() ? 1 : 0);
                break;
            case Type::Text:
            case Type::DateTime: {
                const QString text = v.type() == Type::Text ? v.toString() : v.toDateTime().toIso();
                rc = sqlite3_bind_text16(st, i + 1, text.utf16(), int(text.size() * 2),
                                         SQLITE_TRANSIENT);
                break;
            }
        }
        if (rc != SQLITE_OK)
            fail(rc);
    }
}

Result SqliteConnection::execute(const QString& sql, const std::vector<Value>& args) {
    Result result;
    run(sql, args, 0, [&](Result& all) { result = std::move(all); });
    return result;
}

void SqliteConnection::executeInBatches(const QString& sql, const std::vector<Value>& args,
                                        const std::function<void(const Result& batch)>& rows) {
    run(sql, args, kBatchRows, [&](Result& batch) { rows(batch); });
}

void SqliteConnection::run(const QString& sql, const std::vector<Value>& args, qsizetype batchRows,
                           const std::function<void(Result&)>& deliver) {
    const ExecuteScope scope(*this);
    // Only a progress handler can get here while a statement runs; starting another one
    // would reset or re-prepare under the running one.
    if (running_)
        throw DbError(QStringLiteral("Outra consulta está em andamento nesta conexão."));
    running_ = true;
    const auto notRunning = qScopeGuard([this] { running_ = false; });
    handlerError_ = nullptr;
    Result result;
    Cached& cached = statement(sql);
    sqlite3_stmt* st = cached.stmt;
    if (!st) {  // only whitespace or comments
        deliver(result);
        return;
    }
    // Leaves the statement reusable and lock-free whatever happens while it runs.
    const auto reset = qScopeGuard([st] {
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
    });
    bind(st, args);

    const sqlite3_int64 changesBefore = sqlite3_total_changes64(db_);
    const int columns = sqlite3_column_count(st);
    std::vector<ColumnInfo> info(static_cast<size_t>(columns));
    result.columns.reserve(columns);
    result.columnTypes.reserve(size_t(columns));
    for (int i = 0; i < columns; ++i) {
        result.columns.append(QString::fromUtf8(sqlite3_column_name(st, i)));
        info[size_t(i)] = columnInfo(sqlite3_column_decltype(st, i));
        result.columnTypes.push_back(info[size_t(i)].type);
    }
    const std::vector<Type> declared = result.columnTypes;
    const size_t rowCells = size_t(columns);
    reserveCells(
        result.cells,
        size_t(batchRows > 0 ? batchRows : std::max<qsizetype>(cached.rowHint, 16)) * rowCells);

    // Expression columns declare nothing: take the class of their first value.
    const auto typeExpressions = [&] {
        for (int i = 0; i < columns; ++i) {
            if (declared[size_t(i)] != Type::Null)
                continue;
            result.columnTypes[size_t(i)] = Type::Null;
            for (qsizetype row = 0; row < result.rowCount; ++row) {
                const Value& v = result.cells[size_t(row * columns + i)];
                if (!v.isNull()) {
                    result.columnTypes[size_t(i)] = v.type();
                    break;
                }
            }
        }
    };
    int rc = SQLITE_DONE;
    qsizetype total = 0;
    bool delivered = false;
    for (;;) {
        {
            // Held across the read of a batch (the whole result when not in batches): the
            // engine's own calls then re-enter it cheaply, and the cell values read below
            // stay consistent.
            MutexLock lock(sqlite3_db_mutex(db_));
            while ((batchRows == 0 || result.rowCount < batchRows) &&
                   (rc = sqlite3_step(st)) == SQLITE_ROW) {
                reserveCells(result.cells, result.cells.size() + rowCells);
                for (int i = 0; i < columns; ++i)
                    result.cells.push_back(
                        cellValue(sqlite3_column_value(st, i), info[size_t(i)].kind));
                ++result.rowCount;
            }
        }
        if (batchRows > 0 && result.rowCount == batchRows) {
            total += result.rowCount;
            typeExpressions();
            deliver(result);
            delivered = true;
            result.cells.clear();
            result.rowCount = 0;
            continue;
        }
        if (rc != SQLITE_DONE)
            fail(rc);
        break;
    }
    total += result.rowCount;
    if (batchRows == 0)
        cached.rowHint = total;
    typeExpressions();
    // sqlite3_changes64 keeps the count of the last data change, so a statement that
    // changed nothing (DDL, a select) reports 0 rather than a stale count.
    if (sqlite3_total_changes64(db_) != changesBefore)
        result.changes = sqlite3_changes64(db_);
    if (result.rowCount > 0 || !delivered)
        deliver(result);
}

}  // namespace

std::unique_ptr<Connection> wrapSqlite(sqlite3* db, bool owned) {
    return std::make_unique<SqliteConnection>(db, owned);
}

}  // namespace norva::db
