/*
 * Sorts any data grid by a clicked column and implements the first-generation lookup, whose caller
 * writes Query with a :WordSearch parameter. The search box text becomes that parameter's pattern
 * according to the chosen mode, and the grid shows Query's rows and sorts them on a title click
 * through OrdenaGrid. Open returns one field of the accepted row and keeps all its fields for
 * GetResults, closing Query and refreshing the grid on every exit.
 */
#include "lookup/U_PesquisaGlobal.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QScopeGuard>

#include "forms/accessible_names.h"
#include "forms/db_grid.h"
#include "forms/dispatch.h"

namespace norva {

TF_PesquisaGlobal* F_PesquisaGlobal = nullptr;

void OrdenaGrid(TDBGrid* grid, const QString& fieldName) {
    db::Query* query = grid ? grid->query() : nullptr;
    if (!query)
        return;
    lookup::Hourglass hourglass;
    // The statement is flattened into one text with a newline after each line, so the positions
    // found below index the whole statement.
    const QStringList oldSql = query->sql();
    QString text;
    for (const QString& line : oldSql)
        text += line + QLatin1Char('\n');
    // Bound values are saved first and put back after setSql, for each name the new statement
    // still has.
    std::vector<std::pair<QString, db::Value>> params;
    for (const QString& name : query->paramNames())
        params.emplace_back(name, query->param(name));

    const QString lower = text.toLower();
    const qsizetype where = lower.indexOf(QLatin1String("where"));
    const qsizetype orderBy = lower.indexOf(QLatin1String("order by"));
    QString base = text;
    if (where >= 0)
        base = text.left(where);
    else if (orderBy >= 0)
        base = text.left(orderBy);
    QString condition;
    if (where >= 0) {
        // Adding 6 skips "where" and the character after it; without an ORDER BY the condition
        // runs to the end minus the final newline. Example: "select * from t\nwhere a = :x\n"
        // gives base "select * from t\n" and condition "a = :x".
        const qsizetype start = where + 6;
        const qsizetype end = orderBy >= 0 ? orderBy : text.size() - 1;
        condition = text.mid(start, qMax<qsizetype>(0, end - start));
    }

    const QString column = lookup::quotedName(fieldName);
    QString statement = base;
    if (!condition.trimmed().isEmpty())
        statement += QStringLiteral(" where ") + condition.trimmed();
    // Ascending is detected from the marker this function itself writes, so the first click on a
    // column sorts ascending, the next descending, and so on; a click on another column starts
    // again ascending.
    const bool ascending = text.contains(QStringLiteral(" order by ") + column +
                                         QStringLiteral(" ASC /* ORDER ASC */"));
    statement += QStringLiteral(" order by ") + column +
                 (ascending ? QStringLiteral(" DESC /* ORDER DESC */")
                            : QStringLiteral(" ASC /* ORDER ASC */"));

    const auto restoreParams = [&] {
        for (const auto& [name, value] : params)
            if (query->hasParam(name))
                query->setParam(name, value);
    };
    try {
        query->setSql(statement);
        restoreParams();
        query->close();
        query->open();
        grid->refresh();
    } catch (const std::exception&) {
        // On failure the previous statement and parameters come back, and the scope guard
        // refreshes the grid even when reopening the old statement raises too.
        grid->refresh();
        showMessage(QMessageBox::Critical, MessageKind::Warning,
                    TF_PesquisaGlobal::tr("Erro no filtro!"), QMessageBox::Ok, grid->window());
        query->setSql(oldSql);
        restoreParams();
        query->close();
        const auto follow = qScopeGuard([grid] { grid->refresh(); });
        query->open();
    }
}

TF_PesquisaGlobal::TF_PesquisaGlobal(QWidget* parent) : LookupForm(QStringList(), parent) {
    setObjectName(QStringLiteral("F_PesquisaGlobal"));
    // No column or operator lists here: the caller's statement says where the text goes.
    ComboBox1->hide();
    ComboBox2->hide();
    RadioGroup->hide();
    B_Localiza->hide();
    B_Pesquisa =
        ToolBar1->addButton(QStringLiteral("B_Pesquisa"), QString(), QString(), Glyph::Search);
    connectHandler(B_Pesquisa, &QToolButton::clicked, this, [this] { B_LocalizaClick(); });
    // Pesquisar2 is another name for the inherited Localizar1 action, renamed and relabelled here.
    Pesquisar2 = Localizar1;
    Pesquisar2->setObjectName(QStringLiteral("Pesquisar2"));

    Label1 = new QLabel(Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    auto* modes = new QWidget(Panel1);
    RadioConteudo = new QRadioButton(modes);
    RadioConteudo->setObjectName(QStringLiteral("RadioConteudo"));
    RadioConteudo->setChecked(true);
    RadioIniciado = new QRadioButton(modes);
    RadioIniciado->setObjectName(QStringLiteral("RadioIniciado"));
    RadioFinalizado = new QRadioButton(modes);
    RadioFinalizado->setObjectName(QStringLiteral("RadioFinalizado"));
    auto* row = new QHBoxLayout(modes);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(Label1);
    row->addWidget(RadioConteudo);
    row->addWidget(RadioIniciado);
    row->addWidget(RadioFinalizado);
    Panel1->layout()->addWidget(modes);
    for (QWidget* w : modes->findChildren<QWidget*>())
        w->installEventFilter(this);

    DBGrid1 = new TDBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setQuery(&Query);
    setGrid(DBGrid1);
    connectHandler(DBGrid1, &TDBGrid::titleClick, this,
                   [this](int, const QString& name) { DBGrid1TitleClick(name); });
    connectHandler(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { B_OKClick(); });

    setAutoAccept(false);
    setCentred(true);
    resize(426, 336);
    TF_PesquisaGlobal::retranslateUi();
}

void TF_PesquisaGlobal::retranslateUi() {
    LookupForm::retranslateUi();
    B_Pesquisa->setText(tr("&Pesquisar"));
    Pesquisar2->setText(tr("&Localizar"));
    Label1->setText(tr("Modo de Pesquisa:"));
    RadioConteudo->setText(tr("Conteúdo"));
    RadioIniciado->setText(tr("Iniciado por"));
    RadioFinalizado->setText(tr("Finalizado por"));
    nameControls(this);
}

// Clears the shared pointer only when it still refers to this instance.
TF_PesquisaGlobal::~TF_PesquisaGlobal() {
    if (F_PesquisaGlobal == this)
        F_PesquisaGlobal = nullptr;
}

void TF_PesquisaGlobal::refreshGrid() {
    DBGrid1->refresh();
}

void TF_PesquisaGlobal::B_LocalizaClick() {
    lookup::Hourglass hourglass;
    // The text is upper-cased and trimmed before the wildcards are added. Example: " abc" gives
    // "%ABC%" for Conteúdo, "ABC%" for Iniciado por and "%ABC" for Finalizado por; empty text
    // leaves only the wildcards.
    const QString value = Word_Search->text().toUpper().trimmed();
    QString pattern = QLatin1Char('%') + value + QLatin1Char('%');
    if (RadioIniciado->isChecked())
        pattern = value + QLatin1Char('%');
    else if (RadioFinalizado->isChecked())
        pattern = QLatin1Char('%') + value;
    Query.close();
    Query.setParam(QStringLiteral("WordSearch"), pattern);
    openQuery();
}

void TF_PesquisaGlobal::DBGrid1TitleClick(const QString& fieldName) {
    OrdenaGrid(DBGrid1, fieldName);
}

void TF_PesquisaGlobal::FormShow() {
    // Without WordSearch the search panel is hidden and the caller's statement opens as it stands.
    Pesquisar1->setEnabled(WordSearch);
    Word_Search->clear();
    Panel1->setVisible(WordSearch);
    Tag = WordSearch ? 1 : 0;
    if (WordSearch)
        B_LocalizaClick();  // binds the parameter from the empty text and opens
    else
        openQuery();
}

void TF_PesquisaGlobal::focusOnShow() {
    if (WordSearch)
        Word_Search->setFocus();
    else
        DBGrid1->setFocus();
}

db::Value TF_PesquisaGlobal::Open() {
    // The guard closes Query and refreshes the grid however Open leaves, including on a cancel or
    // an exception.
    const auto closer = qScopeGuard([this] {
        Query.close();
        refreshGrid();
    });
    Query.close();
    FormShow();
    if (showModal() != QDialog::Accepted)
        return db::Value();
    // Every column of the accepted current row is kept; ResultField is 1-based, so 1 returns field
    // 0.
    Results.clear();
    for (int i = 0; i < Query.fieldCount(); ++i)
        Results.push_back(Query.field(i));
    return Query.field(ResultField - 1);
}

db::Value TF_PesquisaGlobal::GetResults(int index) const {
    // Like ResultField, the index is 1-based: 0, negatives and indexes past the kept row give a
    // null value, as does any index before the first accepted Open.
    if (index < 1 || index > int(Results.size()))
        return db::Value();
    return Results[size_t(index - 1)];
}

}  // namespace norva
