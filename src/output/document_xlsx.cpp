#include "output/document_xlsx.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "db/value.h"

namespace norva::output {

namespace {

using engine::Element;

// Tops this close are one printed line (rounding of band heights moves them slightly).
constexpr double kRowTolerance = 0.5;
// Anchors this close are one report column.
constexpr double kColumnTolerance = 1.5;
constexpr double kMaxColumnWidth = 60.0;
// Integers beyond this lose digits as a double; they are kept as text.
constexpr std::int64_t kExactIntegerLimit = std::int64_t(1) << 53;

bool exported(const Element& e) {
    return e.kind == Element::Kind::Text && !e.repeated &&
           e.bandKind != engine::BandKind::PageHeader &&
           e.bandKind != engine::BandKind::PageFooter && !e.text.trimmed().isEmpty();
}

double anchor(const Element& e) {
    switch (e.align) {
        case engine::Align::Left:
            break;
        case engine::Align::Center:
            return e.rect.center().x();
        case engine::Align::Right:
            return e.rect.right();
    }
    return e.rect.left();
}

// The first anchor of each column, ascending. Neighbouring anchors closer than the tolerance
// join one column, so a column may span more than the tolerance when anchors chain.
std::vector<double> columnStarts(const engine::Document& document) {
    std::vector<double> anchors;
    for (const engine::Page& page : document.pages) {
        for (const Element& e : page.elements) {
            if (exported(e)) {
                anchors.push_back(anchor(e));
            }
        }
    }
    std::sort(anchors.begin(), anchors.end());
    std::vector<double> starts;
    for (size_t i = 0; i < anchors.size(); ++i) {
        if (i == 0 || anchors[i] - anchors[i - 1] >= kColumnTolerance) {
            starts.push_back(anchors[i]);
        }
    }
    return starts;
}

int columnOf(const std::vector<double>& starts, double x) {
    return int(std::upper_bound(starts.begin(), starts.end(), x) - starts.begin()) - 1;
}

void writeCell(XlsxSheet& sheet, int row, int column, const Element& e) {
    const db::Value& v = e.value;
    switch (v.type()) {
        case db::Type::Integer: {
            const std::int64_t n = v.toInt();
            if (n <= kExactIntegerLimit && n >= -kExactIntegerLimit) {
                sheet.writeNumber(row, column, double(n));
                return;
            }
            break;
        }
        case db::Type::Double:
            sheet.writeNumber(row, column, v.toDouble());
            return;
        case db::Type::DateTime:
            sheet.writeDateTime(row, column, v.toDateTime());
            return;
        case db::Type::Null:
        case db::Type::Text:
        case db::Type::Boolean:
            break;
    }
    sheet.writeText(row, column, e.text);
}

}  // namespace

void writeDocumentXlsx(const engine::Document& document, const QString& path,
                       const QString& sheetName) {
    const std::vector<double> starts = columnStarts(document);
    XlsxFile file(path);
    XlsxSheet sheet = file.addSheet(sheetName);
    std::vector<int> widths(starts.size(), 0);

    int row = 0;
    for (const engine::Page& page : document.pages) {
        std::vector<const Element*> texts;
        for (const Element& e : page.elements) {
            if (exported(e)) {
                texts.push_back(&e);
            }
        }
        std::stable_sort(texts.begin(), texts.end(), [](const Element* a, const Element* b) {
            return a->rect.top() < b->rect.top();
        });
        for (size_t first = 0; first < texts.size();) {
            size_t end = first + 1;
            while (end < texts.size() &&
                   texts[end]->rect.top() - texts[end - 1]->rect.top() < kRowTolerance) {
                ++end;
            }
            std::vector<const Element*> line(texts.begin() + first, texts.begin() + end);
            std::stable_sort(line.begin(), line.end(), [](const Element* a, const Element* b) {
                return anchor(*a) < anchor(*b);
            });
            // Texts of one line sharing a column do not overwrite each other: going left to
            // right, a text whose column is taken moves to the next column to the right.
            int nextFree = 0;
            for (const Element* e : line) {
                const int column = std::max(columnOf(starts, anchor(*e)), nextFree);
                nextFree = column + 1;
                writeCell(sheet, row, column, *e);
                if (size_t(column) >= widths.size()) {
                    widths.resize(size_t(column) + 1, 0);
                }
                widths[size_t(column)] = std::max(widths[size_t(column)], int(e->text.size()));
            }
            ++row;
            first = end;
        }
    }

    for (size_t c = 0; c < widths.size(); ++c) {
        const double width = std::min(double(widths[c]) + 1, kMaxColumnWidth);
        if (width > XlsxFile::kDefaultColumnWidth) {
            sheet.setColumnWidth(int(c), width);
        }
    }
    file.commit();
}

}  // namespace norva::output
