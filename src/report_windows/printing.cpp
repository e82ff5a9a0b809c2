/*
 * Prints an engine document on a Qt printer. printWithDialog prepares a high-resolution printer
 * with the document's page layout and lets the user confirm it in the print dialog, shown through
 * the modal hook. It then passes the printer to printDocument, which turns the printer's page
 * range into zero-based page indices and paints those pages with one painter.
 */
#include "report_windows/printing.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <algorithm>

#include "report_engine/render.h"
#include "report_engine/report.h"
#include "services/modal_hook.h"

namespace norva::report_windows {

namespace {

struct Textos {
    Q_DECLARE_TR_FUNCTIONS(Impressao)
};

}  // namespace

void printDocument(const engine::Document& document, QPrinter& printer) {
    printer.setFullPage(true);
    printer.setPageLayout(engine::pageLayout(document.page));
    if (!document.name.isEmpty() && printer.docName().isEmpty())
        printer.setDocName(document.name);
    int from = 0;
    int to = document.pageCount() - 1;
    // The dialog counts pages from 1 and the engine from 0. With 10 pages and a range of 3 to 0,
    // from becomes 2 and to stays 9. A range that starts past the end, say 12 to 15, is pulled to
    // the last page, 9 to 9.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        from = std::clamp(printer.fromPage() - 1, 0, to);
        to = std::clamp(printer.toPage() > 0 ? printer.toPage() - 1 : to, from, to);
    }
    QPainter painter;
    if (!painter.begin(&printer))
        throw engine::EngineError(
            Textos::tr("Não foi possível iniciar a impressão em '%1'.").arg(printer.printerName()));
    try {
        engine::paintPages(document, printer, painter, from, to);
    } catch (...) {
        // The painter is ended before rethrowing, so the print job is closed even when painting
        // fails.
        painter.end();
        throw;
    }
    painter.end();
}

bool printWithDialog(const engine::Document& document, QWidget* parent) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(engine::pageLayout(document.page));
    QPrintDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("PrintDialog1"));
    dialog.setMinMax(1, document.pageCount());
    if (services::execModal(dialog) != QDialog::Accepted)
        return false;
    printDocument(document, printer);
    return true;
}

}  // namespace norva::report_windows
