#include "reports/deboning_yield/report_data.h"

#include <QCoreApplication>
#include <QFile>
#include <atomic>

#include "core/error.h"
#include "db/database.h"
#include "plantdb/dialect.h"
#include "reports/deboning_yield/report_layout.h"
#include "shared/U_NORVA.h"
#include "shared/dialect_sql.h"

namespace norva::deboning_yield {

namespace {

constexpr int kChaveOrdens = 1;

db::Value dia(const core::DateTime& d) {
    return db::Value(d.datePart());
}

// A code from a numeric field as statement text: a plain number, '.' as the point.
QString numero(double v) {
    return QString::number(v, 'g', 15);
}

QStringList coluna(db::Query& q) {
    QStringList linhas;
    for (q.first(); !q.eof(); q.next())
        linhas << numero(q.field(0).toDouble());
    return linhas;
}

// The "all" caption the statements return, in the active language (the report's own texts).
QString textoTodas() {
    return QCoreApplication::translate("RelatorioRendimentoDesossa", "<Todas>");
}

// Refreshes what the engine knows of the order list once it is filled.
void analisarFiltro() {
    db::Query q;
    q.setSql(shared::sqlFor(plantdb::Stmt::AnalyzeClausulaIn));
    q.execSQL();
}

plantdb::Engine motor() {
    db::Database* database = shared::dataBase();
    return database ? plantdb::engineOf(database->connection().kind()) : plantdb::Engine::Sqlite;
}

// A statement's source as compiled in, with the engine's own texts in their places.
QString recurso(const QString& name) {
    QFile file(QStringLiteral(":/deboning_yield/sql/%1.sql").arg(name));
    if (!file.open(QIODevice::ReadOnly))
        throw core::Error(QStringLiteral("Comando '%1' ausente.").arg(name));
    QString sql = QString::fromUtf8(file.readAll());
    for (const auto& [marca, stmt] : {std::pair{"{{CURRENT_USER}}", plantdb::Stmt::CurrentUser},
                                      std::pair{"{{LOTES_SOBRA}}", plantdb::Stmt::LotesSobra}}) {
        if (sql.contains(QLatin1String(marca)))
            sql.replace(QLatin1String(marca), plantdb::dialectSql(stmt, motor()));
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
    enum { Ambas, Producao, Contrato } bloco = Ambas;
    enum { Comum, Relatorio, Rastreio } modo = Comum;
    for (const QString& linha : fonte.split(QLatin1Char('\n'))) {
        const QString t = linha.trimmed();
        if (!t.startsWith(QLatin1String("--@"))) {
            if ((bloco == Ambas || (bloco == Contrato) == contrato) &&
                (modo == Comum || (modo == Rastreio) == rastreio))
                linhas << linha;
            continue;
        }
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

QString producao(bool contrato, bool rastreio, const QString& entradas, const QString& lotes) {
    QString sql = variante(recurso(QStringLiteral("producao")), contrato, rastreio);
    sql.replace(QLatin1String("{{entradas}}"), entradas);
    sql.replace(QLatin1String("{{lotes}}"), lotes);
    return sql;
}

// A production statement with the parts a run shares inlined.
QString producaoEmbutida(bool contrato, bool rastreio) {
    const auto embutida = [&](const char* parte) {
        return QStringLiteral("(\n%1\n)")
            .arg(variante(recurso(QString::fromLatin1(parte)), contrato, rastreio));
    };
    return producao(contrato, rastreio, embutida("producao_entradas"), embutida("producao_lotes"));
}

// A code of a data key as the number the statements compare; 0 (no restriction) when the
// key does not name it.
double codigoChave(const QVariantMap* chave, const char* nome) {
    if (!chave)
        return 0;
    const QString texto = chave->value(QString::fromLatin1(nome)).toString().trimmed();
    bool ok = false;
    const double v = texto.toDouble(&ok);
    return ok ? v : 0;
}

// Binds the trace conditions that narrow its rows to one printed line's keys; without a line
// they restrict nothing.
void vincularChaveRastreioImpl(db::Query& q, const QVariantMap* chave) {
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

}  // namespace

QString statement(const QString& name) {
    const bool contrato = name == u"Q_SubRelatorioContrato";
    if (contrato || name == u"Q_SubRelatorio")
        return producaoEmbutida(contrato, false);
    return variante(recurso(name), false);
}

QString statementRastreio(const QString& name) {
    const bool contrato = name == u"Q_SubRelatorioContrato";
    if (contrato || name == u"Q_SubRelatorio")
        return producaoEmbutida(contrato, true);
    if (name != u"Q_Relatorio")
        throw core::Error(QStringLiteral("Comando '%1' sem rastreio.").arg(name));
    return variante(recurso(name), false, true);
}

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

void CarregarFiltroOrdens(const QString& lista) {
    ApagaClausulaIn(kChaveOrdens);
    if (lista.trimmed().isEmpty())
        return;
    for (const QString& line : lista.split(QLatin1Char('\n'))) {
        // A list typed on the workstation may carry carriage returns.
        QString texto = line;
        if (texto.endsWith(QLatin1Char('\r')))
            texto.chop(1);
        if (texto.trimmed().isEmpty())
            continue;
        InsereClausulaIn(kChaveOrdens, db::Value(paraInteiro(texto)));
    }
    analisarFiltro();
}

void PreencherFiltroPeriodo(const Filtros& filtros) {
    ApagaClausulaIn(kChaveOrdens);
    db::Query q;
    q.setSql(statement(QStringLiteral("FiltroOrdensPeriodo")));
    q.setParam(QStringLiteral("data_inicial"), dia(filtros.dataInicial));
    q.setParam(QStringLiteral("data_final"), dia(filtros.dataFinal));
    q.setParam(QStringLiteral("linha_producao"), filtros.linha);
    q.setParam(QStringLiteral("codigo_familia"), filtros.familia);
    q.setParam(QStringLiteral("codigo_empresa"), filtros.empresa);
    q.open();
    for (q.first(); !q.eof(); q.next())
        InsereClausulaIn(kChaveOrdens,
                         db::Value(q.fieldByName(QStringLiteral("ID_TABELA_PCP")).toDouble()));
    analisarFiltro();
}

QString MontarSqlLote(double familia, double linha) {
    QString sql = QStringLiteral(
        " select /*PRG #7867*/ l.numero_lote \"Nº Lote\", l.descricao \"Descrição\"\n"
        "   from norva_pcp.parametro_lote l, norva_pcp.familia_lote fl, norva_pcp.familia f\n"
        "  where l.id_parametro_lote = fl.id_parametro_lote\n"
        "    and fl.id_familia = f.id_familia\n");
    if (familia != 0)
        sql += QStringLiteral("    and f.codigo_familia = %1\n").arg(numero(familia));
    if (linha != 0)
        sql += QStringLiteral(
                   "    and exists (select 1 from norva_pcp.linha_producao lp where "
                   "lp.id_linha_producao = %1 and lp.codigo_empresa = l.codigo_empresa)\n")
                   .arg(numero(linha));
    sql += QStringLiteral(" union all\n select 0, '<Todos>' from dual\n");
    return sql;
}

std::optional<QString> DescricaoLote(double lote, double familia, double linha) {
    db::Query q;
    q.setSql(MontarSqlLote(familia, linha));
    q.open();
    for (q.first(); !q.eof(); q.next())
        if (q.field(0).toDouble() == lote)
            return q.field(1).toString();
    return std::nullopt;
}

std::optional<QString> NomeRecepcao(double empresa, double recepcao) {
    db::Query q;
    q.setSql(QStringLiteral(
        " SELECT /*PRG #7179*/ e.nome \n"
        "   FROM norva_ven.recepcao_produto p\n"
        "   JOIN norva_pcp.ordem_producao o ON p.id_recepcao_produto = o.id_recepcao_produto\n"
        "   LEFT JOIN norva_ven.entidade e ON p.id_entidade = e.id_entidade\n"
        "  WHERE p.codigo_empresa = :codigo_empresa\n"
        "    AND p.id_recepcao_produto = :id_recepcao_produto"));
    q.setParam(QStringLiteral("codigo_empresa"), empresa);
    q.setParam(QStringLiteral("id_recepcao_produto"), recepcao);
    q.open();
    if (q.eof())
        return std::nullopt;
    return q.field(0).toString();
}

QStringList OrdensRecepcao(double recepcao) {
    db::Query q;
    q.setSql(
        QStringLiteral(" SELECT DISTINCT t.id_tabela_pcp \n"
                       "   FROM norva_pcp.tabela_pcp t, norva_pcp.ordem_producao o\n"
                       "  WHERE t.id_tabela_pcp = o.id_tabela_pcp\n"
                       "    AND o.id_recepcao_produto = :id_recepcao_produto"));
    q.setParam(QStringLiteral("id_recepcao_produto"), recepcao);
    q.open();
    return coluna(q);
}

std::optional<QString> DescricaoOpMae(double opMae, const core::DateTime& dataInicial,
                                      const core::DateTime& dataFinal, double linha) {
    // The period travels bound, so no engine has to read the workstation's date format.
    db::Query q;
    q.setSql(
        QStringLiteral("SELECT DESCRICAO FROM NORVA_PCP.TABELA_PCP_MAE T\n"
                       " WHERE ID_TABELA_PCP_MAE = :valor\n"
                       "   AND DATA_PROGRAMACAO BETWEEN :data_inicial AND :data_final\n"
                       "   AND ID_LINHA_PRODUCAO = decode(:linha, 0, ID_LINHA_PRODUCAO, :linha)"));
    q.setParam(QStringLiteral("valor"), opMae);
    q.setParam(QStringLiteral("data_inicial"), dia(dataInicial));
    q.setParam(QStringLiteral("data_final"), dia(dataFinal));
    q.setParam(QStringLiteral("linha"), linha);
    q.open();
    if (q.eof() || q.field(0).isNull())
        return std::nullopt;
    return q.field(0).toString();
}

QStringList OrdensOpMae(double opMae) {
    db::Query q;
    q.setSql(
        QStringLiteral(" SELECT id_tabela_pcp  \n"
                       "   FROM norva_pcp.tabela_pcp p \n"
                       "  WHERE id_tabela_pcp_mae = :id_tabela_pcp_mae "));
    q.setParam(QStringLiteral("id_tabela_pcp_mae"), opMae);
    q.open();
    return coluna(q);
}

RelatorioDados::RelatorioDados() {
    // Session temporary tables: unique names keep two report windows on one connection
    // apart.
    static std::atomic<int> instancias{0};
    const QString prefixo = QStringLiteral("norva_execucao%1_").arg(++instancias);
    entradas_ = prefixo + QStringLiteral("entradas");
    lotes_ = prefixo + QStringLiteral("lotes");
    lotesRastreio_ = prefixo + QStringLiteral("lotes_rastreio");
    Q_Empresa.setSql(statement(QStringLiteral("Q_Empresa")));
    Q_Linha.setSql(statement(QStringLiteral("Q_Linha")));
    Q_Relatorio.setSql(statement(QStringLiteral("Q_Relatorio")));
    Q_SubRelatorio.setSql(statement(QStringLiteral("Q_SubRelatorio")));
    Q_SubRelatorioContrato.setSql(statement(QStringLiteral("Q_SubRelatorioContrato")));
}

RelatorioDados::~RelatorioDados() {
    descartarExecucao();
}

void RelatorioDados::abrirEmpresas() {
    Q_Empresa.close();
    Q_Empresa.open();
}

void RelatorioDados::abrirLinhas(double empresa) {
    Q_Linha.close();
    Q_Linha.setParam(QStringLiteral("empresa"), empresa);
    Q_Linha.setParam(QStringLiteral("todas"), textoTodas());
    Q_Linha.open();
}

void vincularChaveRastreio(db::Query& q, const QVariantMap* linha) {
    vincularChaveRastreioImpl(q, linha);
}

void RelatorioDados::carregarFiltro(const Filtros& filtros, const QString& listaOrdens) {
    if (!listaOrdens.trimmed().isEmpty())
        CarregarFiltroOrdens(listaOrdens);
    else
        PreencherFiltroPeriodo(filtros);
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
    Q_Relatorio.open();
}

bool RelatorioDados::bindGrupo(db::Query& q) {
    // An empty main query binds family 0, no operation and weight 0.
    const bool vazio = !Q_Relatorio.active() || Q_Relatorio.isEmpty();
    const auto campo = [&](const char* name, const db::Value& seVazio) {
        return vazio ? seVazio : Q_Relatorio.fieldByName(QString::fromLatin1(name));
    };
    QList<QPair<QString, db::Value>> valores = {
        {QStringLiteral("CODIGO_FAMILIA"), campo("CODIGO_FAMILIA", db::Value(0))},
        {QStringLiteral("OPERACAO"), db::Value(campo("OPERACAO", db::Value()).toString())}};
    if (q.hasParam(QStringLiteral("peso_total")))
        valores.append({QStringLiteral("peso_total"), campo("PESO_TOTAL", db::Value(0))});
    bool mudou = false;
    for (const auto& [nome, valor] : valores) {
        if (!q.hasParam(nome))
            continue;
        mudou = mudou || !(q.param(nome) == valor);
        q.setParam(nome, valor);
    }
    return mudou;
}

void RelatorioDados::prepararExecucao(db::Query& q, const Filtros& filtros, bool porContrato) {
    const plantdb::Engine engine = shared::engine();
    const QString entradas = plantdb::tempTable(entradas_, engine);
    const QString lotes = plantdb::tempTable(lotes_, engine);
    execucaoContrato_ = porContrato;
    for (const auto& [tabela, parte] :
         {std::pair{entradas, "producao_entradas"}, std::pair{lotes, "producao_lotes"}}) {
        db::Query criar;
        criar.setSql(QStringLiteral("CREATE TEMP TABLE %1 AS\n%2")
                         .arg(tabela, variante(recurso(QString::fromLatin1(parte)), porContrato)));
        // Bound from the filters: the statement the query held before may take fewer of
        // the parts' parameters than the parts do.
        vincularProducao(criar, filtros);
        criar.execSQL();
        if (const QString analisar = plantdb::analyzeSql(tabela, engine); !analisar.isEmpty()) {
            criar.setSql(analisar);
            criar.execSQL();
        }
    }
    q.setSql(producao(porContrato, false, entradas, lotes));
}

QString RelatorioDados::rastreioProducao(const Filtros& filtros, bool porContrato,
                                         const QVariantMap* linha) {
    if (execucaoContrato_ != porContrato)
        throw core::Error(QStringLiteral("Rastreio sem a execução da produção."));
    const plantdb::Engine engine = shared::engine();
    const QString lotes = plantdb::tempTable(lotesRastreio_, engine);
    db::Query criar;
    criar.setSql(QStringLiteral("DROP TABLE IF EXISTS %1").arg(lotes));
    criar.execSQL();
    criar.setSql(
        QStringLiteral("CREATE TEMP TABLE %1 AS\n%2")
            .arg(lotes, variante(recurso(QStringLiteral("producao_lotes")), porContrato, true)));
    vincularProducao(criar, filtros);
    vincularChaveRastreio(criar, linha);
    criar.execSQL();
    if (const QString analisar = plantdb::analyzeSql(lotes, engine); !analisar.isEmpty()) {
        criar.setSql(analisar);
        criar.execSQL();
    }
    return producao(porContrato, true, plantdb::tempTable(entradas_, engine), lotes);
}

void RelatorioDados::descartarExecucao() noexcept {
    if (!execucaoContrato_)
        return;
    execucaoContrato_.reset();
    try {
        // The statements that read the tables go back to computing the parts themselves.
        Q_SubRelatorio.setSql(statement(QStringLiteral("Q_SubRelatorio")));
        Q_SubRelatorioContrato.setSql(statement(QStringLiteral("Q_SubRelatorioContrato")));
        const plantdb::Engine engine = shared::engine();
        for (const QString& nome : {entradas_, lotes_, lotesRastreio_}) {
            db::Query q;
            q.setSql(
                QStringLiteral("DROP TABLE IF EXISTS %1").arg(plantdb::tempTable(nome, engine)));
            q.execSQL();
        }
    } catch (...) {
        // A connection already gone took its temporary tables along.
    }
}

db::Query& RelatorioDados::abrirProducao(const Filtros& filtros, bool porContrato) {
    db::Query& q = porContrato ? Q_SubRelatorioContrato : Q_SubRelatorio;
    producaoAberta_.clear();  // a new run
    // A run left open (a print) still holds its tables: the statements go back to their
    // own text before anything is bound on them.
    descartarExecucao();
    q.close();
    if (!q.prepared())
        q.prepare();
    vincularProducao(q, filtros);
    prepararExecucao(q, filtros, porContrato);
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
        {"ORDENA_POR", QString(filtros.ordenaPor)}};
    for (const auto& [nome, valor] : valores)
        if (q.hasParam(QString::fromLatin1(nome)))
            q.setParam(QString::fromLatin1(nome), valor);
    bindGrupo(q);
}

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
    if (q.active())
        producaoAberta_.try_emplace(chaveGrupo(q), q.result());
    // A family whose raw material has two origins comes back with the same binding: the
    // open result, or the one kept from its first opening, already holds its lines.
    if (bindGrupo(q) || !q.active()) {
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
    db::Query& producao = porContrato ? Q_SubRelatorioContrato : Q_SubRelatorio;
    QList<db::Value> anterior;
    for (Q_Relatorio.first(); !Q_Relatorio.eof(); Q_Relatorio.next()) {
        QList<db::Value> atual;
        for (const QString& campo : chavesGrupoMateriaPrima())
            atual << Q_Relatorio.fieldByName(campo);
        if (!anterior.isEmpty() && atual == anterior)
            continue;
        if (!anterior.isEmpty())
            reabrirProducao(porContrato);
        anterior = atual;
        grupo(producao);
    }
}

void RelatorioDados::fecharConsultas() {
    producaoAberta_.clear();
    Q_Relatorio.close();
    Q_SubRelatorio.close();
    Q_SubRelatorioContrato.close();
    descartarExecucao();
}

}  // namespace norva::deboning_yield
