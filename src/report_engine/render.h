#pragma once

#include <QImage>
#include <QPageLayout>
#include <QString>

#include "report_engine/document.h"

class QIODevice;
class QPagedPaintDevice;
class QPainter;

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

// The page size and orientation of a document, without margins.
QPageLayout pageLayout(const PageSetup& page);

// Draws pages `from` to `to` (0-based, both included) on a paged device the painter is open
// on, one device page each.
void paintPages(const Document& document, QPagedPaintDevice& device, QPainter& painter, int from,
                int to);

}  // namespace norva::engine
