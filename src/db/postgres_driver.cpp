#include "db/postgres_driver.h"

#include <libpq-fe.h>
#include <poll.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QRegularExpression>
#include <QScopeGuard>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <exception>
#include <mutex>
#include <optional>
#include <utility>

#include "core/datetime.h"
#include "db/errors.h"

namespace norva::db {

namespace {

// Type OIDs of the server's built-in types (pg_type.h), fixed across versions.
constexpr Oid kBool = 16, kInt8 = 20, kInt2 = 21, kInt4 = 23, kText = 25, kOid = 26, kFloat4 = 700,
              kFloat8 = 701, kBpchar = 1042, kVarchar = 1043, kDate = 1082, kTimestamp = 1114,
              kTimestampTz = 1184, kNumeric = 1700;

Type typeOf(Oid oid) {
    switch (oid) {
        case kInt2:
        case kInt4:
        case kInt8:
        case kOid:
            return Type::Integer;
        case kFloat4:
        case kFloat8:
        case kNumeric:
            return Type::Double;
        case kDate:
        case kTimestamp:
        case kTimestampTz:
            return Type::DateTime;
        case kBool:
            return Type::Boolean;
        default:
            return Type::Text;
    }
}

Value cellValue(const char* text, int length, Type type) {
    switch (type) {
        case Type::Integer: {
            std::int64_t v = 0;
            const auto [end, ec] = std::from_chars(text, text + length, v);
            if (ec == std::errc() && end == text + length)
                return Value(v);
            break;
        }
        case Type::Double: {
            double v = 0;
            const auto [end, ec] = std::from_chars(text, text + length, v);
            if (ec == std::errc() && end == text + length)
                return Value(v);
            if (QByteArrayView(text, length) == "NaN")
                return Value(std::nan(""));
            break;
        }
        case Type::DateTime: {
            // 'YYYY-MM-DD[ HH:MM:SS[.ffffff]][+TZ]': the zone goes, the fraction is kept to
            // the millisecond the day count holds.
            int n = length;
            for (int i = 19; i < n; ++i)
                if (text[i] == '+' || text[i] == '-') {
                    n = i;
                    break;
                }
            if (n > 23)
                n = 23;
            if (const auto date = core::DateTime::fromIso(QByteArrayView(text, n)))
                return Value(*date);
            break;
        }
        case Type::Boolean:
            return Value(length > 0 && text[0] == 't');
        default:
            break;
    }
    return Value(QString::fromUtf8(text, length));
}

// The server folds unquoted names to lower case where the ERP's server folds them to upper
// case; a name in lower case alone is given the ERP's form, a quoted mixed-case one is kept.
QString columnName(const char* name) {
    const QString text = QString::fromUtf8(name);
    for (QChar c : text)
        if (c.isUpper())
            return text;
    return text.toUpper();
}

QByteArray shortestText(double v) {
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    return QByteArray(buffer, ec == std::errc() ? int(end - buffer) : 0);
}

// Removes passwords from a text that may quote the connection (libpq never does, but a
// message of ours about a connection must not either).
QString withoutSecrets(QString text) {
    static const QRegularExpression keyValue(QStringLiteral("password\\s*=\\s*('[^']*'|\\S*)"),
                                             QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression uri(QStringLiteral("(postgres(?:ql)?://[^:/@\\s]*):[^@\\s]*@"));
    text.replace(keyValue, QStringLiteral("password=***"));
    text.replace(uri, QStringLiteral("\\1:***@"));
    return text;
}

QString connectionMessage(PGconn* conn) {
    // libpq's message may run over several lines (a hint, one line per address tried): one
    // line for the user.
    return withoutSecrets(QString::fromUtf8(PQerrorMessage(conn)).simplified());
}

class ResultGuard {
  public:
    explicit ResultGuard(PGresult* r = nullptr) : r_(r) {}
    ~ResultGuard() { PQclear(r_); }
    ResultGuard(const ResultGuard&) = delete;
    ResultGuard& operator=(const ResultGuard&) = delete;
    void reset(PGresult* r) {
        PQclear(r_);
        r_ = r;
    }
    PGresult* get() const { return r_; }

  private:
    PGresult* r_;
};

// How often a running statement calls the progress handler.
constexpr int kProgressMs = 50;
// How long a statement may go on after its cancel before the session is given up, and how
// often an undelivered cancel is sent again meanwhile.
constexpr auto kCancelDeadline = std::chrono::seconds(5);
constexpr auto kCancelRetry = std::chrono::seconds(1);
// How often the server looks for the client while a statement of ours runs (the setting
// exists from server version 14): the work of a client that died stops within this time.
constexpr const char* kClientCheckInterval = "2s";

using Clock = std::chrono::steady_clock;

class PostgresConnection final : public Connection {
  public:
    PostgresConnection(PGconn* conn, bool owned) : conn_(conn), owned_(owned) {
        handle_.magic = NORVA_DB_HANDLE_MAGIC;
        handle_.driver = NORVA_DRIVER_POSTGRES;
        handle_.session = currentSession();
        handle_.native = conn;
        refreshCancel();
        // Notices (such as what a DROP ... CASCADE took along) are not for the user; a fatal
        // one while idle is the server closing the session. A host's connection keeps its
        // own receiver.
        if (owned_)
            PQsetNoticeReceiver(conn_, &PostgresConnection::onNotice, this);
    }

    ~PostgresConnection() override {
        {
            const std::lock_guard lock(cancelMutex_);
            PQfreeCancel(std::exchange(cancel_, nullptr));
        }
        if (owned_)
            PQfinish(conn_);
    }

    PostgresConnection(const PostgresConnection&) = delete;
    PostgresConnection& operator=(const PostgresConnection&) = delete;

    NorvaDriverKind kind() const override { return NORVA_DRIVER_POSTGRES; }
    QString placeholder(int n) const override { return QLatin1Char('$') + QString::number(n); }
    NorvaDbHandle* handle() override { return &handle_; }

    Result execute(const QString& sql, const std::vector<Value>& args) override;
    void executeInBatches(const QString& sql, const std::vector<Value>& args,
                          const std::function<void(const Result& batch)>& rows) override;

    void setProgressHandler(std::function<bool()> handler) override {
        progress_ = std::move(handler);
    }
    void setSessionRestore(std::function<void(Connection&)> restore) override {
        restore_ = std::move(restore);
    }
    void interrupt() override;
    bool inTransaction() const override {
        return PQtransactionStatus(conn_) != PQTRANS_IDLE &&
               PQtransactionStatus(conn_) != PQTRANS_UNKNOWN;
    }

    // The driver's own settings of a session it opened.
    void setUpSession();

  private:
    // Marks a statement in progress for interrupt(), from its start until its last result
    // is read.
    class StatementMark {
      public:
        explicit StatementMark(PostgresConnection& c);
        ~StatementMark();
        StatementMark(const StatementMark&) = delete;
        StatementMark& operator=(const StatementMark&) = delete;

      private:
        PostgresConnection& c_;
    };

    static void onNotice(void* self, const PGresult* notice);
    // Sends the cancel of the statement in progress; false when it did not get through.
    bool sendCancelLocked();
    void requestCancel();
    void refreshCancel();
    bool lost();
    void replaceSession();
    void setUp();
    void reconnectIfLost();
    [[noreturn]] void failResult(PGresult* result);
    [[noreturn]] void failConnection();
    void waitForResult();

    PGconn* conn_;
    bool owned_;
    NorvaDbHandle handle_{};
    // The cancel object of the current server session, also used by interrupt() from other
    // threads: replaced and freed only under the mutex, which also orders a cancel against
    // the end of the statement it was meant for.
    std::mutex cancelMutex_;
    PGcancel* cancel_ = nullptr;
    int cancelPid_ = 0;                        // server process the cancel object reaches
    std::atomic<std::uint64_t> statement_{0};  // the statement in progress, 0 for none
    std::uint64_t serial_ = 0;
    std::atomic<bool> cancelRequested_{false};
    std::atomic<bool> cancelDelivered_{false};
    std::function<bool()> progress_;
    std::function<void(Connection&)> restore_;
    std::exception_ptr handlerError_;
    bool serverClosing_ = false;    // a fatal notice came while idle
    bool inTransaction_ = false;    // as of the last statement's end
    bool transactionLost_ = false;  // a session given up inside a transaction, not yet told
    bool needsSetUp_ = false;       // a session opened again, not yet set up
    bool settingUp_ = false;
    std::uint64_t cursors_ = 0;  // cursors declared, to name the next one
    static constexpr int kBatchRows = 2000;
};

PostgresConnection::StatementMark::StatementMark(PostgresConnection& c) : c_(c) {
    const std::lock_guard lock(c_.cancelMutex_);
    // A host that opened its connection again has a new server process to cancel.
    if (PQbackendPID(c_.conn_) != c_.cancelPid_) {
        PQfreeCancel(std::exchange(c_.cancel_, nullptr));
        c_.cancel_ = PQgetCancel(c_.conn_);
        c_.cancelPid_ = PQbackendPID(c_.conn_);
    }
    c_.cancelRequested_.store(false);
    c_.cancelDelivered_.store(false);
    c_.statement_.store(++c_.serial_);
}

PostgresConnection::StatementMark::~StatementMark() {
    // Waits for a cancel being sent: once it returns the server has taken it, so it cannot
    // reach the next statement.
    const std::lock_guard lock(c_.cancelMutex_);
    c_.statement_.store(0);
}

void PostgresConnection::onNotice(void* self, const PGresult* notice) {
    const char* severity = PQresultErrorField(notice, PG_DIAG_SEVERITY_NONLOCALIZED);
    if (severity && (qstrcmp(severity, "FATAL") == 0 || qstrcmp(severity, "PANIC") == 0))
        static_cast<PostgresConnection*>(self)->serverClosing_ = true;
}

void PostgresConnection::refreshCancel() {
    const std::lock_guard lock(cancelMutex_);
    PQfreeCancel(std::exchange(cancel_, nullptr));
    cancel_ = PQgetCancel(conn_);
    cancelPid_ = PQbackendPID(conn_);
}

bool PostgresConnection::sendCancelLocked() {
    char message[256];
    const bool sent = cancel_ && PQcancel(cancel_, message, sizeof message);
    cancelDelivered_.store(sent);
    return sent;
}

void PostgresConnection::interrupt() {
    const std::uint64_t statement = statement_.load();
    if (!statement)
        return;
    const std::lock_guard lock(cancelMutex_);
    // The statement ended meanwhile: a cancel now could stop the next one.
    if (statement_.load() != statement)
        return;
    cancelRequested_.store(true);
    sendCancelLocked();
}

void PostgresConnection::requestCancel() {
    const std::lock_guard lock(cancelMutex_);
    cancelRequested_.store(true);
    sendCancelLocked();
}

void PostgresConnection::setUpSession() {
    // Dates travel as ISO text both ways. The JIT compiler spends seconds on the report's
    // statements and saves nothing on them.
    QString sql = QStringLiteral(
        "SELECT set_config('datestyle', 'ISO, YMD', false), set_config('jit', 'off', false)");
    if (PQserverVersion(conn_) >= 140000)
        sql += QStringLiteral(", set_config('client_connection_check_interval', '%1', false)")
                   .arg(QLatin1String(kClientCheckInterval));
    execute(sql, {});
}

// Idle, the server only speaks to say goodbye (or to notify): what it sent is read.
bool PostgresConnection::lost() {
    if (PQstatus(conn_) == CONNECTION_BAD || serverClosing_)
        return true;
    pollfd fd{PQsocket(conn_), POLLIN, 0};
    if (::poll(&fd, 1, 0) <= 0)
        return false;
    if (!PQconsumeInput(conn_))
        return true;
    PQisBusy(conn_);  // parses what was read: a fatal error reaches onNotice
    return PQstatus(conn_) == CONNECTION_BAD || serverClosing_;
}

// Our own connection opens a new server session; its set-up waits for the next statement.
void PostgresConnection::replaceSession() {
    transactionLost_ = transactionLost_ || inTransaction_;
    inTransaction_ = false;
    PQreset(conn_);
    serverClosing_ = false;
    needsSetUp_ = true;
    refreshCancel();
}

void PostgresConnection::setUp() {
    settingUp_ = true;
    try {
        setUpSession();
        prepareConnection(*this);
        if (restore_)
            restore_(*this);
    } catch (const Interrupted&) {
        settingUp_ = false;
        throw;
    } catch (const core::Error& e) {
        settingUp_ = false;
        throw DbError(QStringLiteral("A conexão com o servidor caiu e foi refeita, mas a sessão "
                                     "não pôde ser restaurada: %1")
                          .arg(e.message()),
                      QStringLiteral("08006"));
    } catch (...) {
        settingUp_ = false;
        throw;
    }
    settingUp_ = false;
    needsSetUp_ = false;
}

void PostgresConnection::reconnectIfLost() {
    // A host's connection is its to mend.
    if (!owned_ || settingUp_)
        return;
    if (lost()) {
        replaceSession();
        if (PQstatus(conn_) != CONNECTION_OK)
            failConnection();
    }
    if (needsSetUp_)
        setUp();
    if (std::exchange(transactionLost_, false))
        throw DbError(QStringLiteral("A conexão com o servidor caiu durante uma transação, que "
                                     "o servidor desfez."),
                      QStringLiteral("08006"));
}

void PostgresConnection::failConnection() {
    throw EngineError(connectionMessage(conn_), QStringLiteral("08006"));
}

void PostgresConnection::failResult(PGresult* result) {
    if (handlerError_)
        std::rethrow_exception(std::exchange(handlerError_, nullptr));
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    const QString sqlState = QString::fromLatin1(state ? state : "");
    if (cancelRequested_.load() && sqlState == u"57014")
        throw Interrupted();
    const char* primary = result ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    if (!primary) {
        if (PQstatus(conn_) == CONNECTION_BAD)
            failConnection();
        throw EngineError(connectionMessage(conn_), sqlState);
    }
    QString message = QString::fromUtf8(primary);
    if (const char* detail = PQresultErrorField(result, PG_DIAG_MESSAGE_DETAIL))
        message += QLatin1Char(' ') + QString::fromUtf8(detail);
    // A write refused by a hot standby or a read-only session.
    if (sqlState == u"25006")
        message = QCoreApplication::translate("norva::db::Connection",
                                              "O servidor de banco de dados só permite leitura "
                                              "(um servidor em espera, ou uma sessão somente "
                                              "leitura): %1")
                      .arg(message);
    throw EngineError(withoutSecrets(message), sqlState);
}

void PostgresConnection::waitForResult() {
    const int socket = PQsocket(conn_);
    std::optional<Clock::time_point> cancelledAt;
    Clock::time_point lastCall = Clock::now(), lastAttempt;
    while (PQisBusy(conn_)) {
        const bool cancelling = cancelRequested_.load();
        pollfd fd{socket, POLLIN, 0};
        const int ready = ::poll(&fd, 1, progress_ || cancelling ? kProgressMs : 1000);
        if ((ready > 0 || (ready < 0 && errno != EINTR)) && !PQconsumeInput(conn_))
            return;  // the connection is gone: PQgetResult reports it
        const Clock::time_point now = Clock::now();
        // Every so often while rows arrive too, and after a cancel until the statement
        // ends: the window stays alive.
        if (progress_ && now - lastCall >= std::chrono::milliseconds(kProgressMs)) {
            lastCall = now;
            // A copy: a nested event loop in the handler may replace or remove the handler.
            const std::function<bool()> handler = progress_;
            bool goOn = true;
            try {
                goOn = handler();
            } catch (...) {
                if (!handlerError_)
                    handlerError_ = std::current_exception();
                goOn = false;
            }
            if (!goOn && !cancelRequested_.load()) {
                requestCancel();
                cancelledAt = lastAttempt = Clock::now();
            }
        }
        if (!cancelRequested_.load())
            continue;
        if (!cancelledAt)
            cancelledAt = lastAttempt = now;  // interrupt() from another thread
        if (now - *cancelledAt >= kCancelDeadline && owned_) {
            // The server did not stop it: this session is given up (the server drops its
            // work once it sees the client gone) and the statement counts as cancelled.
            replaceSession();
            if (handlerError_)
                std::rethrow_exception(std::exchange(handlerError_, nullptr));
            throw Interrupted();
        }
        // A cancel that did not get through is sent again; a host's connection cannot be
        // given up, so its cancel is repeated until the statement ends.
        if ((!cancelDelivered_.load() || now - *cancelledAt >= kCancelDeadline) &&
            now - lastAttempt >= kCancelRetry) {
            lastAttempt = now;
            const std::lock_guard lock(cancelMutex_);
            sendCancelLocked();
        }
    }
}

Result PostgresConnection::execute(const QString& sql, const std::vector<Value>& args) {
    const ExecuteScope scope(*this);
    if (statement_.load())
        throw DbError(QStringLiteral("Outra consulta está em andamento nesta conexão."));
    reconnectIfLost();

    std::vector<Oid> types(args.size(), 0);
    std::vector<QByteArray> texts(args.size());
    std::vector<const char*> values(args.size(), nullptr);
    for (size_t i = 0; i < args.size(); ++i) {
        const Value& v = args[i];
        switch (v.type()) {
            case Type::Null:
                continue;
            case Type::Integer:
                types[i] = kInt8;
                texts[i] = QByteArray::number(qlonglong(v.toInt()));
                break;
            case Type::Boolean:
                // The plant keeps flags as integers.
                types[i] = kInt8;
                texts[i] = v.toBool() ? "1" : "0";
                break;
            case Type::Double: {
                // Decimal on the server: the shortest text that reads back as the double.
                const double d = v.toDouble();
                types[i] = std::isfinite(d) ? kNumeric : kFloat8;
                texts[i] = std::isfinite(d) ? shortestText(d)
                                            : QByteArray(std::isnan(d) ? "NaN"
                                                         : d > 0       ? "Infinity"
                                                                       : "-Infinity");
                break;
            }
            case Type::DateTime:
                types[i] = kTimestamp;
                texts[i] = v.toDateTime().toIso().toUtf8();
                break;
            case Type::Text:
                // Untyped, as a literal in the text would be: the server takes the type the
                // statement gives it.
                texts[i] = v.toString().toUtf8();
                break;
        }
        values[i] = texts[i].constData();
    }

    handlerError_ = nullptr;
    const StatementMark mark(*this);

    const QByteArray text = sql.toUtf8();
    if (!PQsendQueryParams(conn_, text.constData(), int(args.size()), types.data(), values.data(),
                           nullptr, nullptr, 0)) {
        if (PQstatus(conn_) == CONNECTION_BAD)
            failConnection();
        throw EngineError(connectionMessage(conn_));
    }
    waitForResult();

    // Every result is read, so the connection is free for the next statement.
    ResultGuard last;
    ResultGuard error;
    while (PGresult* r = PQgetResult(conn_)) {
        const ExecStatusType status = PQresultStatus(r);
        if ((status == PGRES_FATAL_ERROR || status == PGRES_BAD_RESPONSE) && !error.get())
            error.reset(r);
        else
            last.reset(r);
    }
    const PGTransactionStatusType transaction = PQtransactionStatus(conn_);
    if (transaction != PQTRANS_UNKNOWN)
        inTransaction_ = transaction != PQTRANS_IDLE;
    if (error.get())
        failResult(error.get());
    if (handlerError_)
        std::rethrow_exception(std::exchange(handlerError_, nullptr));
    if (!last.get())
        failResult(nullptr);

    Result result;
    PGresult* r = last.get();
    const ExecStatusType status = PQresultStatus(r);
    if (status == PGRES_COMMAND_OK) {
        const char* count = PQcmdTuples(r);
        result.changes = count && *count ? std::atoll(count) : 0;
        return result;
    }
    if (status != PGRES_TUPLES_OK)
        failResult(r);

    const int columns = PQnfields(r);
    const int rows = PQntuples(r);
    result.columns.reserve(columns);
    result.columnTypes.reserve(size_t(columns));
    for (int c = 0; c < columns; ++c) {
        result.columns.append(columnName(PQfname(r, c)));
        result.columnTypes.push_back(typeOf(PQftype(r, c)));
    }
    result.cells.reserve(size_t(rows) * size_t(columns));
    for (int row = 0; row < rows; ++row)
        for (int c = 0; c < columns; ++c) {
            if (PQgetisnull(r, row, c))
                result.cells.emplace_back();
            else
                result.cells.push_back(cellValue(PQgetvalue(r, row, c), PQgetlength(r, row, c),
                                                 result.columnTypes[size_t(c)]));
        }
    result.rowCount = rows;
    return result;
}

void PostgresConnection::executeInBatches(const QString& sql, const std::vector<Value>& args,
                                          const std::function<void(const Result& batch)>& rows) {
    // A cursor lives only inside a transaction (a run's snapshot is one); outside one the
    // result is read whole.
    if (!inTransaction()) {
        Connection::executeInBatches(sql, args, rows);
        return;
    }
    const QString cursor = QStringLiteral("norva_lotes_%1").arg(++cursors_);
    execute(QStringLiteral("DECLARE %1 NO SCROLL CURSOR FOR ").arg(cursor) + sql, args);
    const auto close = qScopeGuard([&] {
        // Gone with the transaction if it failed; else closed so a host's transaction,
        // which the run never ends, keeps no cursor of ours.
        try {
            execute(QStringLiteral("CLOSE ") + cursor, {});
        } catch (const std::exception&) {
        }
    });
    const QString fetch = QStringLiteral("FETCH FORWARD %1 FROM %2").arg(kBatchRows).arg(cursor);
    for (bool first = true;; first = false) {
        const Result batch = execute(fetch, {});
        if (batch.rowCount == 0 && !first)
            break;
        rows(batch);
        if (batch.rowCount < kBatchRows)
            break;
    }
}

}  // namespace

std::unique_ptr<Connection> connectPostgres(const QString& connectionText,
                                            const QString& password) {
    const QByteArray text = connectionText.toUtf8();
    const QByteArray secret = password.toUtf8();
    // The password goes before the text, whose own values win; the encoding and the
    // program's name are ours (the name only where the text names none).
    std::vector<const char*> keywords, values;
    if (!secret.isEmpty()) {
        keywords.push_back("password");
        values.push_back(secret.constData());
    }
    for (const auto& [k, v] :
         {std::pair{"dbname", text.constData()}, std::pair{"client_encoding", "UTF8"},
          std::pair{"fallback_application_name", "norva-desossa"}}) {
        keywords.push_back(k);
        values.push_back(v);
    }
    keywords.push_back(nullptr);
    values.push_back(nullptr);
    PGconn* conn = PQconnectdbParams(keywords.data(), values.data(), 1);
    if (!conn)
        throw DbError(QStringLiteral("Sem memória para abrir a conexão com o servidor."));
    if (PQstatus(conn) != CONNECTION_OK) {
        const QString message = connectionMessage(conn);
        PQfinish(conn);
        throw DbError(QStringLiteral("Não foi possível conectar ao servidor de banco de dados: %1")
                          .arg(message),
                      QStringLiteral("08001"));
    }
    auto connection = std::make_unique<PostgresConnection>(conn, true);
    connection->setUpSession();
    return connection;
}

std::unique_ptr<Connection> wrapPostgres(PGconn* conn, bool owned) {
    return std::make_unique<PostgresConnection>(conn, owned);
}

}  // namespace norva::db
