#pragma once

#include <QColor>
#include <QRectF>
#include <QString>
#include <QVariantMap>
#include <vector>

#include "core/datetime.h"
#include "db/value.h"
#include "report_engine/definition.h"

namespace norva::engine {

// One positioned item of a filled page. Coordinates are millimetres from the page's
// top-left corner. Each element keeps its raw typed value and the band it came from, so an
// exporter can write real numbers and skip page bands without reading the definition.
struct Element {
    enum class Kind { Text, Line, Rect, CheckBox };
    Kind kind = Kind::Text;
    QRectF rect;
    QString text;
    db::Value value;
    FontSpec font;
    Align align = Align::Left;
    TextFit fit = TextFit::Elide;  // never Auto: the fill decides by the value's type
    QColor color = Qt::black;      // text and line colour, rectangle fill
    double penWidth = 0.25;
    bool checked = false;
    QString mask;  // the display mask a number or date was printed with
    QString band;
    BandKind bandKind = BandKind::Detail;
    QString component;
    QString report;  // the report or sub-report whose band printed it
    // A group header printed again at the top of a following page.
    bool repeated = false;
    // A later line of a memo; its first line's value holds the whole text.
    bool continuation = false;
    // Page numbers are written when the page count is known.
    bool pageVariable = false;
    SystemVariable variable = SystemVariable::PageNumber;
    // The data the element was printed from, as its band's callbacks named it (a family, a
    // product ...), so a viewer can tell what was clicked. Outputs ignore it.
    QVariantMap dataKey;
};

struct Page {
    std::vector<Element> elements;
};

// What a document says of itself to the files it is written to (the PDF's and the
// workbook's properties).
struct DocumentInfo {
    QString title;
    QString subject;
    QString author;
    QString creator;
    core::DateTime created;
};

// The data behind a report, flat, for an exporter to write beside its pages (a spreadsheet
// gives it a sheet of its own). A column's mask is the display mask its numbers print with.
struct DataTable {
    struct Column {
        QString title;
        QString mask;
    };
    QString name;
    std::vector<Column> columns;
    std::vector<std::vector<db::Value>> rows;
};

struct Document {
    QString name;
    PageSetup page;
    std::vector<Page> pages;
    DocumentInfo info;
    std::vector<DataTable> tables;

    int pageCount() const { return int(pages.size()); }
    // One line per element: page|band|component|kind|x,y,w,h|text, positions in pixels at
    // 96 dpi with one decimal and a '.' point. Golden layout tests compare this form.
    QStringList serialize() const;
    QStringList serializePage(int pageIndex) const;
    // The same without texts that print nothing (blank cells).
    QStringList serializePrinted() const;
};

QString serializeElement(int pageNumber, const Element& element);

}  // namespace norva::engine
