#pragma once

#include <QDialog>
#include <memory>
#include <utility>

#include "forms/toolbar_button.h"

namespace norva {

// Root of the ordinary windows: the white tool-bar strip at the top, a fixed border, centred
// on the screen. Show it modally with exec() or modelessly with show(); closing it ends a
// modal display.
//
// The window's life events run through dispatch(), so a failing handler reaches the
// exception handler and never the event loop:
// - FormCreate once after construction: createForm() runs it, else the first show does;
// - FormShow on every show;
// - FormDestroy before the window is deleted through destroyForm() (FormPtr), release() or
//   deleteLater(). A plain delete cannot reach a descendant's handler: keep what a window
//   owns in members that free themselves.
class TF_Global_Form5 : public QDialog {
    Q_OBJECT

  public:
    explicit TF_Global_Form5(QWidget* parent = nullptr);
    ~TF_Global_Form5() override;

    QWidget* Panel_ToolBar;
    QWidget* Panel_TopToolBar;
    ToolBar* ToolBar1;
    QWidget* Bevel_Panel;
    QWidget* Panel_Separator_1;

    virtual void FormCreate(QObject* Sender);
    virtual void FormShow(QObject* Sender);
    virtual void FormDestroy(QObject* Sender);

    void runFormCreate();   // once
    void runFormDestroy();  // once
    // Deletes the window once control is back in the event loop, FormDestroy first.
    void release();

    void setVisible(bool visible) override;

  protected:
    enum class BorderStyle { Single, Sizeable };
    // A single border keeps the size the window has when it is first shown.
    void setBorderStyle(BorderStyle style);
    void setBorderIcons(bool minimize, bool maximize);
    // Queued events get through once the whole FormCreate chain has run, never while a
    // descendant is still building its controls.
    void setProcessEventsAfterCreate(bool on) { processEventsAfterCreate_ = on; }

    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // Esc does not close the window by itself (unlike a plain dialog); Esc belongs to the
    // window's menu shortcuts.
    void keyPressEvent(QKeyEvent* event) override;

  private:
    BorderStyle borderStyle_ = BorderStyle::Single;
    bool created_ = false;
    bool processEventsAfterCreate_ = false;
    bool destroyed_ = false;
    bool centred_ = false;
};

// Deletes a window of the chain after its FormDestroy.
void destroyForm(TF_Global_Form5* form) noexcept;

struct FormDeleter {
    void operator()(TF_Global_Form5* form) const noexcept { destroyForm(form); }
};
template <class Form>
using FormPtr = std::unique_ptr<Form, FormDeleter>;

// Creates a window of the chain and runs its FormCreate, as creating a form does. For a
// window that a parent owns, construct it with the parent and call runFormCreate().
template <class Form, class... Args>
FormPtr<Form> createForm(Args&&... args) {
    FormPtr<Form> form(new Form(std::forward<Args>(args)...));
    form->runFormCreate();
    return form;
}

}  // namespace norva
