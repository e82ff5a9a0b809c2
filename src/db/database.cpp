#include "db/database.h"

#include <QCoreApplication>
#include <algorithm>
#include <exception>
#include <utility>

#include "core/error.h"
#include "db/errors.h"
#include "db/query.h"

namespace norva::db {

namespace {

// Live databases in order of creation; lookups prefer the newest of an alias.
std::vector<Database*>& registry() {
    static std::vector<Database*> databases;
    return databases;
}

std::unique_ptr<Connection> openServerName(const Database& database) {
    const QString text = database.paramValue(QStringLiteral("SERVER NAME"));
    if (text.trimmed().isEmpty())
        throw DbError(QStringLiteral("O parâmetro SERVER NAME do banco de dados '%1' não foi "
                                     "informado.")
                          .arg(database.databaseName()));
    try {
        return connectTo(text.trimmed(), database.paramValue(QStringLiteral("PASSWORD")));
    } catch (const DbError&) {
        throw;
    } catch (const core::Error& e) {
        throw DbError(e.message());
    }
}

}  // namespace

Database::Database(const QString& databaseName) : name_(databaseName) {
    registry().push_back(this);
}

Database::~Database() {
    for (Query* query : queries_)
        query->close();
    std::unique_ptr<Connection> connection;
    {
        const std::lock_guard lock(connectionMutex_);
        connection = std::move(connection_);
    }
    // Reached from an event loop that a running statement's progress handler spins, the
    // connection is stopped and goes once that statement has returned.
    dispose(std::move(connection));
    auto& all = registry();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
    // Queries outlive their database only as unbound ones.
    const std::vector<Query*> queries = std::move(queries_);
    queries_.clear();
    for (Query* query : queries)
        query->detachDatabase();
}

Database* Database::find(const QString& databaseName) {
    const auto& all = registry();
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if ((*it)->name_.compare(databaseName, Qt::CaseInsensitive) == 0)
            return *it;
    return nullptr;
}

void Database::setParams(const QStringList& lines) {
    if (connected())
        throw DbError(QStringLiteral("Cannot perform this operation on a connected database"));
    params_ = lines;
}

QString Database::paramValue(const QString& name) const {
    for (const QString& line : params_) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq >= 0 && QStringView(line).left(eq).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1);
    }
    return QString();
}

bool Database::hasParam(const QString& name) const {
    for (const QString& line : params_) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq >= 0 && QStringView(line).left(eq).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

void Database::setConnector(Connector connector) {
    connector_ = std::move(connector);
}

void Database::connect() {
    if (connected())
        return;
    std::unique_ptr<Connection> connection = connector_ ? connector_(*this) : openServerName(*this);
    if (!connection)
        throw DbError(
            QStringLiteral("Não foi possível conectar ao banco de dados '%1'.").arg(name_));
    connection->setSessionRestore([this](Connection&) { restoreSession(); });
    setConnection(std::move(connection));
    adopted_ = false;
    // A failing hook leaves the connection open, as the hook may have done part of its work.
    if (afterConnect)
        afterConnect(*this);
}

void Database::adopt(NorvaDbHandle* handle) {
    close();
    setConnection(adoptHandle(handle));
    adopted_ = true;
}

void Database::close() {
    if (connection_ && connection_->busy())
        throw DbError(QStringLiteral("O banco de dados '%1' não pode ser fechado enquanto uma "
                                     "consulta está em andamento.")
                          .arg(name_));
    for (Query* query : queries_)
        query->close();
    // An adopted connection's wrapper only forgets the host's connection.
    setConnection(nullptr);
    adopted_ = false;
    sessionStatements_.clear();
}

void Database::setConnection(std::unique_ptr<Connection> connection) {
    {
        const std::lock_guard lock(connectionMutex_);
        connection_.swap(connection);
    }
    // The old connection goes here, outside the lock.
}

void Database::restoreSession() {
    if (sessionScopes_ > 0)
        throw DbError(
            QStringLiteral("a operação em andamento dependia dos dados temporários da "
                           "sessão perdida (como a lista de ordens do relatório); "
                           "execute-a de novo."));
    if (afterConnect)
        afterConnect(*this);
    for (const SessionStatement& kept : sessionStatements_)
        connection_->execute(kept.sql, kept.args);
}

void Database::keepSessionStatement(const QString& key, const QString& sql,
                                    const std::vector<Value>& args) {
    for (SessionStatement& kept : sessionStatements_)
        if (kept.key == key) {
            kept.sql = sql;
            kept.args = args;
            return;
        }
    sessionStatements_.push_back({key, sql, args});
}

Connection& Database::connection() {
    connect();
    return *connection_;
}

void Database::setProgressHandler(std::function<bool()> handler) {
    if (connection_)
        connection_->setProgressHandler(std::move(handler));
}

void Database::interrupt() {
    const std::lock_guard lock(connectionMutex_);
    if (connection_)
        connection_->interrupt();
}

void Database::attach(Query* query) {
    if (std::find(queries_.begin(), queries_.end(), query) == queries_.end())
        queries_.push_back(query);
}

void Database::detach(Query* query) {
    queries_.erase(std::remove(queries_.begin(), queries_.end(), query), queries_.end());
}

ProgressScope::ProgressScope(Database& database, std::function<bool()> handler)
    : database_(database) {
    database_.setProgressHandler(std::move(handler));
}

ProgressScope::~ProgressScope() {
    database_.setProgressHandler({});
}

SessionScope::SessionScope(Database* database) : database_(database) {
    if (database_)
        ++database_->sessionScopes_;
}

SessionScope::~SessionScope() {
    if (database_)
        --database_->sessionScopes_;
}

namespace {

// Starts the read transaction of every attached file now, so that all of them read the same
// moment (a file is otherwise read from the moment a statement first touches it).
void readEveryFile(Connection& c) {
    const Result files =
        c.execute(QStringLiteral("SELECT name FROM pragma_database_list WHERE name <> 'temp'"), {});
    QStringList reads;
    for (const Value& name : files.cells)
        reads << QStringLiteral("(SELECT count(*) FROM \"%1\".sqlite_master)")
                     .arg(name.toString().replace(QLatin1Char('"'), QStringLiteral("\"\"")));
    if (!reads.isEmpty())
        c.execute(QStringLiteral("SELECT ") + reads.join(QStringLiteral(" + ")), {});
}

}  // namespace

Snapshot::Snapshot(Database* database)
    : database_(database), exceptions_(std::uncaught_exceptions()) {
    if (!database_)
        return;
    Connection& c = database_->connection();
    if (!database_->snapshot_) {
        database_->snapshot_ = this;
        registered_ = true;
    }
    if (c.inTransaction())
        return;
    try {
        if (c.kind() == NORVA_DRIVER_POSTGRES) {
            // READ ONLY: a run writes nothing in it, so it also runs on a hot standby.
            c.execute(QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY"), {});
            connection_ = &c;
            // Compiling the report's statements costs seconds and gains nothing on them. Their
            // sorts, hashes and materialized rows spill to disk at the server's default work
            // memory from a mid-sized plant on; both for this transaction only.
            c.execute(QStringLiteral("SELECT set_config('jit', 'off', true), "
                                     "set_config('work_mem', '64MB', true)"),
                      {});
        } else {
            c.execute(QStringLiteral("BEGIN"), {});
            connection_ = &c;
            readEveryFile(c);
        }
    } catch (...) {
        finish(false);
        if (registered_)
            database_->snapshot_ = nullptr;
        throw;
    }
}

Snapshot::~Snapshot() {
    const bool failed = std::uncaught_exceptions() > exceptions_;
    try {
        finish(!failed);
    } catch (...) {
        // The connection is gone or broken: its transaction went with it.
    }
    if (registered_ && database_->snapshot_ == this)
        database_->snapshot_ = nullptr;
    try {
        runActions();
    } catch (...) {
        // Left by an exception, or ended already: the run's own failure is the one to tell.
    }
}

Snapshot* Snapshot::of(Database* database) {
    return database ? database->snapshot_ : nullptr;
}

void Snapshot::finish(bool commit) {
    Connection* c = std::exchange(connection_, nullptr);
    // A connection closed or replaced during the run took its transaction along.
    if (!c || !database_->connected() || &database_->connection() != c || !c->inTransaction())
        return;
    try {
        c->execute(commit ? QStringLiteral("COMMIT") : QStringLiteral("ROLLBACK"), {});
    } catch (...) {
        if (c->inTransaction())
            c->execute(QStringLiteral("ROLLBACK"), {});
        throw;
    }
}

void Snapshot::end() {
    finish(true);
    if (registered_ && database_->snapshot_ == this)
        database_->snapshot_ = nullptr;
    runActions();
}

void Snapshot::runActions() {
    const auto actions = std::exchange(actions_, {});
    for (const auto& [key, action] : actions)
        action();
}

void Snapshot::atEnd(const QString& key, std::function<void()> action) {
    if (!owned()) {
        action();
        return;
    }
    for (auto& [k, a] : actions_)
        if (k == key) {
            a = std::move(action);
            return;
        }
    actions_.emplace_back(key, std::move(action));
}

bool isRecoveryConflict(const DbError& error) {
    // 40001 is also a serialization failure; only the standby's cancel says "recovery".
    return error.sqlState() == u"40001" &&
           error.message().contains(QLatin1String("recovery"), Qt::CaseInsensitive);
}

void runInSnapshot(Database* database, const std::function<void(Snapshot&)>& run) {
    for (int attempt = 1;; ++attempt) {
        try {
            Snapshot snapshot(database);
            run(snapshot);
            snapshot.end();
            return;
        } catch (const DbError& e) {
            if (!isRecoveryConflict(e) ||
                (database && database->connected() && database->connection().inTransaction()))
                throw;
            if (attempt == 2)
                throw DbError(QCoreApplication::translate(
                                  "norva::db::Snapshot",
                                  "O servidor em espera cancelou a leitura duas vezes para "
                                  "aplicar as alterações do servidor principal (conflito com a "
                                  "recuperação); tente de novo mais tarde: %1")
                                  .arg(e.message()),
                              e.sqlState());
        }
    }
}

}  // namespace norva::db
