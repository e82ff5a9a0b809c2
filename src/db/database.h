#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "db/connection.h"

namespace norva::db {

class Query;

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
    void close();                       // closes every attached query, then the connection
    bool connected() const { return connection_ != nullptr; }
    bool adopted() const { return connected() && adopted_; }
    // The engine of the open connection, connecting first when needed.
    NorvaDriverKind engine() { return connection().kind(); }

    // The open connection, connecting first when needed (as opening a query does).
    Connection& connection();

    // Forwarded to the current connection (see Connection). Not connected, they do nothing:
    // nothing is kept for a later connection, and closing drops the handler.
    void setProgressHandler(std::function<bool()> handler);
    // Callable from another thread, as long as this one is not connecting or closing.
    void interrupt();

    // Queries bound to this database, closed by close().
    void attach(Query* query);
    void detach(Query* query);

  private:
    QString name_;
    QStringList params_;
    Connector connector_;
    std::unique_ptr<Connection> connection_;
    bool adopted_ = false;
    std::vector<Query*> queries_;
};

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
