/*
 * Turns the statements' Portuguese data values into the text printed in the session's language.
 * The values and source names are marked with QT_TRANSLATE_NOOP in the RelatorioRendimentoDesossa
 * context, so the translation tools collect them. At run time a known value is mapped back to its
 * source bytes and passed to QCoreApplication::translate. An unknown value is returned unchanged,
 * and nomeOperacao first decodes a one-letter code into one of the known values.
 */
#include "reports/deboning_yield/printed_values.h"

#include <QCoreApplication>
#include <QHash>

namespace norva::deboning_yield {

namespace {

// The source texts are the statements' values, so Portuguese prints them unchanged.
const char* const kValores[] = {
    QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "Produção"),
    QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "Reprocesso"),
    QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "Reclassificacao"),
    QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "PRODUTO"),
    QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "SUB-PRODUTO"),
    QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "MATÉRIA-PRIMA"),
    QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "Não Identificada"),
};

}  // namespace

QString valorImpresso(const QString& valor) {
    // The table is built once, on first use. Its keys are the decoded text, so they match the
    // QString callers pass, while each value keeps the original source bytes that translate looks
    // up.
    static const QHash<QString, const char*> fontes = [] {
        QHash<QString, const char*> h;
        for (const char* v : kValores)
            h.insert(QString::fromUtf8(v), v);
        return h;
    }();
    const auto it = fontes.constFind(valor);
    return it == fontes.constEnd()
               ? valor
               : QCoreApplication::translate("RelatorioRendimentoDesossa", it.value());
}

QString nomeOperacao(const QString& codigo) {
    // The main statement's decode of the operation.
    if (codigo == QLatin1String("P"))
        return valorImpresso(QStringLiteral("Produção"));
    if (codigo == QLatin1String("R"))
        return valorImpresso(QStringLiteral("Reprocesso"));
    // Every other code, the empty one included, is printed as a reclassification.
    return valorImpresso(QStringLiteral("Reclassificacao"));
}

QString nomeOrigem(const QString& origem) {
    static const QHash<QString, const char*> nomes = {
        {QStringLiteral("LOTE_PRODUZIDO"),
         QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "Lote produzido")},
        {QStringLiteral("PESAGEM_PRODUTO"),
         QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "Pesagem de produto")},
        {QStringLiteral("ENTRADA_ESTOQUE"),
         QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "Entrada de estoque")},
        {QStringLiteral("ENTRADA_ESTOQUE_CSO"),
         QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "Entrada de estoque (CSO)")},
        {QStringLiteral("LOTE_SOBRA"),
         QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "Lote de sobra")},
        {QStringLiteral("LOTE_SOBRA_LIDO"),
         QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "Lote de sobra lido como matéria-prima")},
        {QStringLiteral("MOVIMENTO_CONDENACAO"),
         QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "Movimento de condenação")},
        {QStringLiteral("PESAGEM_DESOSSA"),
         QT_TRANSLATE_NOOP("RelatorioRendimentoDesossa", "Pesagem de desossa")},
    };
    const auto it = nomes.constFind(origem);
    // An origin missing from the table is printed as its raw key. A known one goes through
    // translate with its source text.
    return it == nomes.constEnd()
               ? origem
               : QCoreApplication::translate("RelatorioRendimentoDesossa", it.value());
}

}  // namespace norva::deboning_yield
