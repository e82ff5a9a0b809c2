/*
 * Turns query results and streamed rows into .xlsx workbooks through libxlsxwriter, and puts each
 * workbook at its target only once it is whole. XlsxFile owns the writer's workbook, a reserved
 * temporary file and caches of cell formats; XlsxSheet hands each cell to it, and checkCell and
 * check turn range faults and writer errors into SpreadsheetError through fail. A caller makes the
 * file, adds sheets, writes cells and calls commit, which closes the workbook and then either
 * copies its bytes to an in-place target or syncs the temporary and renames it over the target;
 * the destructor removes a temporary that was never committed. The query writers type each cell
 * either by its text (writeByText) or by its field's declared type (writeByFieldType), and
 * XlsxRowWriter does the latter row by row in constant memory.
 */
#include "spreadsheet/spreadsheet.h"

#include <fcntl.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <utility>
#include <vector>

#include "core/format_settings.h"
#include "core/output_file.h"
#include "db/query.h"
#include "db/value.h"

namespace norva::spreadsheet {

namespace {

// 1900-03-01: from here on a day count is also the serial number spreadsheet programs read
// (they count a 29 February 1900 that never was). 9999-12-31 is the last day they show.
constexpr double kFirstSerialDay = 61.0;
// writeDateTime takes days strictly below this bound; a day equal to it goes as text.
constexpr double kLastSerialDay = 2958466.0;
// Integers beyond this lose digits as a double; they are kept as text.
constexpr std::int64_t kExactIntegerLimit = std::int64_t(1) << 53;

QString cannotWrite(const QString& path, const QString& reason) {
    return core::cannotWriteMessage(path, reason);
}

// The checked writes of the core layer, raised as this layer's error.
template <class F>
auto spreadsheetWrite(F&& write) {
    // Returns whatever the callback returns, void included, so the same wrapper serves both
    // reserveTemporary and the OutputFile writes; exceptions other than core::WriteError pass
    // through unchanged.
    try {
        return write();
    } catch (const core::WriteError& e) {
        throw SpreadsheetError(e.message());
    }
}

QString lxwReason(lxw_error error) {
    return QString::fromUtf8(lxw_strerror(error));
}

// Day zero is also what unreadable text converts to, so it counts only when the text says so.
std::optional<core::DateTime> textAsDate(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        return std::nullopt;
    }
    // Text is read through db::Value's own conversion, so it accepts what the rest of the program
    // reads as a date; any result other than day zero is taken as it is.
    const core::DateTime date = db::Value(t).toDateTime();
    if (date != core::DateTime()) {
        return date;
    }
    // Day zero counts only when the text opens with its short form in the current format or with
    // "1899-12-30"; unreadable text such as "abc" also converts to day zero but gives nullopt
    // here.
    const QString dayZero = core::formatShortDate(core::DateTime());
    if (t.startsWith(dayZero) || t.startsWith(QLatin1String("1899-12-30"))) {
        return date;
    }
    return std::nullopt;
}

bool isNumeric(const db::Value& v) {
    return v.type() == db::Type::Integer || v.type() == db::Type::Double;
}

void writeNumericValue(XlsxSheet& sheet, int row, int column, const db::Value& v) {
    // Only Integer values beyond 2^53 either way go as text: 9007199254740993 would become ...992
    // as a double. Doubles, and integers up to 2^53 itself, go as numbers.
    const std::int64_t n = v.toInt();
    if (v.type() == db::Type::Integer && (n > kExactIntegerLimit || n < -kExactIntegerLimit)) {
        sheet.writeText(row, column, v.toString());
    } else {
        sheet.writeNumber(row, column, v.toDouble());
    }
}

// A cell typed by what its text reads as: number, then date, else text.
void writeByText(XlsxSheet& sheet, int row, int column, const db::Value& v, const QString& text) {
    // The number test comes first, so text that strToFloat accepts is a number even when it could
    // also read as a date; only text it rejects is tried as a date.
    if (const auto number = core::strToFloat(text)) {
        // A numeric field keeps its full precision; the text has at most 15 digits.
        sheet.writeNumber(row, column, isNumeric(v) ? v.toDouble() : *number);
        return;
    }
    // A DateTime field is written as its own value; any other field becomes a date only when its
    // text reads as one.
    const std::optional<core::DateTime> date =
        v.type() == db::Type::DateTime ? std::optional(v.toDateTime()) : textAsDate(text);
    if (date) {
        sheet.writeDateTime(row, column, *date);
    } else {
        sheet.writeText(row, column, text);
    }
}

// A cell typed by its field's declared type. A value the declared type cannot hold (the
// database does not enforce column types) goes as text rather than being lost.
void writeByFieldType(XlsxSheet& sheet, int row, int column, db::Type type, const db::Value& v) {
    // A null leaves the cell untouched: no write, so not even the cell range is checked.
    if (v.isNull()) {
        return;
    }
    // Each declared type takes its native write only when the value's own type matches; a Text
    // field holding 42, or a Boolean field, falls through to the text write below.
    switch (type) {
        case db::Type::Integer:
        case db::Type::Double:
            if (isNumeric(v)) {
                writeNumericValue(sheet, row, column, v);
                return;
            }
            break;
        case db::Type::DateTime:
            if (v.type() == db::Type::DateTime) {
                sheet.writeDateTime(row, column, v.toDateTime());
                return;
            }
            break;
        case db::Type::Null:
        case db::Type::Text:
        case db::Type::Boolean:
            break;
    }
    sheet.writeText(row, column, v.toString());
}

}  // namespace

// ---------------------------------------------------------------------------------------

void XlsxSheet::writeNumber(int row, int column, double value, const CellStyle& style) {
    // Infinity and NaN go as their display text, with the style kept except its number format,
    // which writeText drops.
    if (!std::isfinite(value)) {
        // The file format has no infinity or NaN.
        writeText(row, column, db::Value(value).toString(), style);
        return;
    }
    file_->checkCell(row, column);
    file_->check(worksheet_write_number(sheet_, lxw_row_t(row), lxw_col_t(column), value,
                                        file_->cellFormat(style)));
}

void XlsxSheet::writeText(int row, int column, const QString& text, const CellStyle& style) {
    file_->checkCell(row, column);
    // The range check runs before the empty test, so a blank cell outside the sheet still raises.
    if (text.isEmpty()) {
        return;
    }
    const QByteArray utf8 = text.toUtf8();
    CellStyle textStyle = style;
    // With the number format gone a text cell shares the cached format of its bold and fill alone,
    // and gets no format at all when it has neither.
    textStyle.numberFormat.clear();
    file_->check(worksheet_write_string(sheet_, lxw_row_t(row), lxw_col_t(column), utf8.constData(),
                                        file_->cellFormat(textStyle)));
}

void XlsxSheet::writeDateTime(int row, int column, core::DateTime value) {
    const double day = value.days();
    // The negated test also catches NaN: day 60, before 1 March 1900, or a NaN day fails it and
    // goes as text.
    if (!(day >= kFirstSerialDay && day < kLastSerialDay)) {
        writeText(row, column, db::Value(value).toString());
        return;
    }
    file_->checkCell(row, column);
    // A date is a plain number with a date format; the format depends only on whether the value
    // has a time.
    file_->check(worksheet_write_number(sheet_, lxw_row_t(row), lxw_col_t(column), day,
                                        file_->dateFormat(value.hasTime())));
}

void XlsxSheet::setColumnWidth(int column, double width) {
    // Row 0 is there only so checkCell tests the column.
    file_->checkCell(0, column);
    file_->check(
        worksheet_set_column(sheet_, lxw_col_t(column), lxw_col_t(column), width, nullptr));
}

void XlsxSheet::freezeRows(int row) {
    file_->checkCell(row, 0);
    // This writer call reports nothing, so only the cell check can raise here.
    worksheet_freeze_panes(sheet_, lxw_row_t(row), 0);
}

void XlsxSheet::setAutoFilter(int firstRow, int firstColumn, int lastRow, int lastColumn) {
    file_->checkCell(firstRow, firstColumn);
    file_->checkCell(lastRow, lastColumn);
    file_->check(worksheet_autofilter(sheet_, lxw_row_t(firstRow), lxw_col_t(firstColumn),
                                      lxw_row_t(lastRow), lxw_col_t(lastColumn)));
}

// ---------------------------------------------------------------------------------------

XlsxFile::XlsxFile(const QString& targetPath, bool constantMemory) : target_(targetPath) {
    if (core::writesInPlace(targetPath)) {
        // A device, a FIFO or the standard output gets the finished workbook's bytes; the
        // writer needs a file of its own to seek in first.
        temp_ = spreadsheetWrite([&] {
            return core::reserveTemporary(QDir(QDir::tempPath()).filePath(QStringLiteral("xlsx")),
                                          tempSlot_);
        });
        inPlace_ = true;
    } else {
        QFileInfo info(targetPath);
        if (info.isSymLink()) {
            // Replace the file the link points to, not the link.
            target_ = info.symLinkTarget();
            info = QFileInfo(target_);
        }
        // A path with no file name, such as one ending in a separator, or one naming a folder
        // cannot take the workbook.
        if (info.fileName().isEmpty() || info.isDir()) {
            fail(core::systemReason(EISDIR));
        }
        // A read-only existing target is refused here, before any temporary is reserved.
        if (info.exists() && !info.isWritable()) {
            fail(core::systemReason(EACCES));
        }
        // The temporary is reserved from the resolved target_, so a symlink's temporary lies
        // beside the file it points to.
        temp_ = spreadsheetWrite([&] { return core::reserveTemporary(target_, tempSlot_); });
    }
    const QByteArray native = QFile::encodeName(temp_);
    // Constant memory: each row goes to the writer's own temporary file as soon as the next
    // one starts, so a sheet of millions of rows holds one in memory.
    const QByteArray tmpdir = QFile::encodeName(QDir::tempPath());
    lxw_workbook_options options{};
    options.constant_memory = constantMemory ? LXW_TRUE : LXW_FALSE;
    options.tmpdir = const_cast<char*>(tmpdir.constData());
    workbook_ = workbook_new_opt(native.constData(), &options);
    // A workbook that cannot be made is reported as a failed allocation.
    if (!workbook_) {
        fail(lxwReason(LXW_ERROR_MEMORY_MALLOC_FAILED));
    }
}

XlsxFile::~XlsxFile() {
    // commit() nulls workbook_ before closing it, so only a workbook that was never closed is
    // freed here, and freeing it writes nothing to the temporary.
    if (workbook_) {
        lxw_workbook_free(workbook_);
    }
    // temp_ is cleared at the end of a successful commit, so this runs only when the workbook
    // never reached the target.
    if (!temp_.isEmpty()) {
        QFile::remove(temp_);
        core::forgetTemporary(tempSlot_);
    }
}

XlsxSheet XlsxFile::addSheet(const QString& name) {
    const QByteArray utf8 = name.toUtf8();
    // An empty name passes null so the writer picks its default; a name the writer refuses comes
    // back as a null sheet.
    lxw_worksheet* sheet =
        workbook_add_worksheet(workbook_, name.isEmpty() ? nullptr : utf8.constData());
    if (!sheet) {
        fail(QStringLiteral("Nome de planilha inválido: \"%1\"").arg(name));
    }
    return XlsxSheet(this, sheet);
}

void XlsxFile::setProperties(const WorkbookProperties& properties) {
    // The UTF-8 bytes are held in named locals so the pointers stored in p stay valid through
    // workbook_set_properties.
    QByteArray title = properties.title.toUtf8();
    QByteArray subject = properties.subject.toUtf8();
    QByteArray author = properties.author.toUtf8();
    QByteArray comments = properties.comments.toUtf8();
    lxw_doc_properties p{};
    p.title = title.data();
    p.subject = subject.data();
    p.author = author.data();
    p.comments = comments.data();
    // A set creation time goes in as seconds since the epoch; day zero leaves the field at zero.
    if (properties.created != core::DateTime()) {
        p.created = time_t(properties.created.toQDateTime().toSecsSinceEpoch());
    }
    check(workbook_set_properties(workbook_, &p));  // the workbook keeps copies
}

namespace {

// "='Sheet name'!$C$2:$C$14"
QByteArray rangeFormula(const XlsxRange& r) {
    QString sheet = r.sheet;
    // Quotes in the sheet name are doubled inside the quoted name: Q1's becomes 'Q1''s'.
    sheet.replace(QLatin1Char('\''), QLatin1String("''"));
    char first[32], last[32];
    // Both ends are absolute and 0-based: row 1, column 2 gives $C$2.
    lxw_rowcol_to_cell_abs(first, lxw_row_t(r.firstRow), lxw_col_t(r.column), 1, 1);
    lxw_rowcol_to_cell_abs(last, lxw_row_t(r.lastRow), lxw_col_t(r.column), 1, 1);
    return QStringLiteral("='%1'!%2:%3")
        .arg(sheet, QString::fromLatin1(first), QString::fromLatin1(last))
        .toUtf8();
}

}  // namespace

void XlsxFile::insertLineChart(XlsxSheet& sheet, int row, int column, const XlsxLineChart& chart) {
    // Only the anchor cell is checked; the ranges a series reads are taken as given.
    checkCell(row, column);
    lxw_chart* c = workbook_add_chart(workbook_, LXW_CHART_LINE);
    if (!c) {
        fail(lxwReason(LXW_ERROR_MEMORY_MALLOC_FAILED));
    }
    // One categories formula is built once and shared by every series.
    const QByteArray categories = rangeFormula(chart.categories);
    for (const XlsxLineChart::Series& s : chart.series) {
        const QByteArray values = rangeFormula(s.values);
        lxw_chart_series* series = chart_add_series(c, categories.constData(), values.constData());
        if (!series) {
            fail(lxwReason(LXW_ERROR_MEMORY_MALLOC_FAILED));
        }
        chart_series_set_name(series, s.name.toUtf8().constData());
        chart_series_set_marker_type(series, LXW_CHART_MARKER_AUTOMATIC);
    }
    if (!chart.title.isEmpty()) {
        chart_title_set_name(c, chart.title.toUtf8().constData());
    }
    if (!chart.valueAxisTitle.isEmpty()) {
        chart_axis_set_name(c->y_axis, chart.valueAxisTitle.toUtf8().constData());
    }
    chart_show_blanks_as(c, LXW_CHART_BLANKS_AS_GAP);
    chart_legend_set_position(c, LXW_CHART_LEGEND_BOTTOM);
    check(worksheet_insert_chart(sheet.sheet_, lxw_row_t(row), lxw_col_t(column), c));
}

void XlsxFile::commit() {
    // errno is cleared so a value found after a failed close comes from the close itself.
    errno = 0;
    // The pointer is nulled before closing, so the destructor never frees this workbook a second
    // time, whether or not the close succeeds.
    const lxw_error closed = workbook_close(std::exchange(workbook_, nullptr));
    if (closed != LXW_NO_ERROR) {
        // The writer's own text says only that the zip failed; the system says why.
        const int error = errno;
        // These errors mean the disk or file system refused the bytes, e.g. ENOSPC on a full disk,
        // and the system's text is shown; any other failure shows the writer's text.
        const bool system = error == ENOSPC || error == EDQUOT || error == EFBIG || error == EIO ||
                            error == EROFS || error == EACCES;
        fail(system ? core::systemReason(error) : lxwReason(closed));
    }
    if (inPlace_) {
        // An in-place target gets the finished bytes read back from the temporary and written
        // through core::OutputFile.
        QFile workbook(temp_);
        if (!workbook.open(QIODevice::ReadOnly)) {
            fail(workbook.errorString());
        }
        spreadsheetWrite([&] {
            core::OutputFile output(target_);
            output.write(workbook.readAll());
            output.commit();
        });
    } else {
        const QByteArray temp = QFile::encodeName(temp_);
        // The temporary is synced before the rename, so once the rename is done the target's name
        // never stands for bytes still unwritten.
        const int fd = ::open(temp.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0 || ::fsync(fd) != 0) {
            const int error = errno;
            if (fd >= 0) {
                ::close(fd);
            }
            fail(core::systemReason(error));
        }
        ::close(fd);
        if (QFileInfo::exists(target_)) {
            // A replaced target keeps its permissions; a new one keeps those the temporary got.
            QFile::setPermissions(temp_, QFile::permissions(target_));
        }
        // On success the temporary's path is now the target, so in this branch only its slot is
        // released below.
        if (std::rename(temp.constData(), QFile::encodeName(target_).constData()) != 0) {
            fail(core::systemReason(errno));
        }
    }
    // The in-place copy is done, so the temporary holding the workbook is removed.
    if (inPlace_) {
        QFile::remove(temp_);
    }
    core::forgetTemporary(tempSlot_);
    // An empty temp_ keeps the destructor from removing anything.
    temp_.clear();
}

void XlsxFile::fail(const QString& reason) const {
    throw SpreadsheetError(cannotWrite(target_, reason));
}

void XlsxFile::check(int lxwError) const {
    if (lxwError != LXW_NO_ERROR) {
        fail(lxwReason(lxw_error(lxwError)));
    }
}

void XlsxFile::checkCell(int row, int column) const {
    if (row < 0 || row >= LXW_ROW_MAX || column < 0 || column >= LXW_COL_MAX) {
        // Row and column are widened before adding one, so a row of INT_MAX reports 2147483648
        // instead of overflowing; the message counts from 1.
        fail(QStringLiteral("A célula (linha %1, coluna %2) está fora dos limites da planilha.")
                 .arg(qint64(row) + 1)
                 .arg(qint64(column) + 1));
    }
}

lxw_format* XlsxFile::cellFormat(const CellStyle& style) {
    // A style with no number format, no bold and no fill takes the general format, shared by
    // passing no format.
    if (style.numberFormat.isEmpty() && !style.bold && !style.fill.isValid()) {
        return nullptr;
    }
    // Formats are cached by style key, so every cell with equal format, bold and fill uses one
    // workbook format.
    lxw_format*& format = formats_[style.key()];
    if (!format) {
        format = workbook_add_format(workbook_);
        if (!format) {
            fail(lxwReason(LXW_ERROR_MEMORY_MALLOC_FAILED));
        }
        if (!style.numberFormat.isEmpty()) {
            format_set_num_format(format, style.numberFormat.toUtf8().constData());
        }
        if (style.bold) {
            format_set_bold(format);
        }
        if (style.fill.isValid()) {
            format_set_pattern(format, LXW_PATTERN_SOLID);
            // Only the red, green and blue bits are kept; the alpha byte of QRgb is masked off.
            format_set_bg_color(format, lxw_color_t(style.fill.rgb() & 0xFFFFFFu));
        }
    }
    return format;
}

lxw_format* XlsxFile::dateFormat(bool withTime) {
    // Each of the two date formats is made once, on first use, and kept for the whole workbook.
    lxw_format*& format = withTime ? dateTime_ : date_;
    if (!format) {
        format = workbook_add_format(workbook_);
        if (!format) {
            fail(lxwReason(LXW_ERROR_MEMORY_MALLOC_FAILED));
        }
        format_set_num_format(format, withTime ? "dd/mm/yyyy hh:mm:ss" : "dd/mm/yyyy");
    }
    return format;
}

// ---------------------------------------------------------------------------------------

void writeQueryByText(db::Query& query, const QString& path, int columnCount) {
    query.first();  // a closed query fails here, before any file is touched
    const int fields = query.fieldCount();
    // Zero takes every field; a negative count is refused below as well.
    if (columnCount == 0) {
        columnCount = fields;
    }
    if (columnCount < 0 || columnCount > fields) {
        throw SpreadsheetError(
            QStringLiteral("O número de colunas a exportar (%1) excede os campos da consulta (%2).")
                .arg(columnCount)
                .arg(fields));
    }
    // The file is reserved only after the count passed, so a bad count leaves nothing behind.
    XlsxFile file(path);
    XlsxSheet sheet = file.addSheet();
    // Widths start at the default; only the ones that moved away from it are set after the loop.
    std::vector<double> widths(size_t(columnCount), XlsxFile::kDefaultColumnWidth);
    for (int row = 1; !query.eof(); ++row, query.next()) {
        for (int i = 0; i < columnCount; ++i) {
            double& width = widths[size_t(i)];
            // Names go in while the first data row is written, so a query with no rows leaves an
            // empty sheet.
            if (row == 1) {
                const QString name = query.fieldName(i);
                // A name longer than the width sets it to its length plus 3: a 10-character name
                // gives 13.
                if (width < name.size()) {
                    width = double(name.size()) + 3;
                }
                sheet.writeText(0, i, name);
            }
            const db::Value& value = query.field(i);
            if (value.isNull()) {
                continue;
            }
            const QString text = value.toString();
            // A longer value sets the width to its length plus 10: a 12-character value gives 22,
            // and a shorter later value leaves it there.
            if (width < text.size()) {
                width = double(text.size()) + 10;
            }
            writeByText(sheet, row, i, value, text);
        }
    }
    for (int i = 0; i < columnCount; ++i) {
        // A column whose width never grew keeps the writer's default and is left unset.
        if (widths[size_t(i)] != XlsxFile::kDefaultColumnWidth) {
            sheet.setColumnWidth(i, widths[size_t(i)]);
        }
    }
    file.commit();
}

namespace {

void writeRowsByFieldType(db::Query& query, const QString& path, const QString& sheetName,
                          bool emptySheetAfter) {
    query.first();
    const int fields = query.fieldCount();
    XlsxFile file(path);
    XlsxSheet sheet = file.addSheet(sheetName);
    // The empty sheet is added right after, so it comes second.
    if (emptySheetAfter) {
        file.addSheet();
    }
    // Unlike writeQueryByText, the names are written even when the query has no rows.
    for (int c = 0; c < fields; ++c) {
        sheet.writeText(0, c, query.fieldName(c));
    }
    for (int row = 1; !query.eof(); ++row, query.next()) {
        for (int c = 0; c < fields; ++c) {
            writeByFieldType(sheet, row, c, query.fieldType(c), query.field(c));
        }
    }
    file.commit();
}

}  // namespace

XlsxRowWriter::XlsxRowWriter(const QString& path, const QString& sheetName, bool emptySheetAfter,
                             const std::vector<std::pair<QString, db::Type>>& columns)
    : file_(path, true), sheet_(file_.addSheet(sheetName)) {
    if (emptySheetAfter) {
        file_.addSheet();
    }
    for (const auto& [name, type] : columns) {
        // Names fill row 0 left to right, columns numbered by how many came before, as constant
        // memory requires.
        sheet_.writeText(0, int(types_.size()), name);
        types_.push_back(type);
    }
}

void XlsxRowWriter::addRow(const std::vector<db::Value>& cells) {
    // The count is raised first, so the first row lands on sheet row 1 under the names, and rows()
    // counts data rows only.
    ++rows_;
    // Cells beyond the column list are dropped; a short row leaves its last columns blank.
    for (size_t c = 0; c < types_.size() && c < cells.size(); ++c) {
        writeByFieldType(sheet_, rows_, int(c), types_[c], cells[c]);
    }
}

void XlsxRowWriter::commit() {
    file_.commit();
}

void writeQueryByFieldType(db::Query& query, const QString& path) {
    // The sheet is named "Relatório" and an empty sheet follows it.
    writeRowsByFieldType(query, path, QStringLiteral("Relatório"), true);
}

void writeTableByFieldType(db::Query& query, const QString& path, const QString& sheetName) {
    writeRowsByFieldType(query, path, sheetName, false);
}

}  // namespace norva::spreadsheet
