#pragma once

#include <QString>
#include <array>
#include <functional>
#include <vector>

#include "core/datetime.h"
#include "db/connection.h"
#include "db/value.h"
#include "reports/deboning_yield/report_run.h"

// The yield trend: the report's type figures period by period. Each period is read exactly as
// a report run over that period alone reads it (the report's run data, its binding and its
// re-opening of the production query for every raw-material group).
namespace norva::deboning_yield {

enum class Periodicidade { Semana, Mes };

struct Periodo {
    core::DateTime inicio, fim;
};

// The ISO weeks (Monday to Sunday) or calendar months that meet [de, ate], each cut to it;
// none when de is after ate.
std::vector<Periodo> periodosTendencia(const core::DateTime& de, const core::DateTime& ate,
                                       Periodicidade por);

// The figure columns, in table order.
enum Figura {
    PesoEntrada,
    PesoRendimento,
    RendimentoReal,
    RendimentoPonderado,
    VariacaoPercentual,
    VariacaoKg,
    Quebra,
};

// One output type of one raw-material group in one period: the figures of the production
// query's first row of that type.
struct LinhaTendencia {
    int periodo = 0;  // index in Tendencia::periodos
    QString operacao;
    db::Value codigoFamilia;
    QString nomeFamilia;
    QString tipoMateriaPrima;
    QString tipo;
    std::array<db::Value, 7> figuras;  // by Figura
};

struct Tendencia {
    // As given, completed over the whole range as a report run over it completes them.
    ParametrosRelatorio parametros;
    Periodicidade por = Periodicidade::Semana;
    std::vector<Periodo> periodos;
    // By period, then in the report's order; a raw-material group listed twice in a period
    // (a family with two origins) gives its rows once.
    std::vector<LinhaTendencia> linhas;
    // Page-header fields of the report's main query (company, user, mother order), from the
    // first period that has rows.
    db::Value empresa, usuario, opMae;
};

// The type of the production query's product lines.
inline const QString kTipoProduto = QStringLiteral("PRODUTO");

// Reads every period of [de, ate] of `parametros` (its dates are replaced by each period's).
// `progresso` is called before each period with the periods done and their number; returning
// false stops the reading with engine::FillCancelled. The queries and the run's tables are
// closed whatever happens; database failures propagate.
Tendencia lerTendencia(const ParametrosRelatorio& parametros, Periodicidade por,
                       const std::function<bool(int feitos, int total)>& progresso = {});

// The rows as a table: OPERACAO, CODIGO_FAMILIA, NOME_FAMILIA, TIPO_MATERIA_PRIMA, TIPO,
// INICIO, FIM, PESO_ENTRADA, PESO_RENDIMENTO, RENDIMENTO_REAL, RENDIMENTO_PONDERADO,
// VARIACAO_PERCENTUAL, VARIACAO_KG, QUEBRA; dates as dates, figures as the query gave them.
db::Result tabelaTendencia(const Tendencia& tendencia);

// Name of a figure's column in the table, and the production query's column it copies.
QString colunaFigura(Figura figura);
QString origemFigura(Figura figura);

}  // namespace norva::deboning_yield
