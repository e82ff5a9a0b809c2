/*
 * Assembles and runs the SQL of the deboning-yield report. Statement texts are read from
 * compiled-in resources, get the active engine's dialect snippets in place of their marks, and are
 * cut to one variant by comment directives; the production statement also gets its shared parts
 * inserted as materialized CTEs. Free functions parse, store and expand the order filter and read
 * the captions' descriptions. RelatorioDados holds the report's queries: carregarFiltro fixes the
 * orders and leftover parameters, abrirRelatorio opens the main query and abrirProducao the
 * production query. percorrerGrupos then walks the main rows' raw-material groups, reopening the
 * production query for each, and fecharConsultas ends the run.
 */
#include "reports/deboning_yield/report_data.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>

#include "core/error.h"
#include "db/database.h"
#include "plantdb/dialect.h"
#include "shared/U_NORVA.h"
#include "shared/dialect_sql.h"

namespace norva::deboning_yield {

namespace {

// This is the key of the session's stored order list: gravarChaveOrdens clears and inserts under
// it, and the deferred write is named after it.
constexpr int kChaveOrdens = 1;

// Only the date part is bound, so a period's bounds ignore the time of day.
db::Value dia(const core::DateTime& d) {
    return db::Value(d.datePart());
}

// Reads column 0 of every row as a number truncated to an integer, so 1234.0 becomes 1234. An
// empty result gives an empty list.
Ordens coluna(db::Query& q) {
    Ordens ordens;
    for (q.first(); !q.eof(); q.next())
        ordens.push_back(std::int64_t(q.field(0).toDouble()));
    return ordens;
}

// The "all" caption the statements return, in the active language (the report's own texts).
QString textoTodas() {
    return QCoreApplication::translate("RelatorioRendimentoDesossa", "<Todas>");
}

plantdb::Engine motor() {
    db::Database* database = shared::dataBase();
    // Without a database the statements are still assembled, in the SQLite dialect.
    return database ? plantdb::engineOf(database->connection().kind()) : plantdb::Engine::Sqlite;
}

// A statement's source as compiled in, with the engine's own texts in their places (without
// an engine, the marks stay as written: the assembled text both engines share).
QString recurso(const QString& name, std::optional<plantdb::Engine> engine) {
    QFile file(QStringLiteral(":/deboning_yield/sql/%1.sql").arg(name));
    // A statement absent from the resources is an error that names it.
    if (!file.open(QIODevice::ReadOnly))
        throw core::Error(QStringLiteral("Comando '%1' ausente.").arg(name));
    QString sql = QString::fromUtf8(file.readAll());
    if (!engine)
        return sql;
    for (const auto& [marca, stmt] : {std::pair{"{{CURRENT_USER}}", plantdb::Stmt::CurrentUser},
                                      std::pair{"{{LOTES_SOBRA}}", plantdb::Stmt::LotesSobra},
                                      std::pair{"{{ORDENS}}", plantdb::Stmt::EmOrdens}}) {
        // Each mark is replaced at every occurrence, and only when the source uses it. Other
        // placeholders are left in the text for later steps.
        if (sql.contains(QLatin1String(marca)))
            sql.replace(QLatin1String(marca), plantdb::dialectSql(stmt, *engine));
    }
    return sql;
}

// The text of one variant of a statement's source: lines after "--@producao" belong to the
// production statement, after "--@contrato" to the contract one, after "--@ambas" to both.
// Apart from that, lines after "--@relatorio" belong to the report's statement only, after
// "--@rastreio" to its trace only (the rows behind the printed lines), after "--@comum" to
// both: the trace reads the report's own sources.
QString variante(const QString& fonte, bool contrato, bool rastreio = false) {
    QStringList linhas;
    // Both states start permissive and last until the next directive changes them. Directive lines
    // themselves are never copied.
    enum { Ambas, Producao, Contrato } bloco = Ambas;
    enum { Comum, Relatorio, Rastreio } modo = Comum;
    for (const QString& linha : fonte.split(QLatin1Char('\n'))) {
        const QString t = linha.trimmed();
        if (!t.startsWith(QLatin1String("--@"))) {
            // A line is kept only when both states admit it. For example, with contrato false and
            // rastreio true, nothing after "--@contrato" is kept until another block directive.
            // After "--@producao" with "--@rastreio" lines are kept, and after "--@producao" with
            // "--@relatorio" they are dropped. Kept lines keep their own indentation.
            if ((bloco == Ambas || (bloco == Contrato) == contrato) &&
                (modo == Comum || (modo == Rastreio) == rastreio))
                linhas << linha;
            continue;
        }
        // Any other "--@" line is an error, so a mistyped directive cannot silently change which
        // lines are kept.
        if (t == u"--@ambas")
            bloco = Ambas;
        else if (t == u"--@producao")
            bloco = Producao;
        else if (t == u"--@contrato")
            bloco = Contrato;
        else if (t == u"--@comum")
            modo = Comum;
        else if (t == u"--@relatorio")
            modo = Relatorio;
        else if (t == u"--@rastreio")
            modo = Rastreio;
        else
            throw core::Error(QStringLiteral("Diretiva desconhecida no comando: %1").arg(t));
    }
    return linhas.join(QLatin1Char('\n'));
}

QString producao(bool contrato, bool rastreio, const QString& entradas, const QString& lotes,
                 std::optional<plantdb::Engine> engine) {
    QString sql = variante(recurso(QStringLiteral("producao"), engine), contrato, rastreio);
    // The placeholders name the relations the statement reads its entries and lots from.
    sql.replace(QLatin1String("{{entradas}}"), entradas);
    sql.replace(QLatin1String("{{lotes}}"), lotes);
    return sql;
}

// A production statement with the parts every raw-material group reads as its own first
// CTEs, each computed once per opening however often the statement reads it.
QString producaoEmbutida(bool contrato, bool rastreio, std::optional<plantdb::Engine> engine) {
    const auto parte = [&](const char* nome) {
        return variante(recurso(QString::fromLatin1(nome), engine), contrato, rastreio);
    };
    QString sql = producao(contrato, rastreio, QStringLiteral("execucao_entradas"),
                           QStringLiteral("execucao_lotes"), engine);
    // Matches a line that is exactly WITH, so the statement must open its CTE list on such a line.
    // The shared parts go right after it, ending with a comma and ahead of the statement's own
    // CTEs, which can then read execucao_entradas and execucao_lotes by those names.
    static const QRegularExpression inicio(QStringLiteral("^WITH$"),
                                           QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = inicio.match(sql);
    if (!m.hasMatch())
        throw core::Error(QStringLiteral("Comando de produção sem WITH."));
    sql.insert(m.capturedEnd(), QStringLiteral("\nexecucao_entradas AS MATERIALIZED (\n%1\n),\n"
                                               "execucao_lotes AS MATERIALIZED (\n%2\n),")
                                    .arg(parte("producao_entradas"), parte("producao_lotes")));
    return sql;
}

// A code of a data key as the number the statements compare; 0 (no restriction) when the
// key does not name it.
double codigoChave(const QVariantMap* chave, const char* nome) {
    // For example, a key value of " 12 " gives 12, while a missing, blank or non-numeric value, or
    // no key at all, gives 0.
    if (!chave)
        return 0;
    const QString texto = chave->value(QString::fromLatin1(nome)).toString().trimmed();
    bool ok = false;
    const double v = texto.toDouble(&ok);
    return ok ? v : 0;
}

}  // namespace

QString montarComando(const QString& name, bool rastreio, std::optional<plantdb::Engine> engine) {
    // Both production statements take the embedded form, and the name decides the contract
    // variant. Of the other statements only Q_Relatorio has a trace, and they are always cut as
    // the non-contract variant, so their "--@contrato" blocks are dropped.
    const bool contrato = name == u"Q_SubRelatorioContrato";
    if (contrato || name == u"Q_SubRelatorio")
        return producaoEmbutida(contrato, rastreio, engine);
    if (rastreio && name != u"Q_Relatorio")
        throw core::Error(QStringLiteral("Comando '%1' sem rastreio.").arg(name));
    return variante(recurso(name, engine), false, rastreio);
}

// This and statementRastreio both assemble for the current database's engine.
QString statement(const QString& name) {
    return montarComando(name, false, motor());
}

QString statementRastreio(const QString& name) {
    return montarComando(name, true, motor());
}

// Accepts leading spaces, an optional sign and then digits up to the end of the line, and throws
// on anything else. " -42" gives -42, while "12 " throws for its trailing space. "+" and an empty
// line throw for lack of digits, and "99999999999" passes the digit check but toInt reports it out
// of range, so it throws.
int paraInteiro(const QString& line) {
    qsizetype start = 0;
    while (start < line.size() && line.at(start) == QLatin1Char(' '))
        ++start;
    qsizetype digit = start;
    if (digit < line.size() &&
        (line.at(digit) == QLatin1Char('-') || line.at(digit) == QLatin1Char('+')))
        ++digit;
    bool ok = digit < line.size();
    for (qsizetype k = digit; ok && k < line.size(); ++k)
        ok = line.at(k) >= QLatin1Char('0') && line.at(k) <= QLatin1Char('9');
    const int value = ok ? line.mid(start).toInt(&ok) : 0;  // toInt checks the range
    if (!ok)
        throw core::Error(QCoreApplication::translate("RelatorioRendimentoDesossa",
                                                      "'%1' não é um valor inteiro válido")
                              .arg(line));
    return value;
}

namespace {

// The orders of a typed list, one per line, blank lines skipped; `lidas` gets each as it is
// read, so a bad line leaves those before it there.
void lerOrdens(const QString& lista, Ordens& lidas) {
    // Each line reaches paraInteiro untrimmed, so leading spaces are accepted but a trailing space
    // makes it throw.
    for (const QString& line : lista.split(QLatin1Char('\n'))) {
        // A list typed on the workstation may carry carriage returns.
        QString texto = line;
        if (texto.endsWith(QLatin1Char('\r')))
            texto.chop(1);
        if (texto.trimmed().isEmpty())
            continue;
        lidas.push_back(paraInteiro(texto));
    }
}

}  // namespace

Ordens lerOrdens(const QString& lista) {
    Ordens ordens;
    lerOrdens(lista, ordens);
    return ordens;
}

db::Value valorOrdens(const Ordens& ordens) {
    return db::Value(plantdb::ordensSql(ordens, motor()));
}

namespace {

void gravarChaveOrdens(const Ordens& ordens) {
    // When SessaoGravavel is false, nothing is cleared or stored.
    if (!SessaoGravavel())
        return;
    // The old rows go first, so an empty list leaves the key with no rows rather than the previous
    // filter.
    ApagaClausulaIn(kChaveOrdens);
    if (ordens.empty())
        return;
    db::Query q;
    q.setSql(shared::sqlFor(plantdb::Stmt::InsereOrdens));
    q.setParam(QStringLiteral("chave"), kChaveOrdens);
    q.setParam(QStringLiteral("ordens"), valorOrdens(ordens));
    q.execSQL();
}

}  // namespace

void gravarFiltroOrdens(const Ordens& ordens) {
    // Within a run, once its snapshot ended: the run itself reads its bound list only.
    if (db::Snapshot* snapshot = db::Snapshot::of(shared::dataBase())) {
        // The lambda holds its own copy of the orders, since the write runs when the snapshot
        // ends, after this call has returned.
        snapshot->atEnd(QStringLiteral("clausula_in 1"), [ordens] { gravarChaveOrdens(ordens); });
        return;
    }
    gravarChaveOrdens(ordens);
}

Ordens carregarFiltroOrdens(const QString& lista) {
    Ordens ordens;
    try {
        // On a bad line the orders read before it are still stored, then the error propagates:
        // "10\n11\nx" stores 10 and 11 and throws for x.
        lerOrdens(lista, ordens);
    } catch (...) {
        gravarFiltroOrdens(ordens);
        throw;
    }
    gravarFiltroOrdens(ordens);
    return ordens;
}

Ordens preencherFiltroPeriodo(const Filtros& filtros) {
    db::Query q;
    q.setSql(statement(QStringLiteral("FiltroOrdensPeriodo")));
    q.setParam(QStringLiteral("data_inicial"), dia(filtros.dataInicial));
    q.setParam(QStringLiteral("data_final"), dia(filtros.dataFinal));
    q.setParam(QStringLiteral("linha_producao"), filtros.linha);
    q.setParam(QStringLiteral("codigo_familia"), filtros.familia);
    q.setParam(QStringLiteral("codigo_empresa"), filtros.empresa);
    q.open();
    Ordens ordens;
    ordens.reserve(size_t(q.recordCount()));
    for (q.first(); !q.eof(); q.next())
        ordens.push_back(std::int64_t(q.fieldByName(QStringLiteral("ID_TABELA_PCP")).toDouble()));
    // The period's orders become the session's stored filter as well as the result.
    gravarFiltroOrdens(ordens);
    return ordens;
}

QString montarSqlLote(Codigo familia, Codigo linha) {
    // Text, not bound values: the lookup window runs the statement as it is given.
    QString sql = statement(QStringLiteral("Lotes"));
    sql.replace(QLatin1String("{{familia}}"), QString::number(familia));
    sql.replace(QLatin1String("{{linha}}"), QString::number(linha));
    return sql;
}

std::optional<QString> descricaoLote(Codigo lote, Codigo familia, Codigo linha) {
    db::Query q;
    q.setSql(montarSqlLote(familia, linha));
    q.open();
    // Scans the whole lot list comparing column 0 as a number. The first match gives its column 1,
    // and no match gives nullopt.
    for (q.first(); !q.eof(); q.next())
        if (q.field(0).toDouble() == lote)
            return q.field(1).toString();
    return std::nullopt;
}

std::optional<QString> nomeRecepcao(Codigo empresa, Codigo recepcao) {
    db::Query q;
    q.setSql(statement(QStringLiteral("NomeRecepcao")));
    q.setParam(QStringLiteral("codigo_empresa"), empresa);
    q.setParam(QStringLiteral("id_recepcao_produto"), recepcao);
    q.open();
    // Only the first row is read; no row means no such reception.
    if (q.eof())
        return std::nullopt;
    return q.field(0).toString();
}

Ordens ordensRecepcao(Codigo recepcao) {
    db::Query q;
    q.setSql(statement(QStringLiteral("OrdensRecepcao")));
    q.setParam(QStringLiteral("id_recepcao_produto"), recepcao);
    q.open();
    return coluna(q);
}

std::optional<QString> descricaoOpMae(Codigo opMae, const core::DateTime& dataInicial,
                                      const core::DateTime& dataFinal, Codigo linha) {
    // The period travels bound, so no engine has to read the workstation's date format.
    db::Query q;
    q.setSql(statement(QStringLiteral("DescricaoOpMae")));
    q.setParam(QStringLiteral("valor"), opMae);
    q.setParam(QStringLiteral("data_inicial"), dia(dataInicial));
    q.setParam(QStringLiteral("data_final"), dia(dataFinal));
    q.setParam(QStringLiteral("linha"), linha);
    q.open();
    // A row with a null description also counts as not found.
    if (q.eof() || q.field(0).isNull())
        return std::nullopt;
    return q.field(0).toString();
}

Ordens ordensOpMae(Codigo opMae) {
    db::Query q;
    q.setSql(statement(QStringLiteral("OrdensOpMae")));
    q.setParam(QStringLiteral("id_tabela_pcp_mae"), opMae);
    q.open();
    return coluna(q);
}

// This is the inverse of lerOrdens: {10, 11} becomes "10\n11", which lerOrdens reads back to the
// same list.
QString linhasOrdens(const Ordens& ordens) {
    QStringList linhas;
    linhas.reserve(qsizetype(ordens.size()));
    for (const std::int64_t ordem : ordens)
        linhas << QString::number(ordem);
    return linhas.join(QLatin1Char('\n'));
}

RelatorioDados::RelatorioDados() {
    // Every statement is assembled when the object is built, so a missing resource or an unknown
    // directive throws from the constructor.
    Q_Empresa.setSql(statement(QStringLiteral("Q_Empresa")));
    Q_Linha.setSql(statement(QStringLiteral("Q_Linha")));
    Q_Relatorio.setSql(statement(QStringLiteral("Q_Relatorio")));
    Q_SubRelatorio.setSql(statement(QStringLiteral("Q_SubRelatorio")));
    Q_SubRelatorioContrato.setSql(statement(QStringLiteral("Q_SubRelatorioContrato")));
}

RelatorioDados::~RelatorioDados() = default;

void RelatorioDados::abrirEmpresas() {
    Q_Empresa.close();
    Q_Empresa.open();
}

void RelatorioDados::abrirLinhas(Codigo empresa) {
    // The query is closed before binding, so the new company and "all" text take effect when it
    // reopens.
    Q_Linha.close();
    Q_Linha.setParam(QStringLiteral("empresa"), empresa);
    Q_Linha.setParam(QStringLiteral("todas"), textoTodas());
    Q_Linha.open();
}

// Binds the trace conditions that narrow its rows to one printed line's keys; without a line
// they restrict nothing.
void vincularChaveRastreio(db::Query& q, const QVariantMap* chave) {
    // With a key, rastreio_linha is 1 and each code comes from the key; for example {"familia":
    // "7"} binds family 7 and the other codes 0. Without a key everything is 0. Only the
    // parameters the statement declares are bound.
    const std::pair<const char*, db::Value> valores[] = {
        {"rastreio_linha", db::Value(chave ? 1 : 0)},
        {"rastreio_familia", db::Value(codigoChave(chave, "familia"))},
        {"rastreio_produto", db::Value(codigoChave(chave, "produto"))},
        {"rastreio_grupo", db::Value(codigoChave(chave, "grupo"))},
        {"rastreio_grupo_pai", db::Value(codigoChave(chave, "grupo_pai"))}};
    for (const auto& [nome, valor] : valores)
        if (q.hasParam(QString::fromLatin1(nome)))
            q.setParam(QString::fromLatin1(nome), valor);
}

void RelatorioDados::carregarFiltro(const Filtros& filtros) {
    // An empty order list means the period's orders, while a typed list is taken as it is. Either
    // way the list ends up stored through gravarFiltroOrdens.
    if (filtros.ordens.empty()) {
        ordens_ = preencherFiltroPeriodo(filtros);
    } else {
        ordens_ = filtros.ordens;
        gravarFiltroOrdens(ordens_);
    }
    // The leftover lots' parameters, a handful, bound where the engine plans by their values.
    parametrosSobra_ = db::Value();
    if (motor() == plantdb::Engine::Postgres) {
        db::Query q;
        q.setSql(statement(QStringLiteral("ParametrosSobra")));
        q.open();
        Ordens parametros;
        for (q.first(); !q.eof(); q.next())
            parametros.push_back(std::int64_t(q.field(0).toDouble()));
        parametrosSobra_ = db::Value(plantdb::ordensSql(parametros, plantdb::Engine::Postgres));
    }
}

void RelatorioDados::abrirRelatorio(const Filtros& filtros) {
    Q_Relatorio.close();
    Q_Relatorio.prepare();
    Q_Relatorio.setParam(QStringLiteral("DATA_MOVIMENTO"), dia(filtros.dataInicial));
    Q_Relatorio.setParam(QStringLiteral("DATA_MOVIMENTO_FINAL"), dia(filtros.dataFinal));
    Q_Relatorio.setParam(QStringLiteral("PARAMETRO_LOTE"), filtros.lote);
    Q_Relatorio.setParam(QStringLiteral("CODIGO_FAMILIA"), filtros.familia);
    Q_Relatorio.setParam(QStringLiteral("ID_LINHA_PRODUCAO"), filtros.linha);
    Q_Relatorio.setParam(QStringLiteral("CODIGO_EMPRESA"), filtros.empresa);
    Q_Relatorio.setParam(QStringLiteral("ID_TABELA_PCP_MAE"), filtros.opMae);
    Q_Relatorio.setParam(QStringLiteral("quebraLinhaProducao"), filtros.quebraLinhaAbate ? 1 : 0);
    Q_Relatorio.setParam(QStringLiteral("todas"), textoTodas());
    Q_Relatorio.setParam(QStringLiteral("todas_empresas"),
                         QCoreApplication::translate("RelatorioRendimentoDesossa", "< Todas >"));
    Q_Relatorio.setParam(QStringLiteral("ordens"), valorOrdens(ordens_));
    if (Q_Relatorio.hasParam(QStringLiteral("parametros_sobra")))
        Q_Relatorio.setParam(QStringLiteral("parametros_sobra"), parametrosSobra_);
    Q_Relatorio.open();
    // The hook, if set, runs once the main query is open, so it can read the main query's rows.
    if (aposPrincipal)
        aposPrincipal();
}

bool RelatorioDados::bindGrupo(db::Query& q) {
    // An empty main query binds family 0, no operation and weight 0.
    const bool vazio = !Q_Relatorio.active() || Q_Relatorio.isEmpty();
    const auto campo = [&](const char* name, const db::Value& seVazio) {
        return vazio ? seVazio : Q_Relatorio.fieldByName(QString::fromLatin1(name));
    };
    // The operation is always bound as text, so an empty main query binds it as an empty string.
    QList<QPair<QString, db::Value>> valores = {
        {QStringLiteral("CODIGO_FAMILIA"), campo("CODIGO_FAMILIA", db::Value(0))},
        {QStringLiteral("OPERACAO"), db::Value(campo("OPERACAO", db::Value()).toString())}};
    // The weight is bound only where the statement declares peso_total.
    if (q.hasParam(QStringLiteral("peso_total")))
        valores.append({QStringLiteral("peso_total"), campo("PESO_TOTAL", db::Value(0))});
    bool mudou = false;
    for (const auto& [nome, valor] : valores) {
        if (!q.hasParam(nome))
            continue;
        // Records whether any bound value differs from the previous binding; reabrirProducao
        // reruns or swaps the query only then.
        mudou = mudou || !(q.param(nome) == valor);
        q.setParam(nome, valor);
    }
    return mudou;
}

const QStringList& chavesGrupoMateriaPrima() {
    static const QStringList chaves = {QStringLiteral("TIPO_PROCESSO"),
                                       QStringLiteral("CODIGO_FAMILIA"), QStringLiteral("TIPO")};
    return chaves;
}

// Consecutive main rows that are equal on TIPO_PROCESSO, CODIGO_FAMILIA and TIPO share a run
// number, counting from 1. Since only neighbouring rows are compared, keys (A,1,X), (A,1,X),
// (A,2,X), (A,1,X) give 1, 1, 2, 3. An inactive main query gives no runs.
std::vector<int> numerarRuns(const db::Query& principal) {
    std::vector<int> grupo;
    for (const QString& campo : chavesGrupoMateriaPrima())
        grupo.push_back(principal.fieldIndex(campo));
    std::vector<int> runs;
    if (!principal.active())
        return runs;
    runs.reserve(size_t(principal.recordCount()));
    for (int m = 0; m < principal.recordCount(); ++m) {
        bool mesmo = m > 0;
        for (size_t c = 0; mesmo && c < grupo.size(); ++c)
            mesmo = principal.value(m, grupo[c]) == principal.value(m - 1, grupo[c]);
        runs.push_back(m == 0 ? 1 : runs.back() + (mesmo ? 0 : 1));
    }
    return runs;
}

bool linhaComputada(const QString& apuracao) {
    // Only a code whose first letter is D or R counts; an empty code does not.
    return !apuracao.isEmpty() &&
           (apuracao.at(0) == QLatin1Char('D') || apuracao.at(0) == QLatin1Char('R'));
}

QString textoChave(const db::Value& v) {
    // Numbers are written with 15 significant digits, so 7.0 gives "7" and 1.5 gives "1.5". Null
    // gives an empty text, and anything else its trimmed text.
    switch (v.type()) {
        case db::Type::Integer:
        case db::Type::Double:
            return QString::number(v.toDouble(), 'g', 15);
        case db::Type::Null:
            return QString();
        default:
            return v.toString().trimmed();
    }
}

// The filters are not read; only the choice of the contract statement matters.
QString RelatorioDados::rastreioProducao(const Filtros&, bool porContrato) const {
    return statementRastreio(porContrato ? QStringLiteral("Q_SubRelatorioContrato")
                                         : QStringLiteral("Q_SubRelatorio"));
}

db::Query& RelatorioDados::abrirProducao(const Filtros& filtros, bool porContrato) {
    db::Query& q = porContrato ? Q_SubRelatorioContrato : Q_SubRelatorio;
    producaoAberta_.clear();  // a new run
    q.close();
    // The statement is prepared only once, and later runs reuse it.
    if (!q.prepared())
        q.prepare();
    vincularProducao(q, filtros);
    q.open();
    return q;
}

void RelatorioDados::vincularProducao(db::Query& q, const Filtros& filtros) {
    const std::pair<const char*, db::Value> valores[] = {
        {"DATA_MOVIMENTO", dia(filtros.dataInicial)},
        {"DATA_MOVIMENTO_Final", dia(filtros.dataFinal)},
        {"PARAMETRO_LOTE", filtros.lote},
        {"ID_LINHA_PRODUCAO", filtros.linha},
        {"CODIGO_EMPRESA", filtros.empresa},
        {"METODO_RENDIMENTO_PONDERADO", filtros.metodoRendimentoPonderado},
        {"ID_TABELA_PCP_MAE", filtros.opMae},
        {"ORDENA_POR", QString(filtros.ordenaPor)},
        {"ordens", valorOrdens(ordens_)},
        {"parametros_sobra", parametrosSobra_}};
    for (const auto& [nome, valor] : valores)
        if (q.hasParam(QString::fromLatin1(nome)))
            q.setParam(QString::fromLatin1(nome), valor);
    // The group parameters come from the main query's current row, or from the empty defaults when
    // it has no rows.
    bindGrupo(q);
}

// Joins the bound family, operation and weight that the statement declares with '|'; family 3,
// operation "P" and weight 12.5 give "3|P|12.5". Writing doubles with 17 significant digits
// reproduces any double exactly, so distinct weights never share a key.
QString RelatorioDados::chaveGrupo(const db::Query& q) {
    QStringList parts;
    for (const char* name : {"CODIGO_FAMILIA", "OPERACAO", "peso_total"}) {
        if (!q.hasParam(QString::fromLatin1(name)))
            continue;
        const db::Value v = q.param(QString::fromLatin1(name));
        // Every bit of a weight counts: two weights must never share a key.
        parts << (v.type() == db::Type::Double ? QString::number(v.toDouble(), 'g', 17)
                                               : v.toString());
    }
    return parts.join(QLatin1Char('|'));
}

db::Query& RelatorioDados::reabrirProducao(bool porContrato) {
    db::Query& q = porContrato ? Q_SubRelatorioContrato : Q_SubRelatorio;
    // The open result is kept under its current binding before rebinding. try_emplace leaves any
    // earlier result kept for the same key in place.
    if (q.active())
        producaoAberta_.try_emplace(chaveGrupo(q), q.result());
    // A family whose raw material has two origins comes back with the same binding: the
    // open result, or the one kept from its first opening, already holds its lines.
    if (bindGrupo(q) || !q.active()) {
        // When the binding changed or the query is closed, a result kept for the new key is
        // reused; otherwise the statement runs again.
        const auto kept = producaoAberta_.find(chaveGrupo(q));
        if (kept != producaoAberta_.end()) {
            q.openWith(kept->second);
        } else {
            q.close();
            q.open();
        }
    }
    return q;
}

void RelatorioDados::percorrerGrupos(bool porContrato,
                                     const std::function<void(db::Query&)>& grupo) {
    // Adapts a callback that ignores the group description to the full walk over every run.
    percorrerGrupos(porContrato,
                    [&](db::Query& producao, const GrupoMateriaPrima&) { grupo(producao); });
}

void RelatorioDados::percorrerGrupos(
    bool porContrato, const std::function<void(db::Query&, const GrupoMateriaPrima&)>& grupo,
    int soRun) {
    const std::vector<int> runs = numerarRuns(Q_Relatorio);
    // Each pass takes one run: the group starts at row m, and its last row is extended while the
    // next row has the same run number. With runs 1, 1, 2 the groups are rows 0 to 1 and row 2.
    for (size_t m = 0; m < runs.size();) {
        GrupoMateriaPrima g{runs[m], int(m), int(m)};
        while (size_t(g.ultima) + 1 < runs.size() && runs[size_t(g.ultima) + 1] == g.run)
            ++g.ultima;
        m = size_t(g.ultima) + 1;
        // A nonzero soRun skips every other run and stops after that one.
        if (soRun != 0 && g.run != soRun)
            continue;
        // bindGrupo, called in reabrirProducao, reads the group's first row from here.
        Q_Relatorio.setRecNo(g.primeira);
        // The first group's opening abrirProducao made; the report re-opens at every group.
        grupo(reabrirProducao(porContrato), g);
        if (soRun != 0)
            break;
    }
}

void RelatorioDados::fecharConsultas() {
    // The kept production results are dropped along with the queries. Q_Empresa and Q_Linha stay
    // open.
    producaoAberta_.clear();
    Q_Relatorio.close();
    Q_SubRelatorio.close();
    Q_SubRelatorioContrato.close();
}

}  // namespace norva::deboning_yield
