/*
 * Builds the yield trend by splitting the report's date range into weeks or months and reading
 * each one as a separate report run. lerTendencia does this inside one database snapshot. For each
 * period it completes a copy of the parameters for that period's dates and hands it to lerPeriodo.
 * lerPeriodo opens the run's queries and walks each raw-material group's production rows, keeping
 * the figures of the first row of each output type. tabelaTendencia then flattens the collected
 * lines into a table with one row per line.
 */
#include "reports/deboning_yield/trend_data.h"

#include <QScopeGuard>
#include <set>
#include <tuple>

#include "db/database.h"
#include "db/query.h"
#include "report_engine/report.h"
#include "shared/dialect_sql.h"

namespace norva::deboning_yield {

namespace {

// Pairs a figure's column name in the trend table with the production-query column it is copied
// from.
struct ColunaFigura {
    const char* coluna;
    const char* origem;
};
// Must stay in the order of the Figura enum: colunaFigura, origemFigura and lerPeriodo all index
// this array by the enum's value.
constexpr ColunaFigura kFiguras[] = {
    {"PESO_ENTRADA", "PESO_TOTAL_ENT"},
    {"PESO_RENDIMENTO", "PESO_TOTAL_TIPO"},
    {"RENDIMENTO_REAL", "RENDIMENTO_TIPO_TOTAL"},
    {"RENDIMENTO_PONDERADO", "RENDIMENTO_PONDERADO_TIPO"},
    {"VARIACAO_PERCENTUAL", "VARIACAO_TIPO_PERCENTUAL"},
    {"VARIACAO_KG", "VARIACAO_TIPO_KG"},
    {"QUEBRA", "QUEBRA_TIPO_TOTAL"},
};
constexpr int kNumFiguras = int(std::size(kFiguras));

QString texto(const db::Query& q, const char* campo) {
    return q.fieldByName(QString::fromLatin1(campo)).toString();
}

// The lines of one period, read as the report's run reads them.
void lerPeriodo(const ParametrosRelatorio& parametros, int periodo, Tendencia& t) {
    RelatorioDados dados;
    // Closes the run's queries on every exit, including the early return for an empty main query
    // and any exception.
    const auto fecha = qScopeGuard([&] { dados.fecharConsultas(); });
    const Filtros& f = parametros.filtros;
    const bool contrato = parametros.quebraContrato;
    dados.carregarFiltro(f);
    dados.abrirRelatorio(f);
    db::Query& main = dados.Q_Relatorio;
    // A period with no main rows adds no lines and leaves the header fields open for a later
    // period.
    if (main.isEmpty())
        return;
    // Header fields are set once, from the first period whose main query has rows; later periods
    // leave them as they are.
    if (t.empresa.isNull() && t.usuario.isNull()) {
        t.empresa = main.fieldByName(QStringLiteral("P_EMPRESA"));
        t.usuario = main.fieldByName(QStringLiteral("NOME_USUARIO"));
        t.opMae = main.fieldByName(QStringLiteral("P_TABELA_MAE"));
    }
    dados.abrirProducao(f, contrato);
    using Chave = std::tuple<QString, QString, QString, QString>;
    // Deduplicates within the period by operation, family code as text, raw-material type and
    // output type. If a family is listed twice (say, for two origins), the second group's rows of
    // the same type are skipped, so the first one read wins.
    std::set<Chave> vistos;
    dados.percorrerGrupos(contrato, [&](db::Query& producao) {
        LinhaTendencia base;
        base.periodo = periodo;
        // These fields are read from the main query's current row each time a group is visited.
        base.operacao = texto(main, "TIPO_PROCESSO");
        base.codigoFamilia = main.fieldByName(QStringLiteral("CODIGO_FAMILIA"));
        base.nomeFamilia = texto(main, "NOME_FAMILIA");
        base.tipoMateriaPrima = texto(main, "TIPO");
        for (producao.first(); !producao.eof(); producao.next()) {
            const QString tipo = texto(producao, "TIPO");
            if (!vistos
                     .insert({base.operacao, base.codigoFamilia.toString(), base.tipoMateriaPrima,
                              tipo})
                     .second)
                continue;
            LinhaTendencia linha = base;
            linha.tipo = tipo;
            // Fills figuras in Figura order, taking each value from that figure's source column.
            for (int i = 0; i < kNumFiguras; ++i)
                linha.figuras[size_t(i)] =
                    producao.fieldByName(QString::fromLatin1(kFiguras[i].origem));
            t.linhas.push_back(std::move(linha));
        }
    });
}

}  // namespace

QString colunaFigura(Figura figura) {
    return QString::fromLatin1(kFiguras[figura].coluna);
}

QString origemFigura(Figura figura) {
    return QString::fromLatin1(kFiguras[figura].origem);
}

std::vector<Periodo> periodosTendencia(const core::DateTime& de, const core::DateTime& ate,
                                       Periodicidade por) {
    std::vector<Periodo> periodos;
    const QDate ultimo = ate.toQDate();
    // An invalid start date, or one after ate, gives no periods.
    for (QDate inicio = de.toQDate(); inicio.isValid() && inicio <= ultimo;) {
        // Qt numbers weekdays Monday=1 to Sunday=7, so a Wednesday start (3) plus 4 days ends on
        // Sunday. A month period ends on the month's last day.
        QDate fim = por == Periodicidade::Semana
                        ? inicio.addDays(7 - inicio.dayOfWeek())
                        : QDate(inicio.year(), inicio.month(), inicio.daysInMonth());
        // Cuts the last period at ate, and the next period starts the day after.
        fim = std::min(fim, ultimo);
        periodos.push_back({core::DateTime::fromQDate(inicio), core::DateTime::fromQDate(fim)});
        inicio = fim.addDays(1);
    }
    return periodos;
}

Tendencia lerTendencia(const ParametrosRelatorio& parametros, Periodicidade por,
                       const std::function<bool(int, int)>& progresso) {
    Tendencia t;
    t.parametros = parametros;
    t.por = por;
    t.periodos =
        periodosTendencia(parametros.filtros.dataInicial, parametros.filtros.dataFinal, por);
    const int total = int(t.periodos.size());
    // The order list lives in the session: the queries read it where it was written.
    const db::SessionScope sessao(shared::dataBase());
    // All the periods read the same state of the plant.
    db::runInSnapshot(shared::dataBase(), [&](db::Snapshot&) {
        // Everything the body fills is reset here, so a repeated call of the body starts clean.
        t.linhas.clear();
        t.empresa = db::Value();
        t.usuario = db::Value();
        t.opMae = db::Value();
        for (int i = 0; i < total; ++i) {
            // Checked before each period. Returning false aborts the whole read, not just the
            // current period.
            if (progresso && !progresso(i, total))
                throw engine::FillCancelled();
            // What a run over this period alone would take: its parameters completed for its
            // dates (a mother order's orders, say), as the window and the tool complete them.
            ParametrosRelatorio p = parametros;
            p.filtros.dataInicial = t.periodos[size_t(i)].inicio;
            p.filtros.dataFinal = t.periodos[size_t(i)].fim;
            completarParametros(p);
            lerPeriodo(p, i, t);
        }
        // After the loop, parametros again holds the caller's dates, completed over the full
        // range.
        t.parametros = parametros;
        completarParametros(t.parametros);
    });
    // This final report of completion ignores the callback's result.
    if (progresso)
        progresso(total, total);
    return t;
}

db::Result tabelaTendencia(const Tendencia& t) {
    db::Result r;
    r.columns = {QStringLiteral("OPERACAO"),     QStringLiteral("CODIGO_FAMILIA"),
                 QStringLiteral("NOME_FAMILIA"), QStringLiteral("TIPO_MATERIA_PRIMA"),
                 QStringLiteral("TIPO"),         QStringLiteral("INICIO"),
                 QStringLiteral("FIM")};
    r.columnTypes = {db::Type::Text, db::Type::Double,   db::Type::Text,    db::Type::Text,
                     db::Type::Text, db::Type::DateTime, db::Type::DateTime};
    for (int i = 0; i < kNumFiguras; ++i) {
        r.columns << colunaFigura(Figura(i));
        r.columnTypes.push_back(db::Type::Double);
    }
    for (const LinhaTendencia& l : t.linhas) {
        const Periodo& p = t.periodos[size_t(l.periodo)];
        // Each row takes seven identifying cells followed by the kNumFiguras figure cells, stored
        // row after row; the period index picks the row's dates.
        r.cells.insert(r.cells.end(), {db::Value(l.operacao), l.codigoFamilia,
                                       db::Value(l.nomeFamilia), db::Value(l.tipoMateriaPrima),
                                       db::Value(l.tipo), db::Value(p.inicio), db::Value(p.fim)});
        r.cells.insert(r.cells.end(), l.figuras.begin(), l.figuras.end());
        ++r.rowCount;
    }
    return r;
}

}  // namespace norva::deboning_yield
