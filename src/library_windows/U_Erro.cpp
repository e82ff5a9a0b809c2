#include "library_windows/U_Erro.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <exception>

#include "db/query.h"
#include "forms/accessible_names.h"
#include "forms/dispatch.h"
#include "library_windows/U_ProcessarContabilizacaoInconsistencia.h"
#include "services/modal_hook.h"
#include "shared/dialect_sql.h"

namespace norva {

TF_Erro* F_Erro = nullptr;

namespace {

const QSize kClientSize(479, 208);
const QColor kNavy(0, 0, 128);

qreal pixelRatio() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->devicePixelRatio() : 1.0;
}

// The window has no border of its own, so the artwork draws the frame and a soft blue side
// panel; the area of the icon, the memo and the button stays almost white.
QPixmap backgroundArt(QSize size) {
    const qreal ratio = pixelRatio();
    QPixmap pixmap(size * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);

    QLinearGradient wash(0, 0, 0, size.height());
    wash.setColorAt(0.0, QColor(0xEE, 0xF3, 0xFB));
    wash.setColorAt(0.45, Qt::white);
    p.fillRect(QRect(QPoint(0, 0), size), wash);

    const QRect panel(0, 0, 140, size.height());
    QLinearGradient side(panel.topLeft(), panel.bottomRight());
    side.setColorAt(0.0, QColor(0x2A, 0x4B, 0x8D));
    side.setColorAt(1.0, QColor(0x9D, 0xB7, 0xE0));
    p.fillRect(panel, side);
    QLinearGradient fade(panel.right() - 24, 0, panel.right() + 1, 0);
    fade.setColorAt(0.0, QColor(255, 255, 255, 0));
    fade.setColorAt(1.0, QColor(255, 255, 255, 150));
    p.fillRect(QRect(panel.right() - 24, 0, 25, size.height()), fade);

    p.setPen(QPen(QColor(0xC5, 0xD3, 0xEA), 1));
    p.drawLine(QPointF(159.5, 164.5), QPointF(463.5, 164.5));
    p.setPen(QPen(QColor(0x2A, 0x4B, 0x8D), 1));
    p.drawRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1));
    return pixmap;
}

QPixmap iconArt(const QStyle* style, QSize size) {
    const QIcon icon = style->standardIcon(QStyle::SP_MessageBoxWarning);
    const int side = qMin(size.width(), size.height()) - 8;
    return icon.pixmap(QSize(side, side), pixelRatio());
}

// The memo stores lines; the clipboard and the platform's text format end each with CR LF.
QString withCrLf(QString text) {
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

// Any of CR LF, LF or a lone CR starts a new memo line.
QString asMemoText(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

}  // namespace

TF_Erro::TF_Erro(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("F_Erro"));
    setFixedSize(kClientSize);
    QPalette windowPalette = palette();
    windowPalette.setColor(QPalette::Window, Qt::white);
    setPalette(windowPalette);
    setAutoFillBackground(true);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(QRect(QPoint(0, 0), kClientSize));
    Image1->setPixmap(backgroundArt(kClientSize));

    Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(164, 14, 53, 57);
    Image2->setAlignment(Qt::AlignCenter);
    Image2->setPixmap(iconArt(style(), Image2->size()));

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(159, 71, 305, 90);
    Memo1->setReadOnly(true);
    Memo1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    Memo1->setFrameShape(QFrame::NoFrame);
    // Lines wrap at the memo's width; only a long wording needs to scroll.
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QPalette memoPalette = Memo1->palette();
    memoPalette.setColor(QPalette::Base, Qt::white);
    memoPalette.setColor(QPalette::Text, kNavy);
    Memo1->setPalette(memoPalette);
    Memo1->setContextMenuPolicy(Qt::CustomContextMenu);

    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setGeometry(270, 169, 100, 25);
    SpeedButton1->setAutoRaise(true);
    SpeedButton1->setFocusPolicy(Qt::NoFocus);
    SpeedButton1->setCursor(Qt::PointingHandCursor);
    QFont bold = SpeedButton1->font();
    bold.setBold(true);
    SpeedButton1->setFont(bold);
    QPalette buttonPalette = SpeedButton1->palette();
    buttonPalette.setColor(QPalette::ButtonText, kNavy);
    SpeedButton1->setPalette(buttonPalette);
    connectHandler(SpeedButton1, &QToolButton::clicked, this,
                   [this](bool) { SpeedButton1Click(); });

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Copiarinformaestcnicas1 = PopupMenu1->addAction(QString());
    Copiarinformaestcnicas1->setObjectName(QStringLiteral("Copiarinformaestcnicas1"));
    Fechar1 = PopupMenu1->addAction(QString());
    Fechar1->setObjectName(QStringLiteral("Fechar1"));
    // Return and the keypad's Enter are the same key to the user; the menu shows "Enter".
    Fechar1->setShortcuts({QKeySequence(Qt::Key_Enter), QKeySequence(Qt::Key_Return)});
    // The menu's shortcuts act while the memo, the window's only focusable control, has focus.
    for (QAction* action : {Copiarinformaestcnicas1, Fechar1}) {
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        Memo1->addAction(action);
    }
    connectHandler(Copiarinformaestcnicas1, &QAction::triggered, this,
                   [this](bool) { Copiarinformaestcnicas1Click(); });
    connectHandler(Fechar1, &QAction::triggered, this, [this](bool) { SpeedButton1Click(); });
    connect(Memo1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { PopupMenu1->popup(Memo1->viewport()->mapToGlobal(pos)); });
    retranslateUi();

    setFocusProxy(Memo1);
}

void TF_Erro::retranslateUi() {
    setWindowTitle(tr("Mensagem"));
    SpeedButton1->setText(tr("&OK"));
    Copiarinformaestcnicas1->setText(tr("Copiar informações técnicas"));
    Fechar1->setText(tr("Fechar"));
    Memo1->setAccessibleName(tr("Mensagem"));
    nameControls(this);
}

void TF_Erro::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

TF_Erro::~TF_Erro() {
    if (F_Erro == this)
        F_Erro = nullptr;
}

void TF_Erro::Translate(QObject* Sender, const std::exception& E) {
    if (exceptionMessage(E).contains(QLatin1String("CTB_ONLINE"), Qt::CaseSensitive))
        TranslateContabil(Sender, E);
    else
        MostraMensagem(exceptionMessage(E));
}

// The exception's own text is never shown here: the database records what the posting
// rejected, the user sees the list, and the records are reset whatever happened meanwhile.
void TF_Erro::TranslateContabil(QObject* Sender, const std::exception& E) {
    Q_UNUSED(Sender);
    Q_UNUSED(E);
    {
        db::Query grava(shared::dataBaseAlias());
        grava.setSql(shared::sqlFor(plantdb::Stmt::GravaInconsistencia));
        grava.execSQL();
    }
    std::exception_ptr failure;
    TF_ProcessarContabilizacaoInconsistencia* form = nullptr;
    try {
        form = new TF_ProcessarContabilizacaoInconsistencia();
        form->runFormCreate();
        form->Q_Inconsistencia.close();
        form->Q_Inconsistencia.open();
        form->refreshGrid();
        if (!form->Q_Inconsistencia.isEmpty())
            services::execModal(*form);
    } catch (...) {
        failure = std::current_exception();
    }
    if (form)
        form->release();
    {
        db::Query zera(shared::dataBaseAlias());
        zera.setSql(shared::sqlFor(plantdb::Stmt::ZeraInconsistencia));
        zera.execSQL();
    }
    if (failure)
        std::rethrow_exception(failure);
}

void TF_Erro::MostraMensagem(const QString& mensagem) {
    sMensagemTecnica = mensagem;
    // The database is often what failed: a failure to read the wording must not hide the
    // error the user is to see, so the raw message stands in for a missing wording.
    QString wording;
    try {
        db::Query query(shared::dataBaseAlias());
        query.setSql(shared::sqlFor(plantdb::Stmt::MensagemErro));
        query.setParam(QStringLiteral("1"), db::Value(mensagem));
        query.open();
        wording = query.fieldByName(QStringLiteral("mensagem")).toString();
    } catch (...) {
        wording.clear();
    }
    Memo1->setPlainText(asMemoText(wording.isEmpty() ? mensagem : wording));
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    Memo1->setFocus();
    services::execModal(*this);
}

void TF_Erro::SpeedButton1Click() {
    done(QDialog::Accepted);
}

void TF_Erro::Copiarinformaestcnicas1Click() {
    const QString crLf = QStringLiteral("\r\n");
    QGuiApplication::clipboard()->setText(QStringLiteral("****** Mensagem Exibida ******") + crLf +
                                          withCrLf(Memo1->toPlainText()) + crLf + crLf +
                                          QStringLiteral("****** Mensagem Técnica ******") + crLf +
                                          sMensagemTecnica + crLf);
}

void TF_Erro::keyPressEvent(QKeyEvent* event) {
    // Only OK and Enter dismiss the message: a stray Esc from the window that failed must not
    // close it unread.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace norva
