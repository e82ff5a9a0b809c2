/*
 * Gives the engine-neutral connection layer its shared pieces: the defaults of Connection's
 * optional virtual methods, deferred disposal of a busy connection, the process-derived session
 * token and the handles that carry it, and the reading of connection texts. A process-wide hook
 * registry joins these to the layer above. setConnectionHooks must run before connectTo can open a
 * folder, and its prepare hook then runs on every server connection opened here and on every
 * adopted handle. Errors from any step reach callers as DbError.
 */
#include "db/connection.h"

#include <unistd.h>

#include <QRegularExpression>
#include <QUrl>

#include "db/errors.h"
#include "db/postgres_driver.h"
#include "db/sqlite_driver.h"

// Declared only so the native pointer can be cast to sqlite3* without the SQLite header.
struct sqlite3;

namespace norva::db {

namespace {

// A function-local static, built on first use, written by setConnectionHooks and read by
// prepareConnection and connectTo.
ConnectionHooks& hooks() {
    static ConnectionHooks registered;
    return registered;
}

// "key = value" pairs of a libpq key/value text.
const QRegularExpression& keyValuePair() {
    // Group 1 is the key, group 2 the value. A quoted value may hold spaces and backslash escapes,
    // as in password='a b\'c'. A key counts only at the start or after whitespace.
    static const QRegularExpression pair(
        QStringLiteral("(?:^|\\s)([A-Za-z_]+)\\s*=\\s*('(?:[^'\\\\]|\\\\.)*'|\\S*)"));
    return pair;
}

}  // namespace

void Connection::setProgressHandler(std::function<bool()>) {}

void Connection::executeInBatches(const QString& sql, const std::vector<Value>& args,
                                  const std::function<void(const Result& batch)>& rows) {
    rows(execute(sql, args));
}

bool Connection::inTransaction() const {
    return false;
}

void Connection::interrupt() {}

void Connection::setSessionRestore(std::function<void(Connection&)>) {}

void dispose(std::unique_ptr<Connection> connection) {
    if (!connection)
        return;
    if (!connection->busy())
        return;  // destroyed here
    // Whoever owned it is going away: nothing of theirs may be called back.
    connection->setProgressHandler({});
    connection->setSessionRestore({});
    connection->interrupt();
    // Marked before release(): the outermost ExecuteScope sees disposed_ when the depth falls to
    // zero and deletes the object, which no unique_ptr owns by then.
    connection->disposed_ = true;
    connection.release();  // the running execute() destroys it
}

std::uint64_t currentSession() {
    // The host program and the library each carry their own copy of this layer, so the
    // token must come from something both copies see alike: the process, mixed with a
    // constant (splitmix64 finaliser) so that it does not read as a plain process id.
    std::uint64_t x = std::uint64_t(::getpid()) ^ 0x6E6F7276612D6462ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// Magic, driver and session are stamped so that adoptHandle can reject a handle this layer did not
// make or one from another process.
NorvaDbHandle* makeHandle(NorvaDriverKind kind, void* native) {
    auto* handle = new NorvaDbHandle;
    handle->magic = NORVA_DB_HANDLE_MAGIC;
    handle->driver = std::uint32_t(kind);
    handle->session = currentSession();
    handle->native = native;
    return handle;
}

void releaseHandle(NorvaDbHandle* handle) {
    delete handle;
}

void setConnectionHooks(ConnectionHooks hooks_) {
    hooks() = std::move(hooks_);
}

void prepareConnection(Connection& connection) {
    if (!hooks().prepare)
        return;
    // A DbError passes unchanged, any other core::Error becomes a DbError with its message, and
    // other exception types pass through untouched.
    try {
        hooks().prepare(connection);
    } catch (const DbError&) {
        throw;
    } catch (const core::Error& e) {
        throw DbError(e.message());
    }
}

std::unique_ptr<Connection> adoptHandle(NorvaDbHandle* handle) {
    // All five checks give the same message, so a caller cannot tell which one failed.
    if (!handle || handle->magic != NORVA_DB_HANDLE_MAGIC ||
        (handle->driver != NORVA_DRIVER_SQLITE && handle->driver != NORVA_DRIVER_POSTGRES) ||
        handle->session != currentSession() || !handle->native)
        throw DbError(QStringLiteral("Database handle owned by a different session"));

    std::unique_ptr<Connection> connection =
        handle->driver == NORVA_DRIVER_SQLITE
            ? wrapSqlite(static_cast<sqlite3*>(handle->native), false)
            : wrapPostgres(static_cast<PGconn*>(handle->native), false);
    // The statements need the plant's functions and session state on the host's connection
    // too.
    prepareConnection(*connection);
    return connection;
}

bool isServerText(const QString& text) {
    const QString t = text.trimmed();
    if (t.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive) ||
        t.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive))
        return true;
    // Key/value pairs: the text starts with "word=" and names a known key.
    static const QRegularExpression start(QStringLiteral("^[A-Za-z_]+\\s*="));
    // Example: "dbname=x" passes here and names a known key, so it is server text. "foo=1" or
    // "password=x" alone passes here but names no known key, so it is read as a folder.
    if (!start.match(t).hasMatch())
        return false;
    static const QStringList keys = {QStringLiteral("host"),   QStringLiteral("hostaddr"),
                                     QStringLiteral("dbname"), QStringLiteral("port"),
                                     QStringLiteral("user"),   QStringLiteral("service")};
    auto it = keyValuePair().globalMatch(t);
    while (it.hasNext())
        if (keys.contains(it.next().captured(1).toLower()))
            return true;
    return false;
}

QString describeConnection(const QString& text) {
    if (!isServerText(text))
        return text;
    QString host, port, dbname;
    const QString t = text.trimmed();
    if (t.contains(QLatin1String("://"))) {
        const QUrl url(t);
        host = url.host();
        if (url.port() > 0)
            port = QString::number(url.port());
        dbname = url.path().mid(1);
        const QString query = url.query(QUrl::FullyDecoded);
        for (const QString& item : query.split(QLatin1Char('&'))) {
            if (item.startsWith(QLatin1String("host=")) && host.isEmpty())
                host = item.mid(5);
            if (item.startsWith(QLatin1String("dbname=")) && dbname.isEmpty())
                dbname = item.mid(7);
        }
    } else {
        auto it = keyValuePair().globalMatch(t);
        while (it.hasNext()) {
            const auto m = it.next();
            QString value = m.captured(2);
            // Only the enclosing quotes go; escapes inside the value stay as written.
            if (value.startsWith(QLatin1Char('\'')))
                value = value.mid(1, value.size() - 2);
            const QString key = m.captured(1).toLower();
            if (key == u"host" || key == u"hostaddr")
                host = value;
            else if (key == u"port")
                port = value;
            else if (key == u"dbname")
                dbname = value;
        }
    }
    // Example: "host=db port=5433 dbname=plant" gives "servidor db:5433, banco 'plant'". With no
    // host the text reads localhost.
    QString where = host.isEmpty() ? QStringLiteral("localhost") : host;
    if (!port.isEmpty())
        where += QLatin1Char(':') + port;
    return QStringLiteral("servidor %1, banco '%2'").arg(where, dbname);
}

QString withoutPassword(const QString& text) {
    if (!isServerText(text))
        return text;
    QString out = text;
    static const QRegularExpression keyValue(
        QStringLiteral("(^|\\s)password\\s*=\\s*('(?:[^'\\\\]|\\\\.)*'|\\S*)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression uriPassword(
        QStringLiteral("^(postgres(?:ql)?://[^:/@\\s]*):[^@\\s]*@"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression uriQuery(QStringLiteral("([?&])password=[^&]*&?"),
                                             QRegularExpression::CaseInsensitiveOption);
    out.replace(keyValue, QStringLiteral("\\1"));
    out.replace(uriPassword, QStringLiteral("\\1@"));
    out.replace(uriQuery, QStringLiteral("\\1"));
    return out.simplified();
}

std::unique_ptr<Connection> connectTo(const QString& text, const QString& password) {
    // A folder's connection is returned as the hook made it; prepareConnection is not called on it
    // here.
    if (!isServerText(text)) {
        if (!hooks().openFolder)
            throw DbError(QStringLiteral("Nenhum banco de dados embutido registrado para abrir "
                                         "a pasta '%1'.")
                              .arg(text));
        return hooks().openFolder(text);
    }
    std::unique_ptr<Connection> connection = connectPostgres(text, password);
    // If prepare throws, the unique_ptr closes the new connection as the exception leaves.
    prepareConnection(*connection);
    return connection;
}

}  // namespace norva::db
