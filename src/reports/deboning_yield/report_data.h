#pragma once

#include <QChar>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "core/datetime.h"
#include "db/query.h"
#include "plantdb/dialect.h"

// The data the deboning-yield report reads: the company and line lists, the production-order
// filter (key 1 of NORVA.CLAUSULA_IN), the main raw-material query and the production query
// re-opened for every raw-material group.
namespace norva::deboning_yield {

// A code of the plant (company, line, family, lot, mother order, reception): a whole number,
// 0 for "all" where a filter takes it.
using Codigo = std::int64_t;

// The production orders a run reads, as bound to its statements.
using Ordens = std::vector<std::int64_t>;

// The filters of a run, as the report window holds them.
struct Filtros {
    Codigo empresa = 0;                   // CODIGO_EMPRESA of the chosen company row; 0 = all
    db::Value metodoRendimentoPonderado;  // of that row; 0 weights by group, other by parent
    Codigo linha = 0;                     // ID_LINHA_PRODUCAO of the chosen line row; 0 = all
    core::DateTime dataInicial;           // programming dates, day part
    core::DateTime dataFinal;
    Codigo familia = 0;
    Codigo lote = 0;
    Codigo opMae = 0;                    // mother production order
    bool quebraLinhaAbate = false;       // break the raw material by slaughter line
    QChar ordenaPor = QLatin1Char('C');  // products by code ('C') or description ('R')
    Ordens ordens;  // the order list, read where it was entered; empty = the period's orders
};

// A report statement as compiled in, with the engine's expressions filled in. The two
// production statements are assembled from their one source with the parts a run shares
// inlined, so each opens alone.
QString statement(const QString& name);

// The trace of a report statement (Q_Relatorio, Q_SubRelatorio, Q_SubRelatorioContrato): the
// same sources and conditions, giving the rows behind each printed line instead of the lines:
// one per weighing, lot, product weighing, condemnation or stock entry, with the columns that
// name its line. Takes the same parameters as the statement.
QString statementRastreio(const QString& name);

// The text `statement` (rastreio false) or `statementRastreio` (true) gives, for one engine;
// without an engine the engine's marks ({{ORDENS}}, …) stay as written. The assembled
// statements of both engines are kept beside their sources as golden files.
QString montarComando(const QString& name, bool rastreio, std::optional<plantdb::Engine> engine);

// Binds the conditions of a trace statement that narrow its rows to one printed line: the
// codes of `linha`, a line's data key (family, product, group, parent group); without a line
// they restrict nothing.
void vincularChaveRastreio(db::Query& q, const QVariantMap* linha);

// Converts one line of the order list as the platform's StrToInt does: leading blanks, an
// optional sign and digits, nothing after. Raises "'<line>' não é um valor inteiro válido" in
// the active language.
int paraInteiro(const QString& line);

// The orders of a typed list, one per line (blank lines skipped), each read by paraInteiro.
Ordens lerOrdens(const QString& lista);

// The bound value of the statements' order list (the parameter "ordens").
db::Value valorOrdens(const Ordens& ordens);

// Writes the orders to key 1 of NORVA.CLAUSULA_IN, cleared first, where the session may write
// (other programs of the plant read it; the report reads its bound list only).
void gravarFiltroOrdens(const Ordens& ordens);

// The orders of a typed list, also written to key 1 (gravarFiltroOrdens); on a bad line key 1
// holds the lines converted before it, and the error propagates.
Ordens carregarFiltroOrdens(const QString& lista);

// Every production order of the period, company, line and family, also written to key 1.
Ordens preencherFiltroPeriodo(const Filtros& filtros);

// The lot lookup statement: every lot of the family (0 = any) whose company runs the line
// (0 = any), and a "<Todos>" row for lot 0. Columns "Nº Lote" and "Descrição".
QString montarSqlLote(Codigo familia, Codigo linha);

// Description of `lote` in the lot statement's result; nullopt when the lot is not there.
std::optional<QString> descricaoLote(Codigo lote, Codigo familia, Codigo linha);

// Supplier name of a reception of the company that has production orders; nullopt when none.
std::optional<QString> nomeRecepcao(Codigo empresa, Codigo recepcao);

// The production orders of a reception.
Ordens ordensRecepcao(Codigo recepcao);

// Description of a mother order programmed in the period (and on the line, 0 = any); nullopt
// when it is not.
std::optional<QString> descricaoOpMae(Codigo opMae, const core::DateTime& dataInicial,
                                      const core::DateTime& dataFinal, Codigo linha);

// The production orders of a mother order.
Ordens ordensOpMae(Codigo opMae);

// The orders as the order list's lines, one per line.
QString linhasOrdens(const Ordens& ordens);

// The break fields of the groups over a raw-material group (operation, family, type) in the
// main query, outermost first: the production query is opened once for each change of any of
// them, and the report's layout breaks its groups on them.
const QStringList& chavesGrupoMateriaPrima();

// The raw-material group (its "run", from 1 in the report's order) of each row of the open
// main query: a new one at each change of a field of chavesGrupoMateriaPrima.
std::vector<int> numerarRuns(const db::Query& principal);

// One raw-material group of the open main query: its run and its rows [primeira, ultima].
struct GrupoMateriaPrima {
    int run = 0;
    int primeira = 0;
    int ultima = 0;
};

// Whether a production line with this APURACAO_RENDIMENTO belongs to a group whose weight is
// computed (standard or complementary): such lines never print.
bool linhaComputada(const QString& apuracao);

// A value of a data key as text: numbers by value (15 significant digits) whatever type the
// engine gave them, text trimmed, null empty.
QString textoChave(const db::Value& v);

// Run data of one report window: its queries live as long as it does.
class RelatorioDados {
  public:
    RelatorioDados();
    ~RelatorioDados();
    RelatorioDados(const RelatorioDados&) = delete;
    RelatorioDados& operator=(const RelatorioDados&) = delete;

    db::Query Q_Empresa;
    db::Query Q_Linha;
    db::Query Q_Relatorio;
    db::Query Q_SubRelatorio;
    db::Query Q_SubRelatorioContrato;

    void abrirEmpresas();
    void abrirLinhas(Codigo empresa);  // close, bind `empresa`, open

    // The production-order filter of a run: the filters' list when it holds anything, else
    // the period's orders. The run's statements are bound to it from here on.
    void carregarFiltro(const Filtros& filtros);
    const Ordens& ordens() const { return ordens_; }

    // Called as a run moves on: once the main query is open, before the production query's
    // first opening.
    std::function<void()> aposPrincipal;

    // Opens the main query for the filters.
    void abrirRelatorio(const Filtros& filtros);

    // Binds every parameter of the production query (or its contract variant) from the
    // filters and the current row of Q_Relatorio, and opens it.
    db::Query& abrirProducao(const Filtros& filtros, bool porContrato);

    // Binds what the production statements (or their traces) take: the filters, and the
    // family, operation and weight of the current row of Q_Relatorio.
    void vincularProducao(db::Query& q, const Filtros& filtros);

    // The trace of the production statement (statementRastreio): its lots one by one. Bind
    // it with vincularProducao for each raw-material group, and with vincularChaveRastreio
    // for one printed line's keys.
    QString rastreioProducao(const Filtros& filtros, bool porContrato) const;

    // For a new raw-material group: re-binds family, operation and weight from the current
    // row of Q_Relatorio, leaving the other parameters as the run bound them, and re-opens.
    db::Query& reabrirProducao(bool porContrato);

    // Walks the open main query's raw-material groups as the report breaks them (at each
    // change of operation, family or type): re-opens the production query for each group
    // after the first, whose opening abrirProducao made, and calls `grupo` with the main
    // query on the group's first row.
    void percorrerGrupos(bool porContrato, const std::function<void(db::Query& producao)>& grupo);
    // The same with each group's run and rows; with `soRun` only that run's group is opened
    // and called (the main query's rows before it are not read).
    void percorrerGrupos(
        bool porContrato,
        const std::function<void(db::Query& producao, const GrupoMateriaPrima&)>& grupo,
        int soRun = 0);

    // Closes the main query and the production queries.
    void fecharConsultas();

  private:
    // Binds the group's family, operation and weight; true when a value changed.
    bool bindGrupo(db::Query& q);
    static QString chaveGrupo(const db::Query& q);

    // Results of this run's openings of the production query by binding: the main query
    // lists a family once per origin, and the same binding gives the same rows.
    std::map<QString, db::Result> producaoAberta_;

    // The run's production orders and, on a server, its leftover lots' parameters as their
    // bound array (carregarFiltro).
    Ordens ordens_;
    db::Value parametrosSobra_;
};

}  // namespace norva::deboning_yield
