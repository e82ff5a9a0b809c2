#pragma once

#include <QString>
#include <optional>

#include "core/datetime.h"
#include "reports/deboning_yield/report_data.h"

// The captions of the filters' codes: what the report window's description labels show and
// what the page header prints after each code. The window and the command-line tool both
// read them here.
namespace norva::deboning_yield {

// "All" in the active language: "<Todas>" for family, mother order, order list and line,
// "<Todos>" for lot and reception.
QString todas();
QString todos();

// "<Todas>" for 0, else the family's description; empty for an unknown family.
QString legendaFamilia(Codigo familia);

// The family code is in the plant's family table.
bool familiaExiste(Codigo familia);

// "<Todos>" for 0, else the lot's description in the lot statement's result for the family
// and line (0 = any); nullopt when the lot is not there.
std::optional<QString> legendaLote(Codigo lote, Codigo familia, Codigo linha);

// "<Todos>" for 0, else the supplier of the company's reception that has production orders;
// nullopt when there is no such reception.
std::optional<QString> legendaRecepcao(Codigo empresa, Codigo recepcao);

// "<Todas>" for 0, else the description of the mother order programmed in the period (and on
// the line, 0 = any); nullopt when it is not.
std::optional<QString> legendaOpMae(Codigo opMae, const core::DateTime& dataInicial,
                                    const core::DateTime& dataFinal, Codigo linha);

// Line 0 ("all"), or a deboning line in the company's line list (any permitted company's
// for company 0).
bool linhaDaEmpresa(Codigo empresa, Codigo linha);

// "<Todas>" for an empty order list, else nothing: the header prints the list itself.
QString legendaOrdens(const QString& lista);

// The session company relates product receptions to production orders: only then is the
// reception filter offered and printed.
bool recepcaoRelacionada();

// Every caption of a run's page header, read for its codes.
struct Legendas {
    QString linha;  // DESCRICAO of the line's row in the company's line list
    QString familia;
    QString lote;
    bool recepcaoVisivel = false;
    QString recepcao;
    QString opMae;
    QString ordens;
};
Legendas legendas(const Filtros& filtros, Codigo recepcaoProduto);

}  // namespace norva::deboning_yield
