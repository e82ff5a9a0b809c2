/*
 * Turns a filled document into text, one line per element, in page order and then element order. A
 * single serializeElement produces every line, so the three page walks cannot disagree on the
 * format. The page field counts from one, and the last field depends on the kind: a text, a fill
 * colour, a tick or nothing. serializePrinted differs from serialize only in dropping Text
 * elements whose text is empty.
 */
#include "report_engine/document.h"

#include <QStringList>

namespace norva::engine {

namespace {

// Millimetres to pixels at 96 dpi, one decimal, always with a '.' point: 25.4 mm gives "96.0", 10
// mm gives "37.8".
QString px(double mm) {
    return QString::number(mm * 96.0 / 25.4, 'f', 1);
}

QString kindName(Element::Kind kind) {
    switch (kind) {
        case Element::Kind::Text:
            return QStringLiteral("text");
        case Element::Kind::Line:
            return QStringLiteral("line");
        case Element::Kind::Rect:
            return QStringLiteral("rect");
        case Element::Kind::CheckBox:
            return QStringLiteral("check");
    }
    // Reached only by a value outside the enumeration, which leaves the kind field empty.
    return QString();
}

}  // namespace

QString serializeElement(int pageNumber, const Element& e) {
    QString text;
    switch (e.kind) {
        case Element::Kind::Text:
            text = e.text;
            // The escaped newline keeps a memo's element on a single line of the dump.
            text.replace(QLatin1Char('\n'), QLatin1String("\\n"));
            break;
        case Element::Kind::Rect:
            // A rectangle's text is its fill as #rrggbb, so a changed fill changes the line.
            text = e.color.name();
            break;
        case Element::Kind::CheckBox:
            // A ticked box shows "x", an empty one nothing.
            text = e.checked ? QStringLiteral("x") : QString();
            break;
        case Element::Kind::Line:
            break;
    }
    return QStringLiteral("%1|%2|%3|%4|%5,%6,%7,%8|%9")
        .arg(QString::number(pageNumber), e.band, e.component, kindName(e.kind), px(e.rect.x()),
             px(e.rect.y()), px(e.rect.width()), px(e.rect.height()), text);
}

QStringList Document::serializePage(int pageIndex) const {
    QStringList lines;
    // at() throws on an index out of range; the line's page number is the index plus one.
    for (const Element& e : pages.at(pageIndex).elements) {
        lines << serializeElement(pageIndex + 1, e);
    }
    return lines;
}

QStringList Document::serialize() const {
    QStringList lines;
    for (int i = 0; i < pageCount(); ++i) {
        lines << serializePage(i);
    }
    return lines;
}

QStringList Document::serializePrinted() const {
    QStringList lines;
    for (int p = 0; p < pageCount(); ++p) {
        for (const Element& e : pages[p].elements) {
            // Lines, rectangles and check boxes always stay; only Text elements with an empty text
            // are dropped.
            if (e.kind != Element::Kind::Text || !e.text.isEmpty()) {
                lines << serializeElement(p + 1, e);
            }
        }
    }
    return lines;
}

}  // namespace norva::engine
