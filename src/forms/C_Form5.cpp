/*
 * Builds an ordinary resizable window on TF_Global_Form5. A tool-bar exit button closes the
 * window, and an Esc action in a right-click menu fires that button's clicked signal. A key
 * preview passes each typed character to FormKeyPress for Enter navigation. FormCreate, FormShow
 * and FormDestroy only forward to the base class, so descendants extend them by overriding.
 */
#include "forms/C_Form5.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>

#include "forms/dispatch.h"
#include "forms/key_preview.h"

namespace norva {

TF_Single_Form5::TF_Single_Form5(QWidget* parent) : TF_Global_Form5(parent) {
    // Makes runFormCreate process pending events once, after the whole FormCreate chain has run.
    setProcessEventsAfterCreate(true);
    // Sizeable clears the size limits and keeps setVisible from fixing the size at the first show.
    setBorderStyle(BorderStyle::Sizeable);
    // Replaces every flag the base class set: minimize button on, maximize button off.
    setBorderIcons(true, false);
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    palette.setColor(QPalette::Text, Qt::black);
    setPalette(palette);

    B_Sair = ToolBar1->addButton(QStringLiteral("B_Sair"), QStringLiteral("&Sair"),
                                 QStringLiteral("Fechar a tela"), Glyph::Exit, QSize(65, 26));
    // The click goes through the virtual B_SairClick, so an override in a descendant runs.
    connectHandler(B_Sair, &QToolButton::clicked, this, [this] { B_SairClick(B_Sair); });

    PopupMenu3 = new QMenu(this);
    PopupMenu3->setObjectName(QStringLiteral("PopupMenu3"));
    Sair1 = PopupMenu3->addAction(QStringLiteral("&Sair"));
    Sair1->setObjectName(QStringLiteral("Sair1"));
    Sair1->setShortcut(QKeySequence(Qt::Key_Escape));
    addAction(Sair1);  // a menu's shortcuts act only through a widget of the window
    connectHandler(Sair1, &QAction::triggered, this, [this] { Sair1Click(Sair1); });
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { PopupMenu3->popup(mapToGlobal(pos)); });

    new KeyPreview(this, [this](QObject* sender, QChar& key) { FormKeyPress(sender, key); });
}

TF_Single_Form5::~TF_Single_Form5() = default;

void TF_Single_Form5::B_SairClick(QObject*) {
    close();
}

void TF_Single_Form5::Sair1Click(QObject*) {
    // Emitted rather than click(): the click reaches B_Sair's handler even while the button
    // is disabled, as it did for the speed button.
    emit B_Sair->clicked(false);
}

void TF_Single_Form5::FormCreate(QObject* Sender) {
    TF_Global_Form5::FormCreate(Sender);
}

void TF_Single_Form5::FormShow(QObject* Sender) {
    TF_Global_Form5::FormShow(Sender);
}

void TF_Single_Form5::FormKeyPress(QObject*, QChar& Key) {
    enterKeyNavigation(this, Key);
}

void TF_Single_Form5::FormDestroy(QObject* Sender) {
    TF_Global_Form5::FormDestroy(Sender);
}

}  // namespace norva
