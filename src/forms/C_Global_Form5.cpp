/*
 * Runs the base window's life cycle. FormCreate runs once, from createForm or the first show.
 * FormShow runs after each show the program requests, and FormDestroy runs once, on a deferred
 * delete or through destroyForm. Every handler runs inside dispatch. The first show also fixes a
 * single-border window's size and centres the window on its screen.
 */
#include "forms/C_Global_Form5.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

#include "forms/dispatch.h"

namespace norva {

TF_Global_Form5::TF_Global_Form5(QWidget* parent) : QDialog(parent) {
    setBorderIcons(true, true);
    setWindowTitle(QStringLiteral("<Inserir um Título>"));
    setFont(windowFont());
    resize(398, 210);

    const ToolBarStrip strip = buildToolBarStrip(this, QSize(70, 26));
    Panel_ToolBar = strip.Panel_ToolBar;
    Panel_TopToolBar = strip.Panel_TopToolBar;
    ToolBar1 = strip.ToolBar1;
    Bevel_Panel = strip.Bevel_Panel;
    Panel_Separator_1 = strip.Panel_Separator_1;
}

TF_Global_Form5::~TF_Global_Form5() = default;

void TF_Global_Form5::FormCreate(QObject*) {}

void TF_Global_Form5::FormShow(QObject*) {}

void TF_Global_Form5::FormDestroy(QObject*) {}

void TF_Global_Form5::runFormCreate() {
    if (created_)
        return;
    // Set before dispatch, so a FormCreate that shows the window does not run FormCreate again.
    created_ = true;
    dispatch(this, [this] { FormCreate(this); });
    if (processEventsAfterCreate_)
        QCoreApplication::processEvents();
}

void TF_Global_Form5::runFormDestroy() {
    if (destroyed_)
        return;
    destroyed_ = true;
    dispatch(this, [this] { FormDestroy(this); });
}

void TF_Global_Form5::release() {
    deleteLater();
}

void TF_Global_Form5::setVisible(bool visible) {
    if (visible && !isVisible()) {
        runFormCreate();
        // Fixes the size the window has at this moment, 398x210 unless a descendant resized it.
        if (borderStyle_ == BorderStyle::Single)
            setFixedSize(size());
        // Centres only on the first show, and never centres a window that was explicitly moved.
        if (!centred_ && !testAttribute(Qt::WA_Moved)) {
            QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
            if (screen)
                move(screen->availableGeometry().center() - rect().center());
        }
        centred_ = true;
    }
    QDialog::setVisible(visible);
}

void TF_Global_Form5::setBorderStyle(BorderStyle style) {
    borderStyle_ = style;
    if (style == BorderStyle::Sizeable) {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
}

void TF_Global_Form5::setBorderIcons(bool minimize, bool maximize) {
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (minimize)
        flags |= Qt::WindowMinimizeButtonHint;
    if (maximize)
        flags |= Qt::WindowMaximizeButtonHint;
    setWindowFlags(flags);
}

bool TF_Global_Form5::event(QEvent* event) {
    // deleteLater posts this event, so FormDestroy runs while the descendant's override is still
    // reachable.
    if (event->type() == QEvent::DeferredDelete)
        runFormDestroy();
    return QDialog::event(event);
}

void TF_Global_Form5::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, for example when a minimized window is
    // restored, so they skip FormShow.
    if (!event->spontaneous())
        dispatch(this, [this] { FormShow(this); });
}

void TF_Global_Form5::keyPressEvent(QKeyEvent* event) {
    dispatch(this, [&] {
        // Only an unmodified Esc bypasses QDialog; other keys keep its handling, such as Enter
        // pressing the default button.
        if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier)
            QWidget::keyPressEvent(event);
        else
            QDialog::keyPressEvent(event);
    });
}

void destroyForm(TF_Global_Form5* form) noexcept {
    if (!form)
        return;
    form->runFormDestroy();
    delete form;
}

}  // namespace norva
