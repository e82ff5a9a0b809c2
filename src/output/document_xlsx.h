#pragma once

#include <QString>

#include "output/spreadsheet.h"
#include "report_engine/document.h"

namespace norva::output {

// Writes the document's bands as rows of the sheet `sheetName` of a new workbook at `path`.
//
// Only text elements go to the sheet; page header and footer bands and group headers repeated
// on a following page are left out. Texts of one page whose tops lie within half a
// millimetre form one row; rows follow the pages in order, top to bottom. Columns are shared
// by the whole sheet: each text is anchored at the edge it is aligned to (its centre when
// centred) and anchors less than 1.5 mm apart make one column. Integer and real values are
// written as numbers and dates as dates, from the raw value; the rest as the printed text.
// Empty texts leave no cell. Raises SpreadsheetError naming the file; the target is then
// left as it was.
void writeDocumentXlsx(const engine::Document& document, const QString& path,
                       const QString& sheetName = QStringLiteral("Report"));

}  // namespace norva::output
