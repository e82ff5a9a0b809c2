/*
 * Wires up the single-selection lookup. The constructor binds a TDBGrid to the shared Query, sends
 * title clicks to reordering and sends double clicks to B_OKClick, as the OK button does.
 * openLookup opens the caller's statement and puts the grid on the row holding the current value.
 * It then sets up the search panel for the style, shows the dialog modally and reads the result
 * column, with a scope guard closing the query on every way out.
 */
#include "lookup/single_lookup.h"

#include <QAction>
#include <QComboBox>
#include <QScopeGuard>

#include "forms/C_Consult_Form5.h"
#include "forms/db_grid.h"
#include "forms/dispatch.h"
#include "forms/query_model.h"

namespace norva {

SingleLookupForm::SingleLookupForm(const QStringList& operators, QWidget* parent)
    : LookupForm(operators, parent) {
    DBGrid1 = new TDBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setQuery(&Query);
    setGrid(DBGrid1);
    connectHandler(DBGrid1, &TDBGrid::titleClick, this,
                   [this](int, const QString& fieldName) { DBGrid1TitleClick(fieldName); });
    // DBGrid1DblClick
    connectHandler(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { B_OKClick(); });
}

void SingleLookupForm::refreshGrid() {
    DBGrid1->refresh();
    fitColumnsToRoom(DBGrid1);
}

void SingleLookupForm::gridResized() {
    fitColumnsToRoom(DBGrid1);
}

void SingleLookupForm::focusOnShow() {
    LookupForm::focusOnShow();
    // After the base focus handling, the current row is scrolled to the middle of the view so a
    // preselected row is visible.
    if (DBGrid1->currentIndex().isValid())
        DBGrid1->scrollTo(DBGrid1->currentIndex(), QAbstractItemView::PositionAtCenter);
}

void SingleLookupForm::DBGrid1TitleClick(const QString& fieldName) {
    // A title with no field name leaves the order unchanged.
    if (fieldName.isEmpty())
        return;
    lookup::Hourglass hourglass;
    Query.setSql(orderByStatement(Query.sql(), fieldName));
    openQuery();
}

db::Value SingleLookupForm::openLookup(const QStringList& lines, int ResultField, int DefaultField,
                                       int DefaultOperator, pgStyle Style, bool hideRowid,
                                       const db::Value& current) {
    // The query never outlives a use, whatever happens.
    const auto closer = qScopeGuard([this] {
        // Runs on a normal return and when an error propagates; refreshing afterwards leaves the
        // grid showing the closed query, not stale rows.
        Query.close();
        refreshGrid();
    });

    Query.close();
    Query.setSql(lines);
    openQuery();
    // ResultField, DefaultField and DefaultOperator are 1-based; subtracting 1 gives the query
    // column and combo indexes.
    const int currentRow = rowWithValue(Query, ResultField - 1, current);
    if (currentRow >= 0)
        DBGrid1->queryModel()->setCurrentRow(currentRow);

    if (Style == pgWordSearch) {
        B_Localiza->setVisible(toolBarSearch_);
        Panel1->setVisible(true);
        Pesquisar1->setEnabled(true);
        ComboBox1->clear();
        int rowid = -1;
        for (int i = 0; i < Query.fieldCount(); ++i) {
            ComboBox1->addItem(Query.fieldName(i));
            if (hideRowid && Query.fieldName(i).toUpper() == QLatin1String("ROWID"))
                rowid = i;
        }
        // The index is set before the ROWID entry is removed, so DefaultField counts positions in
        // the query's full field list, ROWID included.
        ComboBox1->setCurrentIndex(DefaultField - 1);
        if (rowid >= 0)
            ComboBox1->removeItem(rowid);  // the selection stays on its column
        ComboBox2->setCurrentIndex(DefaultOperator - 1);
        Tag = 1;
    } else {
        B_Localiza->setVisible(false);
        Panel1->setVisible(false);
        Pesquisar1->setEnabled(false);
        Tag = 0;
    }

    // A null value comes back on cancel, on a closed query or when there are no rows.
    if (showModal() != QDialog::Accepted || !Query.active() || Query.isEmpty())
        return db::Value();
    return Query.field(ResultField - 1);
}

}  // namespace norva
