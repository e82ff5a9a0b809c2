#include "plantdb/dialect.h"

#include <QStringList>

#include "core/error.h"
#include "plantdb/plantdb.h"

namespace norva::plantdb {

namespace {

// The ERP server's own texts. SetRole is a prefix: a role password cannot travel as a bind
// parameter there, so the caller appends it as a quoted identifier.
QString oracleSql(Stmt stmt) {
    switch (stmt) {
        case Stmt::SetRole:
            return QStringLiteral("SET ROLE NORVA_USER IDENTIFIED BY ");
        case Stmt::SetNlsParameters:
            return QStringLiteral("BEGIN NORVA.SET_NLS_PARAMETERS; END;");
        case Stmt::SetEmpresa:
            return QStringLiteral("BEGIN NORVA.PKG_NORVA.SET_EMPRESA(:empresa); END;");
        case Stmt::GetEmpresa:
            return QStringLiteral("select NORVA.PKG_NORVA.Get_Empresa EMPRESA from dual");
        case Stmt::ServerDateTime:
            return QStringLiteral("SELECT SYSDATE \"Data\" FROM DUAL");
        case Stmt::MensagemErro:
            return QStringLiteral("select norva.pkg_erro.mensagem_erro(:1) mensagem from dual");
        case Stmt::GravaInconsistencia:
            return QStringLiteral("BEGIN") +
                   QStringLiteral("  NORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;") +
                   QStringLiteral("END;");
        case Stmt::ZeraInconsistencia:
            return QStringLiteral("BEGIN") +
                   QStringLiteral("  NORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;") +
                   QStringLiteral("  DELETE NORVA_FIS.INCONSISTENCIA_CONTABILIZACAO;") +
                   QStringLiteral("END;");
        case Stmt::CurrentUser:
            return QStringLiteral("USER");
        case Stmt::DeleteClausulaIn:
            return QStringLiteral("DELETE NORVA.CLAUSULA_IN WHERE CHAVE = :Chave");
        case Stmt::SelectSessionParams:
            return QStringLiteral(
                "select * from norva.norva_session where name like '*BDE*%' order by n_value");
        case Stmt::DeleteSessionParams:
            return QStringLiteral("delete norva.norva_session where name like '*BDE*%'");
        case Stmt::LotesSobra:
            return QStringLiteral(
                "SELECT le.id_lote_entrada FROM norva_pcp.lote_entrada le "
                "WHERE le.id_parametro_lote IN (SELECT l2.id_parametro_lote "
                "FROM norva_pcp.parametro_lote l2 WHERE l2.sobra_producao = 1)");
        case Stmt::EmOrdens:
            // The ERP's server reads the list it was given in key 1 of the value lists.
            return QStringLiteral(
                "IN (SELECT i.numero FROM norva.clausula_in i WHERE i.chave = 1)");
        case Stmt::InsereOrdens:
            return QStringLiteral(
                "INSERT INTO NORVA.CLAUSULA_IN (CHAVE, NUMERO) SELECT :chave, j.numero "
                "FROM JSON_TABLE(:ordens, '$[*]' COLUMNS (numero NUMBER PATH '$')) j");
        case Stmt::SessaoGravavel:
            return QStringLiteral("SELECT 1 GRAVAVEL FROM dual");
        case Stmt::SetUsuario:
            // The ERP's server names the session's login: there is nothing to set.
            return QStringLiteral("SELECT :nome nome FROM dual WHERE 1 = 0");
    }
    throw core::Error(QStringLiteral("Comando de banco de dados desconhecido."));
}

// The same over the plant files: one statement each (the driver refuses more), session
// state in the connection's temp schema (session.cpp).
QString sqliteSql(Stmt stmt) {
    switch (stmt) {
        case Stmt::SetRole:
            // The plant files have no roles: the password is bound and nothing is granted.
            return QStringLiteral("SELECT :senha AS senha WHERE 0");
        case Stmt::SetNlsParameters:
            // Dates travel to the plant files as ISO text; there is nothing to set.
            return QStringLiteral("SELECT NULL WHERE 0");
        case Stmt::SetEmpresa:
            return QStringLiteral("UPDATE temp.norva_sessao SET empresa = :empresa");
        case Stmt::GetEmpresa:
            return QStringLiteral(
                "SELECT (SELECT empresa FROM temp.norva_sessao) AS EMPRESA FROM dual");
        case Stmt::ServerDateTime:
            return QStringLiteral("SELECT sysdate() AS \"Data\" FROM dual");
        case Stmt::MensagemErro:
            // The first pattern by priority; the raw message when none matches.
            return QStringLiteral(
                "SELECT coalesce((SELECT m.mensagem FROM norva.mensagem_erro m "
                "WHERE :1 LIKE m.padrao ORDER BY m.prioridade, m.rowid LIMIT 1), :1) "
                "AS mensagem FROM dual");
        case Stmt::GravaInconsistencia:
            return QStringLiteral(
                "INSERT INTO norva_fis.inconsistencia_contabilizacao "
                "(codigo_empresa, data, chave, especie, documento, descricao_erro) "
                "SELECT codigo_empresa, data, chave, especie, documento, descricao_erro "
                "FROM norva_fis.inconsistencia_pendente");
        case Stmt::ZeraInconsistencia:
            // Two tables emptied together: one statement can only reach them through a
            // function (session.cpp).
            return QStringLiteral("SELECT norva_zera_inconsistencia()");
        case Stmt::CurrentUser:
            return QStringLiteral("norva_user()");
        case Stmt::DeleteClausulaIn:
            return QStringLiteral("DELETE FROM norva.clausula_in WHERE chave = :Chave");
        // The marker is matched with its letter case, as the ERP server's LIKE does; the
        // engine's LIKE ignores case.
        case Stmt::SelectSessionParams:
            return QStringLiteral(
                "SELECT * FROM norva.norva_session WHERE substr(name, 1, 5) = '*BDE*' "
                "ORDER BY n_value");
        case Stmt::DeleteSessionParams:
            return QStringLiteral(
                "DELETE FROM norva.norva_session WHERE substr(name, 1, 5) = '*BDE*'");
        case Stmt::LotesSobra:
            // A few lots out of millions, found through the index on the lot parameter.
            return QStringLiteral(
                "SELECT le.id_lote_entrada FROM norva_pcp.lote_entrada le "
                "WHERE le.id_parametro_lote IN (SELECT l2.id_parametro_lote "
                "FROM norva_pcp.parametro_lote l2 WHERE l2.sobra_producao = 1)");
        case Stmt::EmOrdens:
            // A JSON array of numbers, bound: nothing is written for the run to read.
            return QStringLiteral("IN (SELECT value FROM json_each(:ordens))");
        case Stmt::InsereOrdens:
            return QStringLiteral(
                "INSERT INTO norva.clausula_in (chave, numero) "
                "SELECT :chave, value FROM json_each(:ordens) ORDER BY key");
        case Stmt::SessaoGravavel:
            // The value lists live in the connection, but their rows go through a table of
            // norva.db: a plant opened read-only takes none.
            return QStringLiteral("SELECT norva_gravavel() AS GRAVAVEL");
        case Stmt::SetUsuario:
            // A compat function on the plant files, of schema norva_sql on a server.
            return QStringLiteral("SELECT norva_set_user(:nome)");
    }
    throw core::Error(QStringLiteral("Comando de banco de dados desconhecido."));
}

// The same on a server: the session company and user are settings of the server session,
// the functions come from schema norva_sql (postgres.cpp).
QString postgresSql(Stmt stmt) {
    switch (stmt) {
        case Stmt::SetRole:
            // Roles are granted to the login on the server: the password is bound and
            // nothing is asked.
            return QStringLiteral("SELECT CAST(:senha AS text) AS senha WHERE false");
        case Stmt::SetNlsParameters:
            return QStringLiteral("SET datestyle = ISO, YMD");
        case Stmt::SetEmpresa:
            return QStringLiteral(
                "SELECT set_config('norva.empresa', CAST(CAST(:empresa AS numeric) AS text), "
                "false)");
        case Stmt::GetEmpresa:
            return QStringLiteral(
                "SELECT CAST(nullif(current_setting('norva.empresa', true), '') AS numeric) "
                "AS EMPRESA FROM dual");
        case Stmt::ServerDateTime:
            return QStringLiteral("SELECT sysdate() AS \"Data\" FROM dual");
        case Stmt::MensagemErro:
            return QStringLiteral(
                "SELECT coalesce((SELECT m.mensagem FROM norva.mensagem_erro m "
                "WHERE CAST(:1 AS text) LIKE m.padrao ORDER BY m.prioridade, m.ctid LIMIT 1), "
                ":1) AS mensagem FROM dual");
        case Stmt::LotesSobra:
            // Joined to the leftover parameters, the lots are taken for the parameters' share
            // of all lots (a fifth, where they are a few thousandths) and read whole; matched
            // as an array they go through the index. The run binds the array it read
            // (:parametros_sobra), which the planner counts from its statistics of each value;
            // the array of a subquery, when none is bound, it takes for half the table.
            return QStringLiteral(
                "SELECT le.id_lote_entrada FROM norva_pcp.lote_entrada le "
                "WHERE le.id_parametro_lote = ANY (coalesce(CAST(:parametros_sobra AS "
                "bigint[]), ARRAY(SELECT l2.id_parametro_lote FROM norva_pcp.parametro_lote l2 "
                "WHERE l2.sobra_producao = 1)))");
        case Stmt::EmOrdens:
            // An array the planner counts as it plans: the run writes nothing it reads, so it
            // also runs on a read-only standby.
            return QStringLiteral("= ANY (CAST(:ordens AS bigint[]))");
        case Stmt::InsereOrdens:
            // One statement, however long the list.
            return QStringLiteral(
                "INSERT INTO norva.clausula_in (chave, numero) "
                "SELECT CAST(:chave AS integer), o FROM unnest(CAST(:ordens AS bigint[])) o");
        case Stmt::SessaoGravavel:
            // A hot standby, or a session set read-only, may not write even its own rows.
            return QStringLiteral(
                "SELECT CASE WHEN current_setting('transaction_read_only') = 'off' THEN 1 "
                "ELSE 0 END AS GRAVAVEL");
        case Stmt::GravaInconsistencia:
        case Stmt::ZeraInconsistencia:
        case Stmt::CurrentUser:
        case Stmt::DeleteClausulaIn:
        case Stmt::SelectSessionParams:
        case Stmt::DeleteSessionParams:
        case Stmt::SetUsuario:
            return sqliteSql(stmt);
    }
    throw core::Error(QStringLiteral("Comando de banco de dados desconhecido."));
}

}  // namespace

Engine engineOf(NorvaDriverKind kind) {
    registerWithDatabaseLayer();
    switch (kind) {
        case NORVA_DRIVER_SQLITE:
            return Engine::Sqlite;
        case NORVA_DRIVER_POSTGRES:
            return Engine::Postgres;
    }
    throw core::Error(QStringLiteral("Tipo de banco de dados desconhecido: %1.").arg(int(kind)));
}

QString ordensSql(const std::vector<std::int64_t>& ordens, Engine engine) {
    QStringList numeros;
    numeros.reserve(qsizetype(ordens.size()));
    for (const std::int64_t ordem : ordens)
        numeros << QString::number(ordem);
    const QString lista = numeros.join(QLatin1Char(','));
    return engine == Engine::Postgres ? QLatin1Char('{') + lista + QLatin1Char('}')
                                      : QLatin1Char('[') + lista + QLatin1Char(']');
}

QString tempTable(const QString& name, Engine engine) {
    return (engine == Engine::Postgres ? QStringLiteral("pg_temp.") : QStringLiteral("temp.")) +
           name;
}

QString analyzeSql(const QString& table, Engine engine) {
    // A server never analyses a temporary table by itself.
    return engine == Engine::Postgres ? QStringLiteral("ANALYZE ") + table : QString();
}

QString dialectSql(Stmt stmt, Engine engine) {
    switch (engine) {
        case Engine::Oracle:
            return oracleSql(stmt);
        case Engine::Sqlite:
            return sqliteSql(stmt);
        case Engine::Postgres:
            return postgresSql(stmt);
    }
    throw core::Error(QStringLiteral("Dialeto de banco de dados desconhecido."));
}

}  // namespace norva::plantdb
