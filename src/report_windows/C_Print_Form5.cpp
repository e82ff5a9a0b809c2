/*
 * A print-options window for report screens. It builds a toolbar of preview, print, export, mail
 * and exit buttons. The first time it is shown it runs FormCreate once, freezes its size and
 * centers itself. Preview and print clicks pass through a guard that refuses a second click while
 * an action still runs. Export helpers write spreadsheets or PDFs from a query, a report or a
 * filled document: they confirm overwrites, keep a wait cursor during the write and report the
 * result, and spreadsheets can then be opened with an injected opener, the desktop default or a
 * LibreOffice executable.
 */
#include "report_windows/C_Print_Form5.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QPrintDialog>
#include <QProcess>
#include <QScopeGuard>
#include <QScreen>
#include <QShowEvent>
#include <QStandardPaths>
#include <QUrl>
#include <memory>

#include "forms/accessible_names.h"
#include "forms/dispatch.h"
#include "forms/key_preview.h"
#include "forms/toolbar_button.h"
#include "report_engine/render.h"
#include "report_engine/report.h"
#include "report_windows/U_Preview.h"
#include "report_windows/U_RelatorioExportar.h"
#include "services/modal_hook.h"
#include "spreadsheet/document_xlsx.h"
#include "spreadsheet/spreadsheet.h"

namespace norva {

namespace {

// Texts of the messages, translated when shown.
const char* const kSobrescrever =
    QT_TRANSLATE_NOOP("norva::TF_Print_Form5",
                      "O Arquivo informado já existe. \nDeseja sobrescrever o arquivo existente?");
// %1 receives arquivoMostrado of the written path, here and in kConcluidoArquivo.
const char* const kExportadoArquivo =
    QT_TRANSLATE_NOOP("norva::TF_Print_Form5", "Relatório exportado com sucesso:\n%1");
const char* const kConcluidoArquivo = QT_TRANSLATE_NOOP(
    "norva::TF_Print_Form5", "Exportação concluída: %1\nDeseja visualizar a planilha?");
const char* const kErroGerar = QT_TRANSLATE_NOOP(
    "norva::TF_Print_Form5",
    "Erro ao Gerar Arquivo! Por favor verifique se esta instalado o programa: Office ou "
    "OpenOffice.");
const char* const kSemPlanilha = QT_TRANSLATE_NOOP(
    "norva::TF_Print_Form5",
    "Não foi possível iniciar o Microsoft Excel ou o OpenOffice.\nVerifique se algum destes "
    "softwares estão instalado!");

// The file a message names, as the user's system writes paths.
QString arquivoMostrado(const QString& path) {
    // A relative name is resolved against the process's current directory before separators are
    // converted, so on Windows "out/r.pdf" is shown as a full path with backslashes.
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

// The window's wait cursor for the length of a database walk, restored also on failure.
class WaitCursor {
  public:
    // Records whether the window had a cursor of its own (WA_SetCursor) so the destructor can
    // either restore that cursor or unset it and go back to the parent's.
    explicit WaitCursor(QWidget* window)
        : window_(window),
          hadCursor_(window->testAttribute(Qt::WA_SetCursor)),
          previous_(window->cursor()) {
        window->setCursor(Qt::WaitCursor);
    }
    ~WaitCursor() {
        // window_ is a QPointer, so a window destroyed during the walk leaves nothing to restore.
        if (!window_) {
            return;
        }
        if (hadCursor_) {
            window_->setCursor(previous_);
        } else {
            window_->unsetCursor();
        }
    }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

  private:
    QPointer<QWidget> window_;
    bool hadCursor_;
    QCursor previous_;
};

// A file, not a folder, already at `path`.
bool fileExists(const QString& path) {
    // A directory at the path counts as absent, so no overwrite question is asked for it.
    const QFileInfo info(path);
    return info.exists() && !info.isDir();
}

}  // namespace

// Only the exit button is wired here; preview and print get their handlers in FormCreate, which
// runs on the first show.
TF_Print_Form5::TF_Print_Form5(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("F_Print_Form5"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    resize(481, 199);  // a report window sizes itself; the first show fixes the size
    setFont(windowFont());

    const ToolBarStrip strip = buildToolBarStrip(this);
    Panel_ToolBar = strip.Panel_ToolBar;
    Panel_TopToolBar = strip.Panel_TopToolBar;
    ToolBar1 = strip.ToolBar1;
    Bevel_Panel = strip.Bevel_Panel;
    const QSize button(65, 26);
    B_Visualiza = ToolBar1->addButton(QStringLiteral("B_Visualiza"), QString(), QString(),
                                      Glyph::Preview, button);
    B_Imprime = ToolBar1->addButton(QStringLiteral("B_Imprime"), QString(), QString(), Glyph::Print,
                                    button);
    B_Exportar = ToolBar1->addButton(QStringLiteral("B_Exportar"), QString(), QString(),
                                     Glyph::Export, button);
    B_Envia =
        ToolBar1->addButton(QStringLiteral("B_Envia"), QString(), QString(), Glyph::Mail, button);
    ToolButton1 = ToolBar1->addDivider(QStringLiteral("ToolButton1"));
    B_Sair =
        ToolBar1->addButton(QStringLiteral("B_Sair"), QString(), QString(), Glyph::Exit, button);
    // The qualified call makes explicit that this class's version runs; derived overrides are not
    // reached during construction anyway.
    TF_Print_Form5::retranslateUi();
    // Hidden after their texts are set, so retranslateUi can still update them.
    B_Exportar->hide();
    B_Envia->hide();
    connectHandler(B_Sair, &QToolButton::clicked, this, [this](bool) { B_SairClick(B_Sair); });

    // Keys reach FormKeyPress before the focused control.
    new KeyPreview(this, [this](QObject* sender, QChar& key) { FormKeyPress(sender, key); });
}

TF_Print_Form5::~TF_Print_Form5() = default;

// Runs at construction and again on every LanguageChange.
void TF_Print_Form5::retranslateUi() {
    setWindowTitle(tr("Relatorio"));
    B_Visualiza->setText(tr("&Visualiza"));
    B_Visualiza->setToolTip(tr("Exibir o relatório em vídeo"));
    B_Imprime->setText(tr("&Imprime"));
    B_Imprime->setToolTip(tr("Imprimir o relatório"));
    B_Exportar->setText(tr("E&xportar"));
    B_Exportar->setToolTip(tr("Exportar"));
    B_Envia->setText(tr("&Envia"));
    B_Envia->setToolTip(tr("Enviar E-mail"));
    B_Sair->setText(tr("&Sair"));
    B_Sair->setToolTip(tr("Fechar a janela"));
    nameControls(this);
}

void TF_Print_Form5::changeEvent(QEvent* event) {
    // Texts are refreshed before the base class handles the same event.
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

void TF_Print_Form5::runFormCreate() {
    // created_ keeps FormCreate to a single run, however many times the window is shown.
    if (created_) {
        return;
    }
    created_ = true;
    dispatch(this, [this] { FormCreate(this); });
    // Queued events get through only once every FormCreate of the chain has built its part.
    QCoreApplication::processEvents();
}

void TF_Print_Form5::setVisible(bool visible) {
    // Only the hidden-to-visible transition counts, so FormCreate has run before the window first
    // appears.
    if (visible && !isVisible()) {
        runFormCreate();
        // placed_ fixes the size and position once; later shows keep whatever the user or code
        // set.
        if (!placed_) {
            placed_ = true;
            setFixedSize(size());
            if (!testAttribute(Qt::WA_Moved)) {
                QScreen* screen =
                    this->screen() ? this->screen() : QGuiApplication::primaryScreen();
                if (screen) {
                    // Example: available geometry QRect(0,0,1920,1040) has center (959,519), and
                    // rect() of 481x199 has center (240,99), so the window moves to (719,420).
                    move(screen->availableGeometry().center() - rect().center());
                }
            }
        }
    }
    QDialog::setVisible(visible);
}

// Stores the preview and print actions and connects the buttons to the guarded executors;
// BotaoClicado starts cleared so the first click passes.
void TF_Print_Form5::FormCreate(QObject*) {
    // The report window's handlers move behind the guard; the buttons call only the guard.
    EventoVisualizaFilho = [this](QObject* sender) { B_VisualizaClick(sender); };
    EventoImprimeFilho = [this](QObject* sender) { B_ImprimeClick(sender); };
    connectHandler(B_Visualiza, &QToolButton::clicked, this,
                   [this](bool) { ExecutaVisualizaFilho(B_Visualiza); });
    connectHandler(B_Imprime, &QToolButton::clicked, this,
                   [this](bool) { ExecutaImprimeFilho(B_Imprime); });
    BotaoClicado = false;
}

// Does nothing in this class; showEvent calls it on each non-spontaneous show.
void TF_Print_Form5::FormShow(QObject*) {}

void TF_Print_Form5::FormKeyPress(QObject*, QChar& key) {
    enterKeyNavigation(this, key);
}

// Does nothing in this class, and neither does B_ImprimeClick below.
void TF_Print_Form5::B_VisualizaClick(QObject*) {}

void TF_Print_Form5::B_ImprimeClick(QObject*) {}

void TF_Print_Form5::B_SairClick(QObject*) {
    close();
}

// The print dialog is created once and reused, so its choices persist between calls.
void TF_Print_Form5::B_ConfiguraClick(QObject*) {
    services::execModal(*PrintDialog1());
}

QPrintDialog* TF_Print_Form5::PrintDialog1() {
    if (!printDialog_) {
        // Parented to this window, which owns and deletes it.
        printDialog_ = new QPrintDialog(this);
        printDialog_->setObjectName(QStringLiteral("PrintDialog1"));
        printDialog_->setOption(QAbstractPrintDialog::PrintPageRange, true);
    }
    return printDialog_;
}

// Behaves the same as the exit button.
void TF_Print_Form5::ToolButton6Click(QObject*) {
    close();
}

void TF_Print_Form5::ExecutaVisualizaFilho(QObject* Sender) {
    executaGuardado(EventoVisualizaFilho, Sender);
}

void TF_Print_Form5::ExecutaImprimeFilho(QObject* Sender) {
    executaGuardado(EventoImprimeFilho, Sender);
}

// Both preview and print go through here and share the single BotaoClicado flag, so neither can
// start while the other runs.
void TF_Print_Form5::executaGuardado(const NotifyEvent& handler, QObject* Sender) {
    // Focus leaves the current field first so that its exit handling commits the value.
    if (QWidget* active = focusWidget()) {
        active->clearFocus();
    }
    if (BotaoClicado) {
        throw EAbort();  // a click from a nested event loop while the action still runs
    }
    BotaoClicado = true;
    // The guard clears the flag even when the handler throws; the QPointer skips the reset if the
    // handler destroyed the window.
    const auto reset = qScopeGuard([self = QPointer<TF_Print_Form5>(this)] {
        if (self) {
            self->BotaoClicado = false;
        }
    });
    if (handler) {
        handler(Sender);
    }
}

void TF_Print_Form5::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, such as a restore after minimizing, and do
    // not rerun FormShow.
    if (!event->spontaneous()) {
        dispatch(this, [this] { FormShow(this); });
    }
}

void TF_Print_Form5::keyPressEvent(QKeyEvent* event) {
    // Unmodified Escape skips QDialog's reject, so it does not close the window; QWidget's handler
    // ignores the event, which then propagates to the parent. Escape with modifiers still reaches
    // QDialog.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        QWidget::keyPressEvent(event);  // ignored
        return;
    }
    QDialog::keyPressEvent(event);
}

// The opener returns whether it started a program; once set, it replaces both default openers in
// abrir_planilha.
void TF_Print_Form5::setSpreadsheetOpener(SpreadsheetOpener opener) {
    opener_ = std::move(opener);
}

QMessageBox::StandardButton TF_Print_Form5::ask(const Message& message) {
    return showMessage(message.icon, message.kind, message.text, message.buttons, this);
}

// Declining the overwrite, or closing the box, returns without writing. Exceptions from the writer
// reach the caller; the wait cursor is restored either way, and the success message is skipped.
void TF_Print_Form5::exportar_excel(db::Query& Q_Registro, const QString& caminho,
                                    int NumeroTotalColunas) {
    if (fileExists(caminho) && ask({QMessageBox::Warning, MessageKind::Warning, tr(kSobrescrever),
                                    QMessageBox::Yes | QMessageBox::No}) != QMessageBox::Yes) {
        return;
    }
    {
        WaitCursor wait(this);
        spreadsheet::writeQueryByText(Q_Registro, caminho, NumeroTotalColunas);
    }
    ask({QMessageBox::Information, MessageKind::Done,
         tr(kExportadoArquivo).arg(arquivoMostrado(caminho)), QMessageBox::Ok});
}

// The exportar_excel2 overloads ask nothing before writing; writeSpreadsheet catches
// std::exception and reports it.
void TF_Print_Form5::exportar_excel2(db::Query& Q_Registro, const QString& caminho) {
    writeSpreadsheet([&] { spreadsheet::writeQueryByFieldType(Q_Registro, caminho); }, caminho);
}

void TF_Print_Form5::exportar_excel2(db::Query& Q_Registro, const QString& caminho,
                                     const QString& planilha) {
    writeSpreadsheet([&] { spreadsheet::writeTableByFieldType(Q_Registro, caminho, planilha); },
                     caminho);
}

void TF_Print_Form5::exportar_excel2(const engine::Document& documento, const QString& caminho) {
    writeSpreadsheet([&] { spreadsheet::writeDocumentXlsx(documento, caminho); }, caminho);
}

void TF_Print_Form5::writeSpreadsheet(const std::function<void()>& write, const QString& caminho) {
    try {
        write();
        // The question about opening the file is asked only after a successful write; if no
        // program starts, abrir_planilha shows its own message.
        if (ask({QMessageBox::Question, MessageKind::Done,
                 tr(kConcluidoArquivo).arg(arquivoMostrado(caminho)),
                 QMessageBox::Yes | QMessageBox::No}) == QMessageBox::Yes) {
            abrir_planilha(caminho);
        }
    } catch (const std::exception& e) {
        // The wording is about a missing office suite; the line below says what really
        // failed (a full disk, a denied path).
        ask({QMessageBox::Information, MessageKind::Warning,
             tr(kErroGerar) + QLatin1Char('\n') + exceptionMessage(e), QMessageBox::Ok});
    }
}

// The preview window lives only for the Execute call and is deleted when this returns.
void TF_Print_Form5::Preview(QObject*, engine::Report& Report) {
    auto window = std::make_unique<TF_Preview>(this);
    window->Execute(Report);
}

void TF_Print_Form5::exportar_pdf(engine::Report& ppRelatorio, const QString& caminho) {
    writePdfFile(
        [&] {
            // The device is set before the fill so that callbacks reading device() see PdfFile; it
            // stays set on the report afterwards.
            ppRelatorio.setDevice(engine::Device::PdfFile);
            engine::writePdf(ppRelatorio.fill(), caminho);
        },
        caminho);
}

void TF_Print_Form5::exportar_pdf(const engine::Document& documento, const QString& caminho) {
    writePdfFile([&] { engine::writePdf(documento, caminho); }, caminho);
}

// Exceptions from the fill (EngineError, FillCancelled) or from writePdf reach the caller, and
// then no success message is shown.
void TF_Print_Form5::writePdfFile(const std::function<void()>& write, const QString& caminho) {
    if (fileExists(caminho) && ask({QMessageBox::Warning, MessageKind::Warning, tr(kSobrescrever),
                                    QMessageBox::Yes | QMessageBox::No}) != QMessageBox::Yes) {
        return;
    }
    {
        WaitCursor wait(this);
        write();
    }
    ask({QMessageBox::Information, MessageKind::Done,
         tr(kExportadoArquivo).arg(arquivoMostrado(caminho)), QMessageBox::Ok});
}

void TF_Print_Form5::exportar_relatorio(db::Query* Q_Registro, engine::Report* ppRelatorio,
                                        int NumeroTotalColunas) {
    // The dialog gets raw pointers, so the caller's query and report must outlive the modal run.
    auto dialog = std::make_unique<TF_RelatorioExportar>(this);
    dialog->Q_Registro = Q_Registro;
    dialog->ppRelatorio = ppRelatorio;
    dialog->NumeroTotalColunas = NumeroTotalColunas;
    services::execModal(*dialog);
}

void TF_Print_Form5::abrir_planilha(const QString& path) {
    // Without an opener, || tries the desktop default first and tries LibreOffice only when it
    // fails.
    const bool started =
        opener_ ? opener_(path) : abrir_planilha_padrao(path) || abrir_planilha_libreoffice(path);
    if (!started) {
        ask({QMessageBox::Warning, MessageKind::Warning, tr(kSemPlanilha), QMessageBox::Ok});
    }
}

bool TF_Print_Form5::abrir_planilha_padrao(const QString& path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

bool TF_Print_Form5::abrir_planilha_libreoffice(const QString& path) {
    // The first name found on the PATH decides: its start result is returned, so if "libreoffice"
    // is found but fails to start, "soffice" is not tried.
    for (const char* name : {"libreoffice", "soffice", "localc"}) {
        const QString program = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!program.isEmpty()) {
            return QProcess::startDetached(program, {QFileInfo(path).absoluteFilePath()});
        }
    }
    return false;
}

}  // namespace norva
