#pragma once

#include <QColor>
#include <QString>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

#include "core/datetime.h"
#include "core/error.h"

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;
struct lxw_chart;

#include "db/value.h"

namespace norva::db {
class Query;
}

namespace norva::spreadsheet {

// A workbook or its file could not be written. The message names the file.
class SpreadsheetError : public core::Error {
  public:
    using core::Error::Error;
};

class XlsxFile;

// How a cell looks: a spreadsheet number format (empty: the general one), bold, a fill.
struct CellStyle {
    QString numberFormat;
    bool bold = false;
    QColor fill;  // invalid: none

    auto key() const { return std::tuple(numberFormat, bold, fill.isValid() ? fill.rgb() : 0u); }
};

// What a workbook says of itself.
struct WorkbookProperties {
    QString title;
    QString subject;
    QString author;
    QString comments;
    core::DateTime created;  // day zero: the time of writing
};

// Cells of one column of a sheet, rows first to last (0-based, both included).
struct XlsxRange {
    QString sheet;
    int firstRow = 0, lastRow = 0, column = 0;
};

// A native line chart over cells of the workbook: one category per row of `categories`, one
// line per series; a blank value cell is a gap in its line.
struct XlsxLineChart {
    QString title;
    QString valueAxisTitle;
    XlsxRange categories;
    struct Series {
        QString name;
        XlsxRange values;
    };
    std::vector<Series> series;
};

// One worksheet of an XlsxFile; valid while the file object lives. Rows and columns are
// 0-based. Every write raises SpreadsheetError when the sheet refuses the cell (beyond the
// last row or column, text longer than a cell holds).
class XlsxSheet {
  public:
    void writeNumber(int row, int column, double value, const CellStyle& style = {});
    // Empty text leaves the cell blank.
    void writeText(int row, int column, const QString& text, const CellStyle& style = {});
    // A date (or date and time) value shown as "dd/mm/yyyy" ("dd/mm/yyyy hh:mm:ss" when it
    // carries a time). Days before 1 March 1900 have no serial number that spreadsheet
    // programs read the same way; they are written as text.
    void writeDateTime(int row, int column, core::DateTime value);
    void setColumnWidth(int column, double width);
    // Rows above `row` stay in view while the sheet scrolls.
    void freezeRows(int row);
    void setAutoFilter(int firstRow, int firstColumn, int lastRow, int lastColumn);

  private:
    friend class XlsxFile;
    XlsxSheet(XlsxFile* file, lxw_worksheet* sheet) : file_(file), sheet_(sheet) {}
    XlsxFile* file_;
    lxw_worksheet* sheet_;
};

// An .xlsx file written so that its path only ever shows a complete workbook: the workbook
// goes to a temporary file beside the target and is renamed over it by commit(). Destroying
// an uncommitted file removes the temporary and leaves the target as it was.
class XlsxFile {
  public:
    // Width of a column nobody sized, in characters.
    static constexpr double kDefaultColumnWidth = 8.43;

    // Reserves the temporary file in the target's folder (in the temporary folder when the
    // target is written in place: "-", a device, a FIFO); raises core::WriteError when it
    // cannot be made.
    // `constantMemory` writes each row out as the next one starts (libxlsxwriter's constant
    // memory mode): rows must then be written top to bottom, each row's cells left to right.
    explicit XlsxFile(const QString& targetPath, bool constantMemory = false);
    ~XlsxFile();
    XlsxFile(const XlsxFile&) = delete;
    XlsxFile& operator=(const XlsxFile&) = delete;

    // An empty name takes the writer's default ("Sheet1", "Sheet2", ...).
    XlsxSheet addSheet(const QString& name = QString());
    void setProperties(const WorkbookProperties& properties);
    // Places a line chart with its top-left corner at the cell (row, column) of `sheet`.
    void insertLineChart(XlsxSheet& sheet, int row, int column, const XlsxLineChart& chart);
    // Writes the workbook and puts it in place of the target. Raises SpreadsheetError.
    void commit();

    const QString& targetPath() const { return target_; }

  private:
    friend class XlsxSheet;
    [[noreturn]] void fail(const QString& reason) const;
    void check(int lxwError) const;
    void checkCell(int row, int column) const;
    lxw_format* dateFormat(bool withTime);
    lxw_format* cellFormat(const CellStyle& style);

    QString target_;
    QString temp_;
    int tempSlot_ = -1;
    bool inPlace_ = false;  // the target is a device, a FIFO or the standard output
    lxw_workbook* workbook_ = nullptr;
    lxw_format* date_ = nullptr;
    lxw_format* dateTime_ = nullptr;
    std::map<decltype(CellStyle().key()), lxw_format*> formats_;
};

// A table written row by row as its rows come, in constant memory (XlsxFile's mode), into the
// sheet `sheetName` of a new workbook at `path` (followed by an empty sheet when
// `emptySheetAfter`): row 1 holds the column names, cells are typed by their column's type as
// writeQueryByFieldType types them. Nothing is at `path` until commit(); a writer destroyed
// before leaves the target as it was.
class XlsxRowWriter {
  public:
    XlsxRowWriter(const QString& path, const QString& sheetName, bool emptySheetAfter,
                  const std::vector<std::pair<QString, db::Type>>& columns);
    void addRow(const std::vector<db::Value>& cells);
    void commit();
    int rows() const { return rows_; }

  private:
    XlsxFile file_;
    XlsxSheet sheet_;
    std::vector<db::Type> types_;
    int rows_ = 0;
};

// Writes the rows of `query` from its first row on into the first sheet of a new workbook at
// `path`, typing each cell from its text: text that reads as a number becomes a number, text
// that reads as a date a date, anything else stays text. Row 1 holds the field names, written
// together with the first data row (an empty result gives an empty sheet). Column widths grow
// to fit names and values and never shrink. `columnCount` 0 takes every field; a count beyond
// the query's fields raises SpreadsheetError.
void writeQueryByText(db::Query& query, const QString& path, int columnCount);

// Writes every field and row of `query` into the sheet "Relatório" of a new workbook at
// `path`, followed by a second, empty sheet. Row 1 holds the field names; cells are typed by
// their field's declared type: real numbers and integers as numbers, dates as dates, the rest
// as the value's display text. Null values leave the cell blank.
void writeQueryByFieldType(db::Query& query, const QString& path);

// The same into the one sheet `sheetName`: a table whose headers and sheet are named for the
// reader (say, in the session's language), with no empty sheet after it.
void writeTableByFieldType(db::Query& query, const QString& path, const QString& sheetName);

}  // namespace norva::spreadsheet
