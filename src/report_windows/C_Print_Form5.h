#pragma once

#include <QDialog>
#include <QMessageBox>
#include <QString>
#include <functional>

#include "forms/dispatch.h"

class QPrintDialog;

namespace norva {

class ToolBar;
class ToolBarButton;

namespace db {
class Query;
}
namespace engine {
class Report;
struct Document;
}  // namespace engine

// Base of every report-parameter window: the tool bar with Visualiza / Imprime / Sair, Enter
// moving between fields, a guard that keeps the two report actions from re-entering each
// other, and the spreadsheet exports a report window may call.
//
// A report window overrides B_VisualizaClick and/or B_ImprimeClick (binding both buttons to
// one handler is done by overriding B_ImprimeClick to call B_VisualizaClick). FormCreate,
// which runs once after construction (runFormCreate(), else the first show), puts the guard
// in front of them; from then on the clicks reach them only through it.
class TF_Print_Form5 : public QDialog {
    Q_OBJECT

  public:
    using NotifyEvent = std::function<void(QObject* sender)>;

    // A question or message the window puts to the user.
    struct Message {
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        MessageKind kind = MessageKind::Warning;  // gives the title
        QString text;
        QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    };
    // Opens a spreadsheet file for viewing; false when no application could be started.
    using SpreadsheetOpener = std::function<bool(const QString& path)>;

    explicit TF_Print_Form5(QWidget* parent = nullptr);
    ~TF_Print_Form5() override;

    QWidget* Panel_ToolBar;
    QWidget* Panel_TopToolBar;
    ToolBar* ToolBar1;
    QWidget* Bevel_Panel;
    ToolBarButton* B_Visualiza;
    ToolBarButton* B_Imprime;
    ToolBarButton* B_Exportar;  // hidden
    ToolBarButton* B_Envia;     // hidden
    QWidget* ToolButton1;       // divider
    ToolBarButton* B_Sair;

    // Offered to report windows; the base never reads them.
    db::Query* MainTable = nullptr;
    int QuantidadeColunas = 0;
    int forma_exportar = 0;
    QString caminho;

    // Writes the rows of Q_Registro into a new workbook at `caminho`, typing each cell from
    // its text. Asks before replacing an existing file (and does nothing on No); reports
    // success. `NumeroTotalColunas` 0 exports every field. Failures propagate.
    void exportar_excel(db::Query& Q_Registro, const QString& caminho, int NumeroTotalColunas);
    // Writes every field and row of Q_Registro into the sheet "Relatório" of a workbook at
    // `caminho`, typed by field type, replacing any existing file; then offers to open it.
    // Any failure is reported to the user instead of propagating.
    void exportar_excel2(db::Query& Q_Registro, const QString& caminho);
    // The same into the one sheet `planilha` (headers and sheet named for the reader).
    void exportar_excel2(db::Query& Q_Registro, const QString& caminho, const QString& planilha);
    // The same for a filled report: its printed rows go to the sheet "Report".
    void exportar_excel2(const engine::Document& documento, const QString& caminho);

    // Shows the report in a preview window (modal); the window is released afterwards, also
    // when the preview fails, and the failure propagates.
    void Preview(QObject* Sender, engine::Report& Report);
    // Fills the report and writes it as a PDF at `caminho`. Asks before replacing an existing
    // file (and does nothing on No); reports success. The report's device stays "PDFFile".
    // A failure propagates, with any file already at `caminho` left as it was.
    void exportar_pdf(engine::Report& ppRelatorio, const QString& caminho);
    // The same for a report already filled (the preview's pages), without filling it again.
    void exportar_pdf(const engine::Document& documento, const QString& caminho);
    // Opens the export dialog with these values and waits for it to close.
    void exportar_relatorio(db::Query* Q_Registro, engine::Report* ppRelatorio,
                            int NumeroTotalColunas);

    // A guarded action is running.
    bool botaoClicado() const { return BotaoClicado; }

    // Replaces the search for a spreadsheet application (tests record the request).
    void setSpreadsheetOpener(SpreadsheetOpener opener);

    virtual void FormCreate(QObject* Sender);
    virtual void FormShow(QObject* Sender);
    // Every character key of the window arrives here before its control sees it; setting
    // `Key` to the null character swallows it.
    virtual void FormKeyPress(QObject* Sender, QChar& Key);
    virtual void B_VisualizaClick(QObject* Sender);
    virtual void B_ImprimeClick(QObject* Sender);
    virtual void B_SairClick(QObject* Sender);
    // Runs the print dialog (no tool-bar button is bound to it).
    void B_ConfiguraClick(QObject* Sender);
    void ToolButton6Click(QObject* Sender);

    // The print dialog with page numbers on, made on first use.
    QPrintDialog* PrintDialog1();

    void runFormCreate();  // once
    void setVisible(bool visible) override;

  protected:
    // The export dialog puts its own message to the user through the base it owns.
    friend class TF_RelatorioExportar;
    // A message box over the window, run through the modal hook.
    QMessageBox::StandardButton ask(const Message& message);

    // Sets every text of the window in the active language; runs at construction and on
    // each language change. A report window adds its own texts after calling this one.
    virtual void retranslateUi();
    void changeEvent(QEvent* event) override;

    void showEvent(QShowEvent* event) override;
    // Esc does not close a report window: it has no cancel button.
    void keyPressEvent(QKeyEvent* event) override;

    // Runs B_VisualizaClick behind the guard; a window's own preview buttons call it with
    // themselves as the sender.
    void ExecutaVisualizaFilho(QObject* Sender);

  private:
    void ExecutaImprimeFilho(QObject* Sender);
    void executaGuardado(const NotifyEvent& handler, QObject* Sender);
    void abrir_planilha(const QString& path);
    void writeSpreadsheet(const std::function<void()>& write, const QString& caminho);
    void writePdfFile(const std::function<void()>& write, const QString& caminho);
    static bool abrir_planilha_padrao(const QString& path);
    static bool abrir_planilha_libreoffice(const QString& path);

    bool BotaoClicado = false;
    bool created_ = false;
    bool placed_ = false;
    NotifyEvent EventoVisualizaFilho;
    NotifyEvent EventoImprimeFilho;
    SpreadsheetOpener opener_;
    QPrintDialog* printDialog_ = nullptr;
};

}  // namespace norva
