#pragma once

#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "db/value.h"
#include "norva/host_api.h"

namespace norva::db {

// What a statement gave back: the whole result, read into memory, or a change count.
struct Result {
    QStringList columns;
    std::vector<Type> columnTypes;  // type of each column as the engine declares it
    std::vector<Value> cells;       // row-major, columns.size() cells per row
    qsizetype rowCount = 0;
    std::int64_t changes = 0;  // rows changed by a data-changing statement
};

// One open engine connection. Drivers implement it.
class Connection {
  public:
    virtual ~Connection() = default;
    virtual NorvaDriverKind kind() const = 0;
    // Placeholder text for the n-th (1-based) distinct parameter: "?n" or "$n".
    virtual QString placeholder(int n) const = 0;
    // Runs a statement whose parameters are already placeholders; args[i] binds
    // placeholder i+1. Raises DbError with the engine's own message.
    virtual Result execute(const QString& sql, const std::vector<Value>& args) = 0;
    // The handle that describes this connection (kept alive with it).
    virtual NorvaDbHandle* handle() = 0;

    // Runs a statement that returns rows and hands them to `rows` in batches as they are
    // read (each a Result with the columns and some hundreds of rows), so a large result is
    // never held whole. An exception from `rows` stops the reading and is raised. `rows` must
    // not use this connection. The default reads the whole result and hands it over once.
    virtual void executeInBatches(const QString& sql, const std::vector<Value>& args,
                                  const std::function<void(const Result& batch)>& rows);

    // Called every so often while a statement of this connection runs, on the thread that
    // runs it; returning false stops the statement, which raises Interrupted. An exception
    // from the handler stops it too and is raised in its place. The handler must not use
    // this connection. An empty function removes it. The default ignores the handler: a
    // driver without a progress hook runs its statements to the end.
    virtual void setProgressHandler(std::function<bool()> handler);
    // Stops the statement in progress, which raises Interrupted; callable from any thread
    // while the connection is open. With nothing running it does nothing, and a statement that
    // ended before the request got through is not followed into the next one. The default
    // does nothing.
    virtual void interrupt();

    // Runs after the driver opened its own server session again (the server dropped the old
    // one, or a cancel went unanswered), once the driver's and the plant's set-up ran: the
    // layer above sets the new session up as the old one was. A failure fails the statement
    // that needed the session, and the next statement tries again; no statement runs in a
    // session whose set-up did not finish. The default ignores it: a driver that never opens
    // a session again has no use for it.
    virtual void setSessionRestore(std::function<void(Connection&)> restore);

    // True while the session is inside a transaction (one it or its host began). The default
    // knows of none.
    virtual bool inTransaction() const;

    // True while execute() is on the stack: a progress handler, or an event loop it spins, is
    // what asks.
    bool busy() const { return depth_ > 0; }

  protected:
    // Opened first in every execute(): when the outermost one ends and the connection was
    // disposed of meanwhile (see dispose), the connection is destroyed then.
    class ExecuteScope {
      public:
        explicit ExecuteScope(Connection& connection) : connection_(connection) {
            ++connection_.depth_;
        }
        ~ExecuteScope() {
            if (--connection_.depth_ == 0 && connection_.disposed_)
                delete &connection_;
        }
        ExecuteScope(const ExecuteScope&) = delete;
        ExecuteScope& operator=(const ExecuteScope&) = delete;

      private:
        Connection& connection_;
    };

  private:
    friend void dispose(std::unique_ptr<Connection> connection);
    int depth_ = 0;
    bool disposed_ = false;
};

// Destroys a connection. While one of its statements runs (what disposes of it was reached
// from that statement's progress handler), the statement is stopped and the connection is
// destroyed when the statement returns; its handlers are dropped at once.
void dispose(std::unique_ptr<Connection> connection);

// Session token of this process's default database session. Handles carry the token of the
// session that made them. Every copy of this layer in one process (the host's and the
// library's) gives the same token: it derives from the process, not from an address.
std::uint64_t currentSession();

// Makes a handle for an open native connection; the caller keeps both and frees the handle
// with releaseHandle. The native connection is not owned by the handle.
NorvaDbHandle* makeHandle(NorvaDriverKind kind, void* native);
void releaseHandle(NorvaDbHandle* handle);

// Wraps a host handle without owning the native connection. A null handle, a handle the
// layer did not make (wrong magic, unknown driver, no native connection) or one of another
// session raises "Database handle owned by a different session". The connection hook runs on
// the adopted connection.
std::unique_ptr<Connection> adoptHandle(NorvaDbHandle* handle);

// What the layer above (the plant database) adds to the connections this layer makes. The
// layer itself knows no plant: a folder of embedded files is opened by `openFolder`, and
// `prepare` runs on every connection opened by connectTo, adopted, or opened again after the
// server dropped it.
struct ConnectionHooks {
    std::function<std::unique_ptr<Connection>(const QString& folder)> openFolder;
    std::function<void(Connection&)> prepare;
};
void setConnectionHooks(ConnectionHooks hooks);
// Runs the prepare hook on `connection` (nothing when none is set).
void prepareConnection(Connection& connection);

// True for a server's connection text: a "postgres://" or "postgresql://" URI, or libpq
// key/value pairs ("host=... dbname=..."). Anything else names a folder.
bool isServerText(const QString& text);
// The connection text as it may be shown: the server's host and database without user or
// password; a folder as it is.
QString describeConnection(const QString& text);
// The connection text without its password (key/value "password=..." or a URI's
// "user:password@"), for storing or passing on.
QString withoutPassword(const QString& text);
// Opens a connection from its text, picking the driver (see isServerText), and prepares it.
// `password` is for a server whose text names none.
std::unique_ptr<Connection> connectTo(const QString& text, const QString& password = QString());

}  // namespace norva::db
