/*
 * Asks for a format (Excel or PDF) and a path, then writes the report to that file when the save
 * button, B_Localiza, is clicked. The writing is done by a TF_Print_Form5 this dialog owns. That
 * form is made in FormCreate, released in FormDestroy and also used to put the dialog's messages
 * to the user. The source is chosen in order: a filled document in documento, else ppRelatorio for
 * PDF or Q_Registro for a spreadsheet. nomeArquivo gives the typed name its extension before
 * anything is written.
 */
#include "report_windows/U_RelatorioExportar.h"

#include <QAction>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <stdexcept>

#include "forms/accessible_names.h"
#include "forms/dispatch.h"
#include "report_windows/C_Print_Form5.h"
#include "services/modal_hook.h"

namespace norva {

namespace {

// Position of "PDF" in the format list; position 0 is Excel.
constexpr int kFormatoPdf = 1;

// The file a format writes for the name in the box: a PDF name gets ".pdf" unless it already
// ends in it (in any case); a spreadsheet name gets ".xlsx" only when it has no extension.
QString nomeArquivo(const QString& typed, bool pdf) {
    // For PDF, "rel" and "rel.txt" become "rel.pdf" and "rel.txt.pdf", while "rel.PDF" stays. For
    // a spreadsheet, "dados" becomes "dados.xlsx" and "dados.csv" is kept as typed.
    if (pdf) {
        return typed.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)
                   ? typed
                   : typed + QStringLiteral(".pdf");
    }
    return QFileInfo(typed).suffix().isEmpty() ? typed + QStringLiteral(".xlsx") : typed;
}

}  // namespace

TF_RelatorioExportar::TF_RelatorioExportar(QWidget* parent) : TF_Consult_Form5(parent) {
    setObjectName(QStringLiteral("F_RelatorioExportar"));
    resize(489, 168);

    B_Localiza->setGlyph(Glyph::Save);
    b_detalhe->hide();
    b_imprime->hide();

    // Children are placed in window coordinates, below the tool-bar strip.
    const int top = contentsMargins().top();
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(16, top + 14, 120, 16);
    cxComboFormaExportar = new QComboBox(this);
    cxComboFormaExportar->setObjectName(QStringLiteral("cxComboFormaExportar"));
    // The format names are not translated; kFormatoPdf checks their positions.
    cxComboFormaExportar->addItems({QStringLiteral("Excel"), QStringLiteral("PDF")});
    cxComboFormaExportar->setGeometry(16, top + 30, 145, 22);
    Label1->setBuddy(cxComboFormaExportar);

    Label11 = new QLabel(this);
    Label11->setObjectName(QStringLiteral("Label11"));
    Label11->setGeometry(16, top + 62, 120, 16);
    caminho = new QLineEdit(this);
    caminho->setObjectName(QStringLiteral("caminho"));
    caminho->setGeometry(16, top + 78, 331, 22);
    Label11->setBuddy(caminho);
    b_arquivo = makeToolBarButton(QStringLiteral("b_arquivo"), QString(), QString(), Glyph::Folder,
                                  QSize(23, 22), this);
    b_arquivo->move(349, top + 78);
    connectHandler(b_arquivo, &QToolButton::clicked, this, [this] { b_arquivoClick(b_arquivo); });
    retranslateUi();
}

// The texts of the dialog, those of the tool bar it inherits included.
void TF_RelatorioExportar::retranslateUi() {
    setWindowTitle(tr("Exportar"));
    B_Sair->setText(tr("&Sair"));
    B_Sair->setToolTip(tr("Fechar a janela"));
    Sair1->setText(tr("&Sair"));
    B_Localiza->setText(tr("&Salvar"));
    B_Localiza->setToolTip(tr("Salvar"));
    Label1->setText(tr("Formato"));
    Label11->setText(tr("Caminho"));
    b_arquivo->setToolTip(tr("Escolher o arquivo"));
    nameControls(this);
}

void TF_RelatorioExportar::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    TF_Consult_Form5::changeEvent(event);
}

TF_RelatorioExportar::~TF_RelatorioExportar() = default;

void TF_RelatorioExportar::FormCreate(QObject* Sender) {
    TF_Consult_Form5::FormCreate(Sender);
    // The print form is owned here and parented to the dialog.
    printForm_ = std::make_unique<TF_Print_Form5>(this);
}

void TF_RelatorioExportar::FormShow(QObject* Sender) {
    TF_Consult_Form5::FormShow(Sender);
    // Each show starts at Excel; the path box keeps what it had.
    cxComboFormaExportar->setCurrentIndex(0);
}

void TF_RelatorioExportar::FormDestroy(QObject* Sender) {
    TF_Consult_Form5::FormDestroy(Sender);
    printForm_.reset();
}

// Returns the chosen path, or an empty string on cancel. The dialog adds the default suffix to a
// name without one.
QString TF_RelatorioExportar::SaveDialog1(bool pdf) {
    QFileDialog dialog(this);
    dialog.setObjectName(QStringLiteral("SaveDialog1"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(pdf ? QStringLiteral("pdf") : QStringLiteral("xlsx"));
    dialog.setNameFilter(pdf ? QStringLiteral("PDF (*.pdf)") : QStringLiteral("Excel (*.xlsx)"));
    if (services::execModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return QString();
    }
    return dialog.selectedFiles().constFirst();
}

void TF_RelatorioExportar::b_arquivoClick(QObject*) {
    // The filter follows the format chosen at the time of the click; an empty result from a cancel
    // leaves the box as it was.
    const QString chosen = SaveDialog1(cxComboFormaExportar->currentIndex() == kFormatoPdf);
    if (!chosen.isEmpty()) {
        caminho->setText(chosen);
    }
}

void TF_RelatorioExportar::B_LocalizaClick(QObject* Sender) {
    TF_Consult_Form5::B_LocalizaClick(Sender);
    // When FormCreate has not yet made the print form, runFormCreate is called before the form is
    // used.
    if (!printForm_) {
        runFormCreate();
    }
    // Only an empty box stops here; a path of spaces goes on to be written.
    if (caminho->text().isEmpty()) {
        printForm_->ask({QMessageBox::Information, MessageKind::Warning,
                         tr("Não foi informado o caminho para salvar o arquivo. Por favor, "
                            "verifique!"),
                         QMessageBox::Ok});
        caminho->setFocus(Qt::OtherFocusReason);
        return;
    }
    const bool pdf = cxComboFormaExportar->currentIndex() == kFormatoPdf;
    const QString path = nomeArquivo(caminho->text(), pdf);
    // A filled document wins over ppRelatorio and Q_Registro, whatever they hold.
    if (documento) {
        if (pdf)
            printForm_->exportar_pdf(*documento, path);
        else
            printForm_->exportar_excel2(*documento, path);
        return;
    }
    // Without a document, a missing source for the chosen format throws std::logic_error out of
    // the click handler.
    if (pdf) {
        if (!ppRelatorio) {
            throw std::logic_error("export dialog: no report to write as PDF");
        }
        printForm_->exportar_pdf(*ppRelatorio, path);
    } else {
        if (!Q_Registro) {
            throw std::logic_error("export dialog: no data set to write as a spreadsheet");
        }
        printForm_->exportar_excel2(*Q_Registro, path);
    }
}

}  // namespace norva
