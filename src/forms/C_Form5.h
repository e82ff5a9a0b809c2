#pragma once

#include <QChar>

#include "forms/C_Global_Form5.h"

class QAction;
class QMenu;

namespace norva {

// An ordinary window: the exit button, Esc running whatever the exit button runs, and Enter
// moving between the controls. The window sees every character key before its controls
// (FormKeyPress).
//
// Descendants extend a handler by overriding it and calling this class's one first. To give
// B_Sair another action, override B_SairClick or re-connect B_Sair's clicked signal; Esc
// follows either.
class TF_Single_Form5 : public TF_Global_Form5 {
    Q_OBJECT

  public:
    explicit TF_Single_Form5(QWidget* parent = nullptr);
    ~TF_Single_Form5() override;

    ToolBarButton* B_Sair;
    QMenu* PopupMenu3;
    QAction* Sair1;

    // Closes the window (a modal display ends).
    virtual void B_SairClick(QObject* Sender);
    // Clicks B_Sair, whatever its click runs.
    virtual void Sair1Click(QObject* Sender);
    // Lets the event loop process the pending events once.
    void FormCreate(QObject* Sender) override;
    void FormShow(QObject* Sender) override;
    // Enter-key navigation (see enterKeyNavigation); `Key` set to null swallows the key.
    virtual void FormKeyPress(QObject* Sender, QChar& Key);
    void FormDestroy(QObject* Sender) override;
};

}  // namespace norva
