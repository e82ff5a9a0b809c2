/*
 * Implements the single-selection lookup of the report window's code fields on SingleLookupForm.
 * Open wraps the caller's statement and hands it to openLookup, and every grid refresh hides ROWID
 * columns and fits the columns to the room.
 */
#include "lookup/U_PesquisaGlobal5.h"

#include "forms/db_grid.h"

namespace norva {

TF_PesquisaGlobal5* F_PesquisaGlobal5 = nullptr;

TF_PesquisaGlobal5::TF_PesquisaGlobal5(QWidget* parent)
    : SingleLookupForm(lookup::operatorsIniciadoFirst(), parent) {
    setObjectName(QStringLiteral("F_PesquisaGlobal5"));
    resize(540, 438);
}

TF_PesquisaGlobal5::~TF_PesquisaGlobal5() {
    if (F_PesquisaGlobal5 == this)
        F_PesquisaGlobal5 = nullptr;
}

db::Value TF_PesquisaGlobal5::Open(const QString& SQL, int ResultField, int DefaultField,
                                   int DefaultOperator, pgStyle Style, const QString& OrderField,
                                   const db::Value& current) {
    QStringList lines{QStringLiteral("SELECT * FROM ("), SQL, QStringLiteral(") Q"),
                      lookup::whereAnchor(), lookup::orderByAnchor()};
    // The initial ordering is an extra line after the ORDER BY anchor, holding the trimmed name as
    // quoted by lookup::quotedName.
    if (!OrderField.isEmpty())
        lines.append(QStringLiteral("ORDER BY ") + lookup::quotedName(OrderField.trimmed()));
    return openLookup(lines, ResultField, DefaultField, DefaultOperator, Style, true, current);
}

void TF_PesquisaGlobal5::refreshGrid() {
    SingleLookupForm::refreshGrid();
    QueryAfterOpen();
    fitColumnsToRoom(DBGrid1);
}

void TF_PesquisaGlobal5::QueryAfterOpen() {
    for (int i = 0; i < DBGrid1->model()->columnCount(); ++i)
        DBGrid1->setColumnHidden(i, DBGrid1->fieldName(i).toUpper() == QLatin1String("ROWID"));
}

}  // namespace norva
