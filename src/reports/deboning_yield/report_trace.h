#pragma once

#include <QString>
#include <QVariantMap>
#include <deque>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "db/connection.h"
#include "db/value.h"
#include "reports/deboning_yield/report_data.h"
#include "reports/deboning_yield/report_run.h"

// From a printed figure to the rows behind it: the lots, product weighings, condemnations and
// stock entries behind each product line of the production sub-report, and the weighings
// behind each raw-material line, read from the report statements' own sources.
namespace norva::deboning_yield {

// One row behind a printed line.
struct LinhaRastreio {
    int run = 0;    // the raw-material group, numbered in the report's order from 1
    int linha = 0;  // the printed line: its row (from 1) among the run's production lines, or
                    // among the main query's rows for a weighing
    // What names the line: the run's family and operation, the line's type ("PRODUTO",
    // "SUB-PRODUTO", or "MATÉRIA-PRIMA" for a weighing), group code as printed, parent group,
    // product, contract; for a weighing also its origin, classification and slaughter line.
    db::Value codigoFamilia;
    QString operacao;
    QString tipo;
    QString grupo;
    db::Value grupoPai;
    db::Value codigoProduto;
    QString descricaoProduto;
    db::Value contrato;
    QString procedencia;
    QString classificacao;
    QString linhaAbate;
    // The row itself.
    QString kind;    // PRODUCAO, SOBRA_PERIODO, SOBRA_ANTERIOR, CONDENACAO or ENTRADA
    QString origem;  // the source table: LOTE_PRODUZIDO, PESAGEM_PRODUTO, ... PESAGEM_DESOSSA
    db::Value data;  // the row's day
    db::Value idTabelaPcp;
    db::Value idLoteEntrada;
    db::Value idOrigem;  // the row's own id in its source table
    db::Value caixas;
    db::Value pecas;
    db::Value peso;
};

// The kinds of rows, in the order a line's rows are listed.
inline constexpr const char* kKindsRastreio[] = {"ENTRADA", "PRODUCAO", "SOBRA_PERIODO",
                                                 "SOBRA_ANTERIOR", "CONDENACAO"};

// Where the rows behind the printed lines go, one by one as they are read: the month's trace
// is never held whole.
class DestinoRastreio {
  public:
    virtual ~DestinoRastreio() = default;
    virtual void linha(const LinhaRastreio& linha) = 0;
    // The reading starts over from a fresh snapshot of the plant (a standby cancelled a
    // statement for its recovery): the rows handed over so far are to be forgotten.
    virtual void recomecar() {}
};

// What a trace reads of the report: every printed line, the lines of one product, or the one
// printed line a data key names. The product and the line's keys go into the statements'
// conditions.
struct RecorteRastreio {
    const QVariantMap* linha = nullptr;  // a printed line's data key (its "run" among them)
    std::optional<double> produto;       // only the lines of this product
    // Called every so often; false from it stops the reading with db::Interrupted.
    std::function<bool()> progresso;
};

// The rows behind the lines the report prints for its filters, run by run in the report's
// order: the weighings of the run's raw-material lines, then the rows of its production
// lines (of the contract variant when `porContrato`), each line's rows by kind. `dados` holds
// the run's order filter (carregarFiltro) and its open main query (abrirRelatorio); its
// production query is opened and bound as the report binds it, except for one printed line
// (`recorte.linha`), which reads the run the report opened in `dados` and left open (as the
// preview's run is) and only that line's run. Lines of groups whose weight is computed, which
// the report never prints, have no rows. Rows wait for their turn in a temporary file, not in
// memory; a binding of the production statement already read is not read again.
void rastrear(RelatorioDados& dados, const Filtros& filtros, bool porContrato,
              const RecorteRastreio& recorte, DestinoRastreio& destino);

// The rows of one printed line as a window holds them: grown without moving what it holds, so
// a line of hundreds of thousands of rows never needs room for twice their number.
using LinhasRastreio = std::deque<LinhaRastreio>;

// Appends the rows to a list.
class ListaRastreio : public DestinoRastreio {
  public:
    explicit ListaRastreio(LinhasRastreio& linhas) : linhas_(linhas) {}
    void linha(const LinhaRastreio& l) override { linhas_.push_back(l); }
    void recomecar() override { linhas_.clear(); }

  private:
    LinhasRastreio& linhas_;
};

// The same into a list.
std::vector<LinhaRastreio> rastrear(RelatorioDados& dados, const Filtros& filtros,
                                    bool porContrato);

// The rows behind the one printed line whose data key is `linha`, into a list.
std::vector<LinhaRastreio> rastrearLinha(RelatorioDados& dados, const Filtros& filtros,
                                         bool porContrato, const QVariantMap& linha,
                                         const std::function<bool()>& progresso = {});

// The same for a whole run of the report with its parameters (completed as
// completarParametros does), on the session's database, as the report window or
// `norva-desossa render` would print it.
void rastrear(const ParametrosRelatorio& parametros, const RecorteRastreio& recorte,
              DestinoRastreio& destino);
std::vector<LinhaRastreio> rastrear(const ParametrosRelatorio& parametros);

// Whether a row belongs to the printed line a data key names: every entry of the key that
// the row carries must match ("familia", "operacao", "tipo", "grupo", "grupo_pai", "produto",
// "contrato", "procedencia", "classificacao", "linha_abate", "run", "linha"). A key naming a
// group or parent group takes the rows of all its products.
bool pertence(const LinhaRastreio& linha, const QVariantMap& chave);

// The columns of the rows as a table, with their types: RUN, LINHA, CODIGO_PRODUTO,
// DESCRICAO_PRODUTO, [NUMERO_REFERENCIA_FRIGORIFICO,] KIND, ORIGEM, DATA, ID_TABELA_PCP,
// ID_LOTE_ENTRADA, ID_ORIGEM, CAIXAS, PECAS, PESO.
std::vector<std::pair<QString, db::Type>> colunasRastreio(bool porContrato);

// One row's cells in the order of colunasRastreio.
void celulasRastreio(const LinhaRastreio& linha, bool porContrato, std::vector<db::Value>& celulas);

// The rows as a table: RUN, LINHA, CODIGO_PRODUTO, DESCRICAO_PRODUTO,
// [NUMERO_REFERENCIA_FRIGORIFICO,] KIND, ORIGEM, DATA, ID_TABELA_PCP, ID_LOTE_ENTRADA,
// ID_ORIGEM, CAIXAS, PECAS, PESO.
db::Result tabelaRastreio(const std::vector<LinhaRastreio>& linhas, bool porContrato);

}  // namespace norva::deboning_yield
