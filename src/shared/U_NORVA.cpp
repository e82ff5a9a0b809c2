/*
 * Short database helpers shared by the ERP's windows, each building a db::Query on the "Data_Base"
 * alias and returning a converted value. Statements that differ by engine come from sqlFor, and
 * textForDatabase also asks for the engine; both throw db::DbError when the alias is not
 * registered. Key values pass through textForDatabase, which turns dates and doubles into
 * engine-neutral text everywhere except on Oracle. LeParametrosSessaoBDE runs two statements in
 * order: it reads the session rows, then deletes them.
 */
#include "shared/U_NORVA.h"

#include "core/error.h"
#include "core/format_settings.h"
#include "db/database.h"
#include "db/errors.h"
#include "db/query.h"
#include "plantdb/dialect.h"
#include "shared/dialect_sql.h"

namespace norva {

namespace {

const QString kAlias = shared::dataBaseAlias();

using shared::engine;
using shared::sqlFor;

// The text form in which a value travels to the database, as the session reads it. The ERP's
// server takes the workstation's forms; elsewhere dates travel as ISO text and numbers with a
// '.' point, whatever the workstation writes ("1,5" would stay text and match nothing).
QString textForDatabase(const db::Value& value) {
    // Only non-Oracle engines rewrite dates and doubles; integers and text go through toString on
    // every engine.
    if (engine() != plantdb::Engine::Oracle) {
        if (value.type() == db::Type::DateTime)
            return value.toDateTime().toIso();
        if (value.type() == db::Type::Double)
            return core::floatToStr(value.toDouble(), core::FormatSettings());
    }
    return value.toString();
}

// Only a to z change, so accented letters keep their case: "ação" becomes "AçãO".
QString asciiUpper(QString text) {
    for (QChar& c : text)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    return text;
}

}  // namespace

QString BuscaNomeEmpresa(double codigo) {
    // Any code of zero or below means all companies and runs no query.
    if (codigo <= 0)
        return QStringLiteral("<Todas>");
    db::Query q(kAlias);
    q.setSql(QStringLiteral(
        "select RAZAO_SOCIAL NOME from NORVA_FIS.EMPRESA WHERE Codigo_Empresa=:empresa"));
    q.setParam(QStringLiteral("empresa"), codigo);
    q.open();
    // Reads only the first row; no row gives an empty string.
    return q.eof() ? QString() : asciiUpper(q.fieldByName(QStringLiteral("NOME")).toString());
}

db::Value BuscaEmpresaAtual() {
    db::Query q(kAlias);
    q.setSql(sqlFor(plantdb::Stmt::GetEmpresa));
    q.open();
    if (q.eof())
        return db::Value(0);
    const db::Value& empresa = q.fieldByName(QStringLiteral("EMPRESA"));
    // A null EMPRESA also gives 0, the same as the no-row case.
    return db::Value(empresa.isNull() ? std::int64_t(0) : empresa.toInt());
}

core::DateTime BuscaDataHoraServidor() {
    db::Query q(kAlias);
    q.setSql(sqlFor(plantdb::Stmt::ServerDateTime));
    q.open();
    const db::Value& data = q.fieldByName(QStringLiteral("Data"));
    // A typed column arrives as a DateTime and is returned directly; a text column must hold ISO
    // text, or db::DbError reports the raw text.
    if (data.type() == db::Type::Text) {
        // An expression column carries no declared type: the plant files give ISO text.
        if (const auto parsed = core::DateTime::fromIso(data.toString()))
            return *parsed;
        throw db::DbError(
            QStringLiteral("Data/hora do servidor inválida: '%1'.").arg(data.toString()));
    }
    return data.toDateTime();
}

db::Value BuscaValor(const QString& tabela, const QString& campo, const QString& campoChave,
                     const QString& condicao, const db::Value& valor) {
    db::Query q(kAlias);
    // Table, column and condition are joined into the SQL text; only the key is bound, as :1.
    q.addLine(QStringLiteral("SELECT ") + campo + QStringLiteral(" FROM ") + tabela +
              QStringLiteral(" WHERE ") + campoChave + QStringLiteral(" = :1"));
    // An empty condition adds no clause; otherwise it is wrapped in parentheses, so an OR inside
    // it cannot widen the key match.
    if (!condicao.isEmpty())
        q.addLine(QStringLiteral("AND (") + condicao + QStringLiteral(")"));
    q.setParam(QStringLiteral("1"), textForDatabase(valor));
    q.open();
    // Returns the first column of the first row only.
    return q.eof() ? db::Value() : q.field(0);
}

bool SessaoGravavel() {
    db::Query q(kAlias);
    q.setSql(sqlFor(plantdb::Stmt::SessaoGravavel));
    q.open();
    // Writable only when a row exists and its first column equals 1.
    return !q.eof() && q.field(0).toInt() == 1;
}

void ApagaClausulaIn(int chave) {
    db::Query q(kAlias);
    q.setSql(sqlFor(plantdb::Stmt::DeleteClausulaIn));
    q.setParam(QStringLiteral("Chave"), chave);
    q.execSQL();
}

void InsereClausulaIn(int chave, const db::Value& valor) {
    QString column;
    // Integers and doubles share NUMERO; each branch also carries the closing parenthesis of the
    // column list.
    switch (valor.type()) {
        case db::Type::Integer:
        case db::Type::Double:
            column = QStringLiteral("NUMERO ) ");
            break;
        case db::Type::DateTime:
            column = QStringLiteral("DATA )");
            break;
        case db::Type::Text:
            column = QStringLiteral("CARACTER ) ");
            break;
        // Null and Boolean have no column and throw before any query is built.
        case db::Type::Null:
        case db::Type::Boolean:
            throw core::Error(QStringLiteral("Tipo de dado inválido!"));
    }
    db::Query q(kAlias);
    q.addLine(QStringLiteral("INSERT INTO NORVA.CLAUSULA_IN ( CHAVE , "));
    q.addLine(column);
    q.addLine(QStringLiteral("VALUES ( :CHAVE , :DADOS )"));
    q.setParam(QStringLiteral("CHAVE"), chave);
    // Every type is bound as text from textForDatabase; outside Oracle, for example, a date is
    // bound as ISO text.
    q.setParam(QStringLiteral("DADOS"), textForDatabase(valor));
    q.execSQL();
}

QString LeParametrosSessaoBDE() {
    // Every occurrence of the marker is stripped from each name: "*BDE*LANG" becomes "LANG".
    const QString marker = QStringLiteral("*BDE*");
    QString lines;
    {
        db::Query q(kAlias);
        q.setSql(sqlFor(plantdb::Stmt::SelectSessionParams));
        q.open();
        // Columns are found by name; if either is missing, the call throws before any row is read
        // or deleted.
        const int name = q.fieldIndex(QStringLiteral("name"));
        const int value = q.fieldIndex(QStringLiteral("c_value"));
        if (name < 0 || value < 0)
            throw db::DbError(
                QStringLiteral("Tabela norva.norva_session sem as colunas esperadas."));
        for (q.first(); !q.eof(); q.next())
            lines += q.field(name).toString().remove(marker) + QLatin1Char('=') +
                     q.field(value).toString() + QLatin1Char('\n');
    }
    // The delete runs only after every row has been read; an exception while reading leaves the
    // rows in place.
    db::Query del(kAlias);
    del.setSql(sqlFor(plantdb::Stmt::DeleteSessionParams));
    del.execSQL();
    return lines;
}

}  // namespace norva
