#pragma once

#include <QDialog>
#include <QHash>
#include <QStringList>

#include "db/query.h"
#include "forms/toolbar_button.h"
#include "lookup/search_model.h"

class QAction;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QMenu;
class QRadioButton;
class QTableView;
class QVBoxLayout;

namespace norva {

// What the lookup dialogs share: the tool bar with OK, Cancela and Localizar, the search
// panel (column, operator, text, case mode), the keys, the search with its one-row
// auto-accept, and the query the grid shows. Members add their grid and their Open.
class LookupForm : public QDialog {
    Q_OBJECT

  public:
    ~LookupForm() override;

    QWidget* Panel_ToolBar;
    ToolBar* ToolBar1;
    ToolBarButton* B_OK;
    ToolBarButton* B_Cancela;
    ToolBarButton* B_Localiza;
    QWidget* Panel1;
    QComboBox* ComboBox1;  // search column
    QComboBox* ComboBox2;  // operator
    QLineEdit* Word_Search;
    QGroupBox* RadioGroup;
    QRadioButton* RadioMaiuscula;
    QRadioButton* RadioMinuscula;
    QRadioButton* RadioIdentico;
    QMenu* PopupMenu1;
    QAction* OK1;
    QAction* Cancela1;
    QAction* Pesquisar1;  // F3
    QMenu* PopupMenu2;
    QAction* Localizar1;  // Enter in the search box

    db::Query Query;
    int Tag = 0;  // 1 = word search

    lookup::CaseMode caseMode() const;

    // Runs the search; failures propagate (the handlers route them to the exception handler).
    virtual void B_LocalizaClick();
    virtual void B_OKClick();
    virtual void B_CancelaClick();
    // Search, then the grid takes the focus.
    void Localizar1Click();
    // The search a dialog runs before the user acts: it never accepts a row by itself, or
    // a search text kept from the last use could pick that row again without the dialog
    // ever showing.
    void searchOnShow();

  protected:
    LookupForm(const QStringList& operators, QWidget* parent);

    // Puts the grid under the search panel; its keys join the dialog's.
    void setGrid(QWidget* grid);
    QWidget* grid() const { return grid_; }

    // Re-reads the query into the grid (after it was opened, closed or failed to open).
    virtual void refreshGrid() = 0;
    // Runs before the WHERE line goes in, and after it (before the query opens).
    virtual void beforeSearch() {}
    virtual void afterSearchStatement() {}
    virtual void focusOnShow();

    // Opens the query; the grid follows whether or not it succeeds.
    void openQuery();
    // Whether a search that finds exactly one row accepts it.
    void setAutoAccept(bool on) { autoAccept_ = on; }
    // Accepts now, or, before the window is shown, makes showModal() return OK without showing.
    void acceptNow();
    int showModal();
    void setCentred(bool on) { centred_ = on; }

    QVBoxLayout* body() const { return body_; }

    // The first row whose `column` holds `value` (numbers compared as numbers); -1 when none
    // or the value is null.
    static int rowWithValue(const db::Query& query, int column, const db::Value& value);
    // Sizes the visible columns to their content and gives the room left over to the last.
    static void fitColumnsToRoom(QTableView* view);
    // The grid's viewport changed size.
    virtual void gridResized() {}

    // Sets the dialog's texts in the active language; runs at construction and on each
    // language change. A member adds its own texts after calling this one.
    virtual void retranslateUi();
    void changeEvent(QEvent* event) override;

    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void installKeys(QWidget* widget);
    bool handleKey(QObject* watched, int key);
    void trigger(QAction* action);

    QVBoxLayout* body_;
    QWidget* grid_ = nullptr;
    QHash<QString, db::Type> fieldTypes_;  // of the last successful opening
    bool autoAccept_ = true;
    bool searchingOnShow_ = false;
    bool acceptedEarly_ = false;
    bool centred_ = false;
};

}  // namespace norva
