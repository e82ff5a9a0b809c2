#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "db/connection.h"

namespace norva::db {

class Query;
class DbError;
class Snapshot;

// A named database (the alias every query names, such as "Data_Base", matched without regard
// to case). Holds a list of name=value parameters and one connection: its own, opened by
// connect() and closed by close(), or a host connection adopted without owning it.
class Database {
  public:
    explicit Database(const QString& databaseName = QStringLiteral("Data_Base"));
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // The registered database of that alias (the newest when several share it), or nullptr.
    static Database* find(const QString& databaseName);

    const QString& databaseName() const { return name_; }

    const QStringList& params() const { return params_; }
    // Refused while connected: a connected database's parameter list cannot change.
    void setParams(const QStringList& lines);
    // Value of the first line whose name matches without regard to case; empty when none.
    QString paramValue(const QString& name) const;
    bool hasParam(const QString& name) const;

    // How connect() opens a connection of its own. The default opens the connection text
    // of the parameter "SERVER NAME" (connectTo: a plant folder or a server).
    using Connector = std::function<std::unique_ptr<Connection>(const Database&)>;
    void setConnector(Connector connector);
    // Runs right after connect() has opened a connection of its own (never on adoption).
    std::function<void(Database&)> afterConnect;

    void connect();                     // no-op when connected
    void adopt(NorvaDbHandle* handle);  // closes first; never runs afterConnect
    // Closes every attached query, then the connection. Refused (DbError) while a statement
    // runs on the connection: an event loop spun by its progress handler may get here.
    void close();
    bool connected() const { return connection_ != nullptr; }
    bool adopted() const { return connected() && adopted_; }
    // The engine of the open connection, connecting first when needed.
    NorvaDriverKind engine() { return connection().kind(); }

    // The open connection, connecting first when needed (as opening a query does).
    Connection& connection();

    // Forwarded to the current connection (see Connection). Not connected, they do nothing:
    // nothing is kept for a later connection, and closing drops the handler.
    void setProgressHandler(std::function<bool()> handler);
    // Callable from another thread.
    void interrupt();

    // A statement that set state of the session (its company, its user), kept under `key`
    // in its engine's text: when the server drops the session of a connection of our own,
    // the new one gets afterConnect and then these statements, in the order their keys were
    // first kept. A later statement of a key replaces the earlier one. Forgotten on close.
    // Query::execSessionSQL runs and keeps one.
    void keepSessionStatement(const QString& key, const QString& sql,
                              const std::vector<Value>& args);

    // Queries bound to this database, closed by close().
    void attach(Query* query);
    void detach(Query* query);

  private:
    friend class SessionScope;
    friend class Snapshot;
    struct SessionStatement {
        QString key;
        QString sql;
        std::vector<Value> args;
    };
    void setConnection(std::unique_ptr<Connection> connection);
    void restoreSession();

    QString name_;
    QStringList params_;
    Connector connector_;
    std::unique_ptr<Connection> connection_;
    // Held while connection_ changes and by interrupt(), which other threads call.
    std::mutex connectionMutex_;
    bool adopted_ = false;
    std::vector<Query*> queries_;
    std::vector<SessionStatement> sessionStatements_;
    int sessionScopes_ = 0;
    Snapshot* snapshot_ = nullptr;
};

// Statements that rely on what the server session holds beyond its settings (rows of its
// scratch tables, such as a report's order list). While one is open, a session the server
// dropped is not replaced behind them: the statement that finds it gone fails, and so do the
// ones after it, until the scope ends. Nothing with a null database.
class SessionScope {
  public:
    explicit SessionScope(Database* database);
    ~SessionScope();
    SessionScope(const SessionScope&) = delete;
    SessionScope& operator=(const SessionScope&) = delete;

  private:
    Database* database_;
};

// One state of the database for every statement of a run. Opens a read-only transaction on
// the database's connection: REPEATABLE READ READ ONLY on a server, a read transaction over
// every attached file of a plant. It ends with the scope or with end(), also on error and
// cancel. On a connection already inside a transaction (the host's), the run reads in that
// one and never ends it. Nothing with a null database.
class Snapshot {
  public:
    explicit Snapshot(Database* database);
    ~Snapshot();
    Snapshot(const Snapshot&) = delete;
    Snapshot& operator=(const Snapshot&) = delete;

    // The outermost snapshot open on `database`; nullptr when none.
    static Snapshot* of(Database* database);

    // Ends the transaction this scope began (nothing when it began none), then runs what
    // atEnd() kept; the destructor then does nothing.
    void end();
    // True when the scope began the transaction it reads in.
    bool owned() const { return connection_ != nullptr; }

    // A write the run owes the session (rows other programs read), done once the snapshot
    // ended, outside it: a read transaction that writes would hold the plant's write lock for
    // the whole run, and a standby takes none. A later action of the same key replaces the
    // earlier one. Also run when the scope is left by an exception, its failure then ignored.
    // Run at once where the scope reads in a transaction it did not begin.
    void atEnd(const QString& key, std::function<void()> action);

  private:
    void finish(bool commit);
    void runActions();

    Database* database_;
    Connection* connection_ = nullptr;  // the connection of the transaction this scope began
    int exceptions_;
    bool registered_ = false;
    std::vector<std::pair<QString, std::function<void()>>> actions_;
};

// True for a statement the server cancelled because the standby's recovery needed what it
// read ("conflict with recovery"): a run from a fresh snapshot may well pass.
bool isRecoveryConflict(const DbError& error);

// Runs `run` inside a Snapshot of `database`; when a hot standby cancels one of its statements
// for its recovery, runs it once more from a fresh snapshot, and a second such cancel raises
// a DbError that says so.
void runInSnapshot(Database* database, const std::function<void(Snapshot&)>& run);

// Keeps a progress handler on the database's current connection for the scope's lifetime.
class ProgressScope {
  public:
    ProgressScope(Database& database, std::function<bool()> handler);
    ~ProgressScope();
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;

  private:
    Database& database_;
};

}  // namespace norva::db
