/*
 * Produces the captions shown beside the report window's filter codes and printed after them in
 * the page header. A zero code means no restriction and gives the translated "all" text. Any other
 * code is described through a BuscaValor lookup or through the report_data statements for lots,
 * receptions, mother orders and the company's line list. legendas gathers every caption of one
 * run, and reads the reception only when the company relates receptions to orders.
 */
#include "reports/deboning_yield/report_captions.h"

#include <QCoreApplication>

#include "db/query.h"
#include "shared/U_NORVA.h"

namespace norva::deboning_yield {

namespace {

// The captions are the report's own texts.
struct Textos {
    // This is the same context as the report's other translate calls, so these texts share one
    // translation set.
    Q_DECLARE_TR_FUNCTIONS(RelatorioRendimentoDesossa)
};

}  // namespace

QString todas() {
    return Textos::tr("<Todas>");
}

QString todos() {
    return Textos::tr("<Todos>");
}

QString legendaFamilia(Codigo familia) {
    if (familia == 0)
        return todas();
    return BuscaValor(QStringLiteral("NORVA_PCP.FAMILIA"), QStringLiteral("descricao"),
                      QStringLiteral("codigo_familia"), QString(), db::Value(familia))
        .toString();
}

bool familiaExiste(Codigo familia) {
    // A family absent from the table gives a null value, hence false.
    return !BuscaValor(QStringLiteral("NORVA_PCP.FAMILIA"), QStringLiteral("codigo_familia"),
                       QStringLiteral("codigo_familia"), QString(), db::Value(familia))
                .isNull();
}

std::optional<QString> legendaLote(Codigo lote, Codigo familia, Codigo linha) {
    if (lote == 0)
        return todos();
    return descricaoLote(lote, familia, linha);
}

std::optional<QString> legendaRecepcao(Codigo empresa, Codigo recepcao) {
    if (recepcao == 0)
        return todos();
    return nomeRecepcao(empresa, recepcao);
}

std::optional<QString> legendaOpMae(Codigo opMae, const core::DateTime& dataInicial,
                                    const core::DateTime& dataFinal, Codigo linha) {
    if (opMae == 0)
        return todas();
    return descricaoOpMae(opMae, dataInicial, dataFinal, linha);
}

bool linhaDaEmpresa(Codigo empresa, Codigo linha) {
    if (linha == 0)
        return true;
    RelatorioDados listas;
    listas.abrirLinhas(empresa);
    db::Query& linhas = listas.Q_Linha;
    // IDs are compared as doubles against the code, and the whole list is scanned until a match.
    for (linhas.first(); !linhas.eof(); linhas.next())
        if (linhas.fieldByName(QStringLiteral("ID_LINHA_PRODUCAO")).toDouble() == linha)
            return true;
    return false;
}

QString legendaOrdens(const QString& lista) {
    // A list of only spaces or line breaks counts as empty.
    return lista.trimmed().isEmpty() ? todas() : QString();
}

bool recepcaoRelacionada() {
    return BuscaValor(QStringLiteral("norva_pcp.parametros"),
                      QStringLiteral("relaciona_recepcao_com_op"), QStringLiteral("codigo_empresa"),
                      QString(), BuscaEmpresaAtual())
               .toDouble() == 1;
}

Legendas legendas(const Filtros& f, Codigo recepcaoProduto) {
    Legendas l;
    RelatorioDados listas;
    listas.abrirLinhas(f.empresa);
    db::Query& linhas = listas.Q_Linha;
    // When no row carries the filter's line, the line caption stays empty.
    for (linhas.first(); !linhas.eof(); linhas.next()) {
        if (linhas.fieldByName(QStringLiteral("ID_LINHA_PRODUCAO")).toDouble() == f.linha) {
            l.linha = linhas.fieldByName(QStringLiteral("DESCRICAO")).toString();
            break;
        }
    }
    l.familia = legendaFamilia(f.familia);
    l.lote = legendaLote(f.lote, f.familia, f.linha).value_or(QString());
    l.recepcaoVisivel = recepcaoRelacionada();
    // Without the relation, the reception is neither looked up nor printed, and its caption stays
    // empty.
    if (l.recepcaoVisivel)
        l.recepcao = legendaRecepcao(f.empresa, recepcaoProduto).value_or(QString());
    l.opMae = legendaOpMae(f.opMae, f.dataInicial, f.dataFinal, f.linha).value_or(QString());
    l.ordens = f.ordens.empty() ? todas() : QString();
    return l;
}

}  // namespace norva::deboning_yield
