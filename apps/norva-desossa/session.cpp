// The plant session the report's commands open, as the host leaves it.
#include "commands.h"
#include "db/database.h"
#include "db/query.h"
#include "plantdb/dialect.h"
#include "reports/deboning_yield/report_captions.h"

namespace norva::desossa {

// Connects with the --db text as the server name. It then sets the company on the session, using
// the statement written for the connection's engine.
void openSession(db::Database& database, const QCommandLineParser& parser, double empresa,
                 const QString& user) {
    database.setParams({QStringLiteral("SERVER NAME=") + parser.value(QStringLiteral("db"))});
    database.connect();
    const plantdb::Engine engine = plantdb::engineOf(database.connection().kind());
    db::Query session;
    session.setSql(plantdb::dialectSql(plantdb::Stmt::SetEmpresa, engine));
    session.setParam(QStringLiteral("empresa"), empresa);
    session.execSessionSQL(QStringLiteral("empresa"));
    // An empty user runs no user statement at all.
    if (!user.isEmpty()) {
        session.setSql(plantdb::dialectSql(plantdb::Stmt::SetUsuario, engine));
        session.setParam(QStringLiteral("nome"), user);
        session.execSessionSQL(QStringLiteral("usuario"));
    }
}

void checkLine(const deboning_yield::Filtros& f) {
    if (deboning_yield::linhaDaEmpresa(f.empresa, f.linha))
        return;
    throw BadArgument(f.empresa == 0
                          ? Texto::tr("--line %1 não é uma linha de desossa.").arg(f.linha)
                          : Texto::tr("--line %1 não é uma linha de desossa da empresa %2.")
                                .arg(f.linha)
                                .arg(f.empresa));
}

}  // namespace norva::desossa
