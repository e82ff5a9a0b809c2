// render: the whole report as the report window prints it, without a window.
#include "commands.h"
#include "db/database.h"
#include "output.h"
#include "progress.h"
#include "reports/deboning_yield/report_run.h"

namespace norva::desossa {

namespace {

int render(const QCommandLineParser& parser) {
    // Every argument is checked before the plant is opened.
    const auto [format, output] = formatAndOutput(
        parser, {"pdf", "png", "xlsx", "elements"},
        Texto::tr("Formato desconhecido: '%1' (pdf, png, xlsx ou elements)"), "elements");
    const double dpi = dpiOption(parser);

    deboning_yield::ParametrosRelatorio p;
    p.filtros = readFilters(parser, &p.textoOrdens);
    deboning_yield::Filtros& f = p.filtros;
    p.recepcaoProduto = codeOption(parser, QStringLiteral("reception"));
    p.quebraContrato = parser.isSet(QStringLiteral("contract"));
    engine::FillOptions options = fillOptions(parser);

    db::Database database;
    openSession(database, parser, f.empresa, parser.value(QStringLiteral("user")));
    checkLine(f);

    // The fixed captions and "all" texts are in the session's language; numbers and dates keep
    // the workstation's separators.
    deboning_yield::completarParametros(p);
    Progress progress(quiet(parser));
    auto reading = readingProgress(database, progress);
    options.progress = [&](int pages) {
        reading.reset();
        progress.show(Texto::tr("Páginas"), pages);
        return true;
    };
    deboning_yield::RelatorioDados dados;
    deboning_yield::RelatorioRendimentoDesossa relatorio(dados);
    const engine::Document document = relatorio.executar(p, options);
    reading.reset();
    progress.clear();

    return writeDocument(document, format, output, dpi);
}

}  // namespace

const Command& renderCommand() {
    static const Command command = {
        "render",
        QT_TRANSLATE_NOOP("norva_desossa", "Gera o relatório Rendimento Desossa sem janela."),
        {},
        join(
            {filterOptions(true), {contractOption()}, pageOptions("pdf|png|xlsx|elements", "pdf")}),
        render,
    };
    return command;
}

}  // namespace norva::desossa
