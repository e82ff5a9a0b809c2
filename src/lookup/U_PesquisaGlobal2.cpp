/*
 * Builds the earlier single-selection lookup on SingleLookupForm. It lays out its own search
 * button in the panel and wraps the caller's statement, leaving the search and selection to the
 * inherited openLookup.
 */
#include "lookup/U_PesquisaGlobal2.h"

#include <QComboBox>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>

#include "forms/accessible_names.h"
#include "forms/dispatch.h"

namespace norva {

TF_PesquisaGlobal2* F_PesquisaGlobal2 = nullptr;

TF_PesquisaGlobal2::TF_PesquisaGlobal2(QWidget* parent)
    : SingleLookupForm(lookup::operatorsContendoFirst(), parent) {
    setObjectName(QStringLiteral("F_PesquisaGlobal2"));
    QFont bold = ComboBox2->font();
    bold.setBold(true);
    ComboBox2->setFont(bold);
    // The search button lives in the panel here; the tool bar keeps OK and Cancela.
    toolBarSearch_ = false;
    B_Localiza->hide();
    B_Pesquisa = new QPushButton(Panel1);
    B_Pesquisa->setObjectName(QStringLiteral("B_Pesquisa"));
    Panel1->layout()->addWidget(B_Pesquisa);
    B_Pesquisa->installEventFilter(this);
    connectHandler(B_Pesquisa, &QPushButton::clicked, this, [this] { B_LocalizaClick(); });
    setAutoAccept(false);
    setCentred(true);
    resize(705, 440);
    TF_PesquisaGlobal2::retranslateUi();
}

void TF_PesquisaGlobal2::retranslateUi() {
    SingleLookupForm::retranslateUi();
    B_Pesquisa->setText(tr("&Pesquisar"));
    nameControls(this);
}

TF_PesquisaGlobal2::~TF_PesquisaGlobal2() {
    if (F_PesquisaGlobal2 == this)
        F_PesquisaGlobal2 = nullptr;
}

db::Value TF_PesquisaGlobal2::Open(const QString& SQL, int ResultField, int DefaultField,
                                   int DefaultOperator, pgStyle Style) {
    // The statement becomes derived table Q followed by the WHERE and ORDER BY anchor lines.
    // Unlike TF_PesquisaGlobal5::Open, no ORDER BY line follows the anchors, and the sixth
    // argument is false rather than true.
    const QStringList lines{QStringLiteral("SELECT * FROM ("), SQL, QStringLiteral(") Q"),
                            lookup::whereAnchor(), lookup::orderByAnchor()};
    return openLookup(lines, ResultField, DefaultField, DefaultOperator, Style, false);
}

void TF_PesquisaGlobal2::focusOnShow() {
    // Focus moves to the search box only when it can take it; otherwise focus is left unchanged.
    if (Word_Search->isVisibleTo(this) && Word_Search->isEnabled())
        Word_Search->setFocus();
}

}  // namespace norva
