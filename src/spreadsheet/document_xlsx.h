#pragma once

#include <QString>

#include "report_engine/document.h"
#include "spreadsheet/spreadsheet.h"

namespace norva::spreadsheet {

// Writes the document's bands as rows of the sheet `sheetName` of a new workbook at `path`,
// then each of its data tables as a sheet of its own, and gives the workbook the document's
// properties.
//
// Only text elements go to the first sheet; page header and footer bands and group headers
// repeated on a following page are left out. Texts of one page whose tops lie within half a
// millimetre form one row; rows follow the pages in order, top to bottom; the lines a memo
// wraps into are one cell. A printed column is one sheet column: the cells of a report's
// detail lines are its columns; the report or sub-report with the most lays out the sheet and
// the others' columns are placed on them in order, each nearest the edge its texts are
// aligned to. Other texts take the column of their report nearest that edge, the next free
// one to the right when it is taken; columns nothing printed in are left out. A column is as
// wide as its page column holds digits of the detail font, and never narrower than its
// numbers. Numbers are written from the raw value without the binary noise of sums, with a
// number format made from their display mask; dates as dates; the rest as the printed text.
// Bold texts are bold and texts printed on a shade have its fill. Empty texts leave no cell.
// A data table's sheet has its titles in a bold first row, frozen, with an autofilter.
// Raises SpreadsheetError naming the file; the target is then left as it was.
void writeDocumentXlsx(const engine::Document& document, const QString& path,
                       const QString& sheetName = QStringLiteral("Report"));

}  // namespace norva::spreadsheet
