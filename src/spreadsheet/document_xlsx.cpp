#include "spreadsheet/document_xlsx.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <vector>

#include "core/format_float.h"
#include "db/value.h"

namespace norva::spreadsheet {

namespace {

using engine::Element;

// Tops this close are one printed line (rounding of band heights moves them slightly).
constexpr double kRowTolerance = 0.5;
// Anchors this close are one report column, in a report that has no detail lines to say.
constexpr double kColumnTolerance = 1.5;
constexpr double kMaxColumnWidth = 60.0;
// Width of a digit of Arial, in millimetres per point of the font: a column of the page holds
// its width divided by this many digits.
constexpr double kDigitWidth = 0.556 * 25.4 / 72.0;
// Integers beyond this lose digits as a double; they are kept as text.
constexpr std::int64_t kExactIntegerLimit = std::int64_t(1) << 53;

bool exported(const Element& e) {
    return e.kind == Element::Kind::Text && !e.repeated && !e.continuation &&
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

bool isNumber(const db::Value& v) {
    return v.type() == db::Type::Double ||
           (v.type() == db::Type::Integer && v.toInt() <= kExactIntegerLimit &&
            v.toInt() >= -kExactIntegerLimit);
}

// A text of the sheet and the shade it prints on.
struct Cell {
    const Element* element;
    QString text;
    QColor fill;
};

// One column of a report's table: the cell of its detail lines.
struct Column {
    double left;
    double right;
    double anchor;
    double pointSize;
    engine::Align align = engine::Align::Left;
};

double distance(const Column& c, double x) {
    return x < c.left ? c.left - x : x > c.right ? x - c.right : 0.0;
}

// The columns of each report and sub-report of the document: the cells of its detail lines,
// left to right. A report without detail lines gets a column per group of close anchors.
std::map<QString, std::vector<Column>> tableColumns(const std::vector<std::vector<Cell>>& pages) {
    std::map<QString, std::vector<Column>> detail;
    std::map<QString, std::vector<double>> anchors;
    for (const auto& cells : pages) {
        for (const Cell& cell : cells) {
            const Element& e = *cell.element;
            anchors[e.report].push_back(anchor(e));
            if (e.bandKind != engine::BandKind::Detail) {
                continue;
            }
            // Cells aligned alike whose anchors are this close are one column.
            std::vector<Column>& columns = detail[e.report];
            const auto same = [&](const Column& c) {
                return c.align == e.align && std::abs(c.anchor - anchor(e)) < kColumnTolerance;
            };
            const auto it = std::find_if(columns.begin(), columns.end(), same);
            if (it == columns.end()) {
                columns.push_back(
                    {e.rect.left(), e.rect.right(), anchor(e), e.font.pointSize, e.align});
            } else {
                it->left = std::min(it->left, e.rect.left());
                it->right = std::max(it->right, e.rect.right());
            }
        }
    }
    std::map<QString, std::vector<Column>> tables;
    for (auto& [report, list] : anchors) {
        std::vector<Column>& columns = tables[report];
        if (detail.count(report)) {
            columns = detail[report];
        } else {
            std::sort(list.begin(), list.end());
            for (size_t i = 0; i < list.size(); ++i) {
                if (i == 0 || list[i] - list[i - 1] >= kColumnTolerance) {
                    columns.push_back({list[i], list[i], list[i], 0.0});
                } else {
                    columns.back().right = list[i];
                }
            }
        }
        std::sort(columns.begin(), columns.end(),
                  [](const Column& a, const Column& b) { return a.left < b.left; });
    }
    return tables;
}

// Places the columns of `table` on the sheet's columns `sheet`, keeping their order, each on
// the sheet column nearest its anchor (fewest millimetres in all).
std::vector<int> placeColumns(const std::vector<Column>& table, const std::vector<Column>& sheet) {
    const size_t m = table.size();
    const size_t n = sheet.size();
    if (m > n) {
        std::vector<int> identity(m);
        for (size_t i = 0; i < m; ++i) {
            identity[i] = int(i);
        }
        return identity;
    }
    constexpr double kNone = std::numeric_limits<double>::infinity();
    // cost[i][j]: the first i table columns placed within the first j sheet columns.
    std::vector<std::vector<double>> cost(m + 1, std::vector<double>(n + 1, kNone));
    for (size_t j = 0; j <= n; ++j) {
        cost[0][j] = 0;
    }
    for (size_t i = 1; i <= m; ++i) {
        for (size_t j = i; j <= n; ++j) {
            cost[i][j] = std::min(cost[i][j - 1],
                                  cost[i - 1][j - 1] + distance(sheet[j - 1], table[i - 1].anchor));
        }
    }
    std::vector<int> placed(m);
    for (size_t i = m, j = n; i > 0; --j) {
        if (cost[i][j] == cost[i - 1][j - 1] + distance(sheet[j - 1], table[i - 1].anchor)) {
            placed[i - 1] = int(j - 1);
            --i;
        }
    }
    return placed;
}

// The sheet's columns and where each report's table columns go on them: the table with the
// most columns lays them out, the others are placed on them.
struct Grid {
    std::vector<Column> sheet;
    std::map<QString, std::vector<Column>> tables;
    std::map<QString, std::vector<int>> placed;

    int columnOf(const Element& e) const {
        const std::vector<Column>& columns = tables.at(e.report);
        const double x = anchor(e);
        size_t best = 0;
        for (size_t i = 1; i < columns.size(); ++i) {
            if (distance(columns[i], x) < distance(columns[best], x)) {
                best = i;
            }
        }
        return placed.at(e.report)[best];
    }
};

Grid grid(const std::vector<std::vector<Cell>>& pages) {
    Grid g;
    g.tables = tableColumns(pages);
    for (const auto& [report, columns] : g.tables) {
        if (columns.size() > g.sheet.size()) {
            g.sheet = columns;
        }
    }
    for (const auto& [report, columns] : g.tables) {
        g.placed[report] = placeColumns(columns, g.sheet);
    }
    return g;
}

// The text cells of a page with the shade they print on; a memo's whole text stands in its
// first line.
std::vector<Cell> pageCells(const engine::Page& page) {
    std::vector<const Element*> shades;
    std::vector<Cell> cells;
    const std::vector<Element>& elements = page.elements;
    for (size_t i = 0; i < elements.size(); ++i) {
        const Element& e = elements[i];
        if (e.kind == Element::Kind::Rect) {
            shades.push_back(&e);
        }
        if (!exported(e)) {
            continue;
        }
        const bool wrapped = i + 1 < elements.size() && elements[i + 1].continuation;
        Cell cell{&e, wrapped ? e.value.toString() : e.text, QColor()};
        for (auto s = shades.rbegin(); s != shades.rend(); ++s) {
            if ((*s)->rect.contains(e.rect.center()) && (*s)->color != Qt::white) {
                cell.fill = (*s)->color;
                break;
            }
        }
        cells.push_back(cell);
    }
    return cells;
}

void writeCell(XlsxSheet& sheet, int row, int column, const Cell& cell) {
    const Element& e = *cell.element;
    CellStyle style;
    style.bold = e.font.bold;
    style.fill = cell.fill;
    const db::Value& v = e.value;
    if (isNumber(v)) {
        const double value = core::decimalValue(v.toDouble(), e.mask);
        style.numberFormat = core::spreadsheetNumberFormat(e.mask, value);
        sheet.writeNumber(row, column, value, style);
    } else if (v.type() == db::Type::DateTime) {
        sheet.writeDateTime(row, column, v.toDateTime());
    } else {
        sheet.writeText(row, column, cell.text, style);
    }
}

void writeReportSheet(XlsxSheet& sheet, const engine::Document& document) {
    std::vector<std::vector<Cell>> pages;
    for (const engine::Page& page : document.pages) {
        pages.push_back(pageCells(page));
    }
    const Grid g = grid(pages);

    // Rows of (sheet column, cell) in page order, top to bottom.
    std::vector<std::vector<std::pair<int, const Cell*>>> rows;
    int columnCount = int(g.sheet.size());
    for (std::vector<Cell>& cells : pages) {
        std::stable_sort(cells.begin(), cells.end(), [](const Cell& a, const Cell& b) {
            return a.element->rect.top() < b.element->rect.top();
        });
        for (size_t first = 0; first < cells.size();) {
            size_t end = first + 1;
            while (end < cells.size() &&
                   cells[end].element->rect.top() - cells[end - 1].element->rect.top() <
                       kRowTolerance) {
                ++end;
            }
            std::vector<const Cell*> line;
            for (size_t i = first; i < end; ++i) {
                line.push_back(&cells[i]);
            }
            std::stable_sort(line.begin(), line.end(), [](const Cell* a, const Cell* b) {
                return anchor(*a->element) < anchor(*b->element);
            });
            // Texts of one line sharing a column do not overwrite each other: going left to
            // right, a text whose column is taken moves to the next column to the right.
            rows.emplace_back();
            int nextFree = 0;
            for (const Cell* cell : line) {
                const int column = std::max(g.columnOf(*cell->element), nextFree);
                nextFree = column + 1;
                columnCount = std::max(columnCount, column + 1);
                rows.back().emplace_back(column, cell);
            }
            first = end;
        }
    }

    // Columns nothing printed in are left out.
    std::vector<int> used(size_t(columnCount), 0);
    for (const auto& row : rows) {
        for (const auto& [column, cell] : row) {
            used[size_t(column)] = 1;
        }
    }
    std::vector<int> sheetColumn(size_t(columnCount), -1);
    int next = 0;
    for (int c = 0; c < columnCount; ++c) {
        if (used[size_t(c)]) {
            sheetColumn[size_t(c)] = next++;
        }
    }

    // A column is as wide as the page's column holds digits of its detail font; numbers, which
    // the page shrinks rather than cut, always fit.
    std::vector<double> widths(size_t(next), 0);
    for (int c = 0; c < int(g.sheet.size()); ++c) {
        const Column& col = g.sheet[size_t(c)];
        if (sheetColumn[size_t(c)] >= 0 && col.pointSize > 0) {
            widths[size_t(sheetColumn[size_t(c)])] =
                (col.right - col.left) / (kDigitWidth * col.pointSize);
        }
    }
    for (size_t r = 0; r < rows.size(); ++r) {
        for (const auto& [column, cell] : rows[r]) {
            const int c = sheetColumn[size_t(column)];
            writeCell(sheet, int(r), c, *cell);
            const bool text = !isNumber(cell->element->value) &&
                              cell->element->value.type() != db::Type::DateTime;
            if (!text || column >= int(g.sheet.size())) {
                widths[size_t(c)] = std::max(widths[size_t(c)], double(cell->text.size()));
            }
        }
    }
    for (int c = 0; c < next; ++c) {
        sheet.setColumnWidth(c, std::clamp(std::ceil(widths[size_t(c)]) + 1, 2.0, kMaxColumnWidth));
    }
}

void writeDataSheet(XlsxFile& file, const engine::DataTable& table) {
    XlsxSheet sheet = file.addSheet(table.name);
    CellStyle header;
    header.bold = true;
    std::vector<double> widths;
    for (size_t c = 0; c < table.columns.size(); ++c) {
        sheet.writeText(0, int(c), table.columns[c].title, header);
        widths.push_back(double(table.columns[c].title.size()));
    }
    for (size_t r = 0; r < table.rows.size(); ++r) {
        const std::vector<db::Value>& row = table.rows[r];
        for (size_t c = 0; c < row.size() && c < table.columns.size(); ++c) {
            const db::Value& v = row[c];
            QString shown;
            if (isNumber(v)) {
                const QString& mask = table.columns[c].mask;
                const double value = core::decimalValue(v.toDouble(), mask);
                sheet.writeNumber(int(r) + 1, int(c), value,
                                  {core::spreadsheetNumberFormat(mask, value), false, QColor()});
                shown = core::formatFloat(mask, value);
            } else if (v.type() == db::Type::DateTime) {
                sheet.writeDateTime(int(r) + 1, int(c), v.toDateTime());
                shown = QStringLiteral("00/00/0000");
            } else if (!v.isNull()) {
                shown = v.toString();
                sheet.writeText(int(r) + 1, int(c), shown);
            }
            widths[c] = std::max(widths[c], double(shown.size()));
        }
    }
    for (size_t c = 0; c < widths.size(); ++c) {
        sheet.setColumnWidth(int(c), std::min(widths[c] + 2, kMaxColumnWidth));
    }
    if (!table.columns.empty()) {
        sheet.freezeRows(1);
        sheet.setAutoFilter(0, 0, int(table.rows.size()), int(table.columns.size()) - 1);
    }
}

}  // namespace

void writeDocumentXlsx(const engine::Document& document, const QString& path,
                       const QString& sheetName) {
    XlsxFile file(path);
    const engine::DocumentInfo& info = document.info;
    file.setProperties({info.title.isEmpty() ? document.name : info.title, info.subject,
                        info.author, info.creator, info.created});
    XlsxSheet sheet = file.addSheet(sheetName);
    writeReportSheet(sheet, document);
    for (const engine::DataTable& table : document.tables) {
        writeDataSheet(file, table);
    }
    file.commit();
}

}  // namespace norva::spreadsheet
