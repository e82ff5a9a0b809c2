#pragma once

#include <QImage>
#include <QString>

#include "report_engine/document.h"

class QIODevice;
class QPainter;
class QPrinter;
class QWidget;

namespace norva::engine {

// Draws one page with a painter whose origin is the page's top-left corner, scaled to the
// resolution of the painter's device (screen, image, printer or PDF alike).
void renderPage(const Document& document, int pageIndex, QPainter& painter);

// A page as an image of the given resolution on a white background.
QImage renderPageImage(const Document& document, int pageIndex, double dpi = 96.0);

// Writes every page to a PDF (fonts embedded). The file is replaced only when the whole
// document was written; on failure the old file stays and EngineError says why.
void writePdf(const Document& document, const QString& path);
void writePdf(const Document& document, QIODevice& device);

// Prints on a set-up printer (the page range it holds is honoured); raises EngineError when
// the printer cannot start.
void printDocument(const Document& document, QPrinter& printer);

// Shows the print dialog first; false when the user cancelled it.
bool printWithDialog(const Document& document, QWidget* parent = nullptr);

}  // namespace norva::engine
