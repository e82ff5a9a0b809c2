/*
 * Builds the multi-selection lookup. The caller's statement is wrapped so that every row gains a
 * leading SEL column of 0, and each grid position is bound to the field of the same index. After
 * the modal run, the ResultField values of the ticked rows are gathered in display order. A scope
 * guard closes the query and refreshes the grid on every exit, whether the method returns or
 * raises.
 */
#include "lookup/U_PesquisaMultiplaSelecao.h"

#include <QAction>
#include <QComboBox>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace norva {

TF_PesquisaMultiplaSelecao::TF_PesquisaMultiplaSelecao(QWidget* parent)
    : MultiLookupForm(lookup::operatorsIniciadoFirst(), kPositions, parent) {
    setObjectName(QStringLiteral("F_PesquisaMultiplaSelecao"));
    Panel2 = selectionButtons();
    Panel2->setObjectName(QStringLiteral("Panel2"));
    body()->insertWidget(0, Panel2);
    resize(516, 368);
}

TF_PesquisaMultiplaSelecao::~TF_PesquisaMultiplaSelecao() = default;

std::unique_ptr<QStringList> TF_PesquisaMultiplaSelecao::Open(const QString& SQL, int ResultField,
                                                              int DefaultField, int DefaultOperator,
                                                              const QString& OrderField) {
    // Runs on every exit, normal or by exception, so Open always leaves the query closed and the
    // grid empty.
    const auto closer = qScopeGuard([this] {
        Query.close();
        refreshGrid();
    });

    QStringList lines{QStringLiteral("SELECT 0 SEL, V.* FROM ("),
                      QStringLiteral("SELECT * FROM ("),
                      SQL,
                      QStringLiteral(") Q) V"),
                      lookup::whereAnchor(),
                      lookup::orderByAnchor()};
    if (!OrderField.isEmpty())
        lines.append(QStringLiteral("ORDER BY V.") + lookup::quotedName(OrderField.trimmed()));
    Query.close();
    Query.setSql(lines);
    openQuery();

    const int fields = Query.fieldCount();
    // Compares the caller's column count (fields minus SEL) with the nine positions that follow
    // the check position.
    requireWidth(fields - 1, kPositions - 1);
    B_Localiza->setVisible(true);
    Panel1->setVisible(true);
    Pesquisar1->setEnabled(true);
    ComboBox1->clear();
    lookup::CheckGridModel* model = cxGrid1->gridModel();
    model->unbindAll();
    for (int i = 0; i < fields; ++i) {
        ComboBox1->addItem(Query.fieldName(i));
        model->bind(i, i);
    }
    for (int pos = 0; pos < kPositions; ++pos)
        cxGrid1->setColumnHidden(pos, pos >= fields);
    model->setCaption(0, QString());
    cxGrid1->refresh();
    cxGrid1->fitColumns();

    // The list still starts with SEL here, so DefaultField counts the caller's columns.
    ComboBox1->setCurrentIndex(DefaultField);
    // With DefaultField 2, index 2 is the caller's second column. Removing SEL keeps that item
    // current, now at index 1.
    ComboBox1->removeItem(0);
    ComboBox2->setCurrentIndex(DefaultOperator - 1);
    Tag = 1;

    if (showModal() != QDialog::Accepted)
        return nullptr;

    auto list = std::make_unique<QStringList>();
    const lookup::CheckGridModel* m = cxGrid1->gridModel();
    const int rows = cxGrid1->displayRows();
    for (int i = 0; i < rows; ++i) {
        const int row = cxGrid1->sourceRow(i);
        // A lone displayed row is returned even when unticked. ResultField indexes positions,
        // which match field indexes, so 1 is the caller's first column, since 0 is SEL.
        if (rows == 1 || m->ticked(row))
            list->append(m->value(row, ResultField).toString());
    }
    return list;
}

}  // namespace norva
