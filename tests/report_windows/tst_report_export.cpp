/*
 * Drives the report export windows end to end and reads what they write back from disk:
 * TF_Print_Form5's PDF export, its modal preview, and the TF_RelatorioExportar dialog with its
 * format box, path box and save-file chooser. init builds a fresh temporary folder, a
 * ReportFixture made with 12 (its report fills three pages in these tests), a print window and a
 * Messages hook that acts as the user on every modal window. cleanup destroys them in the reverse
 * order. PDFs are checked through pdftotext, where the form feeds count pages, spreadsheets
 * through python3 with openpyxl, and message boxes by their recorded text and title.
 */
#include <QApplication>
#include <QComboBox>
#include <QDirIterator>
#include <QFileDialog>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "../support/dialog_hook.h"
#include "../support/readers.h"
#include "forms/C_Global_Form5.h"
#include "forms/toolbar_button.h"
#include "report_fixture.h"
#include "report_windows/C_Print_Form5.h"
#include "report_windows/U_Preview.h"
#include "report_windows/U_RelatorioExportar.h"

using norva::TF_Preview;
using norva::TF_Print_Form5;
using norva::TF_RelatorioExportar;

namespace {

// Returns an empty array when the file cannot be opened, so a missing file simply compares unequal
// to any expected content.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// pdftotext ends every page with a form feed, which the tests count as pages; "-" sends the text
// to standard output. If the tool cannot start, the result is empty and the later content checks
// fail.
QString pdfText(const QString& path) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    p.waitForFinished();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Acts as the user on every modal window: records the message boxes and answers questions
// with `answer`; any other window goes to `window`.
struct Messages {
    // Yes by default, so an overwrite question is accepted unless a test sets another answer.
    QMessageBox::StandardButton answer = QMessageBox::Yes;
    std::function<void(QDialog&)> window;
    // A box that has a Yes button is taken as a question and gets `answer`; any other box gets Ok.
    // The callback reaches back into this object, so a Messages stays where it was built for as
    // long as its hook lives.
    test_support::DialogHook hook{[this](QDialog& dialog) {
        if (auto* box = qobject_cast<QMessageBox*>(&dialog))
            test_support::DialogHook::press(
                dialog, box->button(QMessageBox::Yes) ? answer : QMessageBox::Ok);
        else if (window)
            window(dialog);
    }};
    // The texts of the message boxes, in the order they were shown.
    QStringList texts() const { return hook.messageTexts(); }
};

// Compared character for character, including the space before the line break.
const QString kOverwrite =
    QStringLiteral("O Arquivo informado já existe. \nDeseja sobrescrever o arquivo existente?");
// The success message, naming the file written.
QString done(const QString& path) {
    return QStringLiteral("Relatório exportado com sucesso:\n") + path;
}
const QString kNoPath =
    QStringLiteral("Não foi informado o caminho para salvar o arquivo. Por favor, verifique!");

}  // namespace

class TestReportExport : public QObject {
    Q_OBJECT

  private slots:
    // Each test starts with an empty folder and a report that has not been exported yet.
    void init();
    void cleanup();
    void pdfReadBack();
    void pdfOverwriteQuestion_data();
    void pdfOverwriteQuestion();
    void pdfFailureKeepsExistingFile_data();
    void pdfFailureKeepsExistingFile();
    void previewRunsModallyAndIsReleased();
    void previewFailureReleasesWindow();
    void dialogPaths_data();
    void dialogPaths();
    void dialogEmptyPathAndFileChoice();
    void exportarRelatorioOpensDialog();
    void exportFromPreview_data();
    void exportFromPreview();

  private:
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<ReportFixture> fixture_;
    std::unique_ptr<TF_Print_Form5> form_;
    std::unique_ptr<Messages> messages_;
};

void TestReportExport::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    fixture_ = std::make_unique<ReportFixture>(12);
    form_ = std::make_unique<TF_Print_Form5>();
    messages_ = std::make_unique<Messages>();
}

// Releases in the reverse order of init, so the hook stops answering windows before the print
// window and the report go away.
void TestReportExport::cleanup() {
    messages_.reset();
    form_.reset();
    fixture_.reset();
    dir_.reset();
}

// Twelve lines over three pages: the text must hold the heading, the first and last lines and both
// page footers. After the export the report's device stays PdfFile.
void TestReportExport::pdfReadBack() {
    const QString path = dir_->filePath(QStringLiteral("rel.pdf"));
    form_->exportar_pdf(fixture_->report(), path);
    QCOMPARE(messages_->texts(), QStringList{done(path)});
    QCOMPARE(messages_->hook.messages().first().title,
             QStringLiteral(".:: Processo Concluído ::."));
    QCOMPARE(fixture_->report().device(), norva::engine::Device::PdfFile);
    const QString text = pdfText(path);
    for (const char* expected :
         {"Relação", "Linha 1", "Linha 5", "Página 1 de 3", "Linha 12", "Página 3 de 3"}) {
        QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
    }
    // Three form feeds mean exactly three pages were written.
    QCOMPARE(text.count(QLatin1Char('\f')), 3);
}

void TestReportExport::pdfOverwriteQuestion_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("replaced");
    QTest::newRow("yes") << int(QMessageBox::Yes) << true;
    QTest::newRow("no") << int(QMessageBox::No) << false;
}

// A file holding "old" is there before the export. With Yes, the question is followed by the
// success message and the file now starts with "%PDF". With No, only the question is shown and
// "old" is left as it was.
void TestReportExport::pdfOverwriteQuestion() {
    QFETCH(int, answer);
    QFETCH(bool, replaced);
    const QString path = dir_->filePath(QStringLiteral("rel.pdf"));
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    messages_->answer = QMessageBox::StandardButton(answer);
    form_->exportar_pdf(fixture_->report(), path);
    QCOMPARE(messages_->texts(),
             replaced ? (QStringList{kOverwrite, done(path)}) : QStringList{kOverwrite});
    // The first box is always the overwrite warning, whatever the answer.
    QCOMPARE(messages_->hook.messages().first().title, QStringLiteral(".:: Advertência ::."));
    QCOMPARE(readAll(path).startsWith("%PDF"), replaced);
}

// A fill that fails and a path that cannot be written both propagate, show no success and
// leave an existing file as it was.
void TestReportExport::pdfFailureKeepsExistingFile_data() {
    QTest::addColumn<bool>("failingFill");
    QTest::newRow("fill fails") << true;
    QTest::newRow("path unwritable") << false;
}

// In the fill row, the handler on band "D" throws once page 2 is reached, after the overwrite
// question has been answered Yes and page 1 has been laid out. In the other row, the target path
// names a folder.
void TestReportExport::pdfFailureKeepsExistingFile() {
    QFETCH(bool, failingFill);
    QString path = dir_->filePath(QStringLiteral("rel.pdf"));
    if (failingFill) {
        fixture_->report().onBeforePrint(QStringLiteral("D"), [](norva::engine::Report& r) {
            if (r.currentPage() == 2) {
                throw std::runtime_error("data failure");
            }
        });
    } else {
        // A directory where the file should go: it exists, yet cannot be replaced by a file.
        QVERIFY(QDir(dir_->path()).mkdir(QStringLiteral("rel.pdf")));
        path = dir_->filePath(QStringLiteral("rel.pdf"));
    }
    if (failingFill) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    // The error leaves exportar_pdf as an exception instead of being shown in a box.
    QVERIFY_THROWS_EXCEPTION(std::exception, form_->exportar_pdf(fixture_->report(), path));
    QVERIFY(!messages_->texts().contains(done(path)));
    if (failingFill) {
        // Only the overwrite question appears; the fill error brings no box of its own.
        QCOMPARE(messages_->texts(), QStringList{kOverwrite});
        QCOMPARE(readAll(path), QByteArray("old"));
    } else {
        QVERIFY(QFileInfo(path).isDir());
    }
    // The fill row leaves just the old file and the folder row leaves no file at all, so no
    // partial or temporary output remains.
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files | QDir::NoDotAndDotDot).size(),
             failingFill ? 1 : 0);
}

// The callback runs while the preview is open as a modal window. It reads the page count, title
// and maximized state, then presses B_Sair so that Preview can return. Afterwards the hook must
// have recorded exactly one window, active and not left open, and no TF_Preview may still be a
// child of the form.
void TestReportExport::previewRunsModallyAndIsReleased() {
    int pagesSeen = 0;
    bool maximized = false;
    QString title;
    messages_->window = [&](QDialog& dialog) {
        auto* preview = qobject_cast<TF_Preview*>(&dialog);
        if (!preview)
            return;
        pagesSeen = preview->ppViewer1->pageCount();
        title = preview->windowTitle();
        maximized = preview->windowState().testFlag(Qt::WindowMaximized);
        preview->B_Sair->click();
    };
    form_->Preview(form_.get(), fixture_->report());
    QCOMPARE(pagesSeen, 3);
    QCOMPARE(title, QStringLiteral("Visualização"));
    QVERIFY(maximized);
    QCOMPARE(messages_->hook.opened.size(), 1);
    QVERIFY(messages_->hook.opened.first().active);
    QVERIFY(!messages_->hook.opened.first().leftOpen);
    QVERIFY(form_->findChildren<TF_Preview*>().isEmpty());
}

void TestReportExport::previewFailureReleasesWindow() {
    // The start handler throws before any page is laid out; the exception must escape Preview and
    // leave neither a preview child nor any modal window behind.
    fixture_->report().onStart([](norva::engine::Report&) { throw std::runtime_error("boom"); });
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, form_->Preview(form_.get(), fixture_->report()));
    QVERIFY(form_->findChildren<TF_Preview*>().isEmpty());
    QVERIFY(!QApplication::activeModalWidget());
}

// The name in the box and the file each format writes: a PDF gets ".pdf" unless the name ends
// in it (any case), a spreadsheet ".xlsx" only when the name has no extension.
void TestReportExport::dialogPaths_data() {
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    // Format 1 is PDF and 0 is Excel, matching the combo order checked in dialogPaths.
    // "saida.xlsx" as a PDF becomes "saida.xlsx.pdf" because only ".pdf" counts there.
    // "v1.2/planilha" gets ".xlsx" because its only dot is in the folder name. Blanks are neither
    // trimmed nor refused: "   " becomes "   .xlsx".
    QTest::newRow("pdf gets .pdf") << 1 << "saida"
                                   << "saida.pdf";
    QTest::newRow("pdf keeps .pdf") << 1 << "export1.pdf"
                                    << "export1.pdf";
    QTest::newRow("pdf keeps .PDF") << 1 << "export1.PDF"
                                    << "export1.PDF";
    QTest::newRow("pdf after .xlsx") << 1 << "saida.xlsx"
                                     << "saida.xlsx.pdf";
    QTest::newRow("excel gets .xlsx") << 0 << "planilha"
                                      << "planilha.xlsx";
    QTest::newRow("excel keeps .xlsx") << 0 << "planilha.xlsx"
                                       << "planilha.xlsx";
    QTest::newRow("excel keeps its extension") << 0 << "planilha.dados"
                                               << "planilha.dados";
    QTest::newRow("excel, dot in the folder only") << 0 << "v1.2/planilha"
                                                   << "v1.2/planilha.xlsx";
    QTest::newRow("excel blanks") << 0 << "   "
                                  << "   .xlsx";
}

// Several exports from one showing; the dialog stays open; the message names the file.
void TestReportExport::dialogPaths() {
    // The typed names are relative, so the working folder is switched to the temporary one (with a
    // "v1.2" subfolder) while Save is pressed. It is set back right after the click, before any
    // check that could end the test.
    QFETCH(int, format);
    QFETCH(QString, typed);
    QFETCH(QString, written);
    const QString previous = QDir::currentPath();
    QVERIFY(QDir(dir_->path()).mkdir(QStringLiteral("v1.2")));
    QVERIFY(QDir::setCurrent(dir_->path()));
    auto dialog = norva::createForm<TF_RelatorioExportar>();
    Messages messages;
    messages.answer = QMessageBox::No;  // do not open the spreadsheet
    dialog->Q_Registro = &fixture_->query();
    dialog->ppRelatorio = &fixture_->report();
    dialog->show();
    // The combo opens on Excel at index 0 and has PDF at index 1.
    QCOMPARE(dialog->cxComboFormaExportar->currentText(), QStringLiteral("Excel"));
    QCOMPARE(dialog->cxComboFormaExportar->count(), 2);
    QCOMPARE(dialog->cxComboFormaExportar->itemText(1), QStringLiteral("PDF"));
    dialog->cxComboFormaExportar->setCurrentIndex(format);
    dialog->caminho->setText(typed);
    dialog->B_Localiza->click();
    QVERIFY(QDir::setCurrent(previous));
    const QString path = dir_->filePath(written);
    const QByteArray bytes = readAll(path);
    // A PDF starts with "%PDF"; an xlsx is a zip archive, so it starts with "PK".
    QVERIFY2(bytes.startsWith(format == 1 ? "%PDF" : "PK"), qPrintable(written));
    // Walks every file under the folder, subfolders included, and requires exactly the expected
    // one, so a wrong name or a leftover temporary file fails the test.
    QDirIterator files(dir_->path(), QDir::Files, QDirIterator::Subdirectories);
    QStringList all;
    while (files.hasNext())
        all << files.next();
    QCOMPARE(all, QStringList{path});
    QCOMPARE(messages.texts().size(), 1);
    // The message shows the path with the platform's native separators.
    QVERIFY2(messages.texts().first().contains(QDir::toNativeSeparators(path)),
             qPrintable(messages.texts().first()));
    // The dialog stays open after a successful export.
    QVERIFY(dialog->isVisible());
}

void TestReportExport::dialogEmptyPathAndFileChoice() {
    auto dialog = norva::createForm<TF_RelatorioExportar>();
    Messages messages;
    dialog->ppRelatorio = &fixture_->report();
    dialog->Q_Registro = &fixture_->query();
    dialog->show();
    // Waits for activation so that the focus check below has a focused window to work with.
    QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
    QCOMPARE(dialog->B_Localiza->text(), QStringLiteral("&Salvar"));
    // The save button reads "&Salvar", and the detail and print buttons are hidden in this dialog.
    QVERIFY(!dialog->b_detalhe->isVisible() && !dialog->b_imprime->isVisible());

    // PDF with an empty path box: only the kNoPath warning appears, focus goes back to the path
    // box (QTRY_VERIFY lets events run until it does), and nothing is written.
    dialog->cxComboFormaExportar->setCurrentIndex(1);
    dialog->B_Localiza->click();
    QCOMPARE(messages.texts(), QStringList{kNoPath});
    QCOMPARE(messages.hook.messages().first().title, QStringLiteral(".:: Advertência ::."));
    QTRY_VERIFY(dialog->caminho->hasFocus());
    QVERIFY(QDir(dir_->path()).isEmpty());

    // The save dialog offers the chosen format; its name goes into the box as it was saved
    // there, and the export writes that very file. Cancelling keeps the box.
    QStringList asked;
    messages.window = [&](QDialog& d) {
        auto* save = qobject_cast<QFileDialog*>(&d);
        QVERIFY(save);
        // Records the default suffix and the filters offered on each call, so the order of the two
        // formats can be checked afterwards.
        asked << save->defaultSuffix() + QLatin1Char('|') + save->nameFilters().join(';');
        QCOMPARE(save->acceptMode(), QFileDialog::AcceptSave);
        // Typed into the name box, as the user does, and saved.
        save->setDirectory(dir_->path());
        // The lookup only works when the save dialog is Qt's own widget-based one, whose name box
        // carries this object name.
        auto* name = save->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        name->setText(QStringLiteral("escolhido"));
        d.accept();  // QFileDialog::accept, as the Save button calls it
    };
    dialog->b_arquivo->click();
    const QString pdf = dir_->filePath(QStringLiteral("escolhido.pdf"));
    // The suffix comes from the save dialog: "escolhido" typed with PDF selected becomes
    // "escolhido.pdf", and with Excel selected "escolhido.xlsx".
    QCOMPARE(dialog->caminho->text(), pdf);
    dialog->cxComboFormaExportar->setCurrentIndex(0);
    dialog->b_arquivo->click();
    const QString xlsx = dir_->filePath(QStringLiteral("escolhido.xlsx"));
    QCOMPARE(dialog->caminho->text(), xlsx);
    QCOMPARE(asked, QStringList({"pdf|PDF (*.pdf)", "xlsx|Excel (*.xlsx)"}));
    // A cancelled choice leaves the path box as it was.
    messages.window = [](QDialog& d) { d.reject(); };
    dialog->b_arquivo->click();
    QCOMPARE(dialog->caminho->text(), xlsx);

    // The exported file is the very path the chooser produced, and it is the only file in the
    // folder.
    dialog->caminho->setText(pdf);
    dialog->cxComboFormaExportar->setCurrentIndex(1);
    dialog->B_Localiza->click();
    QVERIFY(readAll(pdf).startsWith("%PDF"));
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files), QStringList{"escolhido.pdf"});
    QCOMPARE(messages.texts().last(), done(QDir::toNativeSeparators(pdf)));
}

// The callback checks that the dialog is visible and modal while exportar_relatorio waits. It must
// hold the same query and report pointers, carry the column count 7 as given, and have the title
// "Exportar". B_Sair closes it, and afterwards no dialog may remain a child of the form.
void TestReportExport::exportarRelatorioOpensDialog() {
    bool checked = false;
    messages_->window = [&](QDialog& d) {
        auto* dialog = qobject_cast<TF_RelatorioExportar*>(&d);
        QVERIFY(dialog && dialog->isVisible());
        checked = dialog->isModal() && dialog->Q_Registro == &fixture_->query() &&
                  dialog->ppRelatorio == &fixture_->report() && dialog->NumeroTotalColunas == 7 &&
                  dialog->windowTitle() == QStringLiteral("Exportar");
        dialog->B_Sair->click();
    };
    form_->exportar_relatorio(&fixture_->query(), &fixture_->report(), 7);
    QVERIFY(checked);
    QVERIFY(form_->findChildren<TF_RelatorioExportar*>().isEmpty());
}

// The preview's Exportar writes the pages it shows, in either format, without printing them
// again; the files are read back by tools of their own.
void TestReportExport::exportFromPreview_data() {
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("file");
    QTest::newRow("PDF") << 1 << "rel.pdf";
    QTest::newRow("spreadsheet") << 0 << "rel.xlsx";
}

// The preview shows an already filled document and is set to normal size instead of maximized. For
// PDF only "rel" is typed, and the export adds ".pdf"; the spreadsheet row types the full name.
// The callback exports and then closes the dialog, all while it is modal.
void TestReportExport::exportFromPreview() {
    QFETCH(int, format);
    QFETCH(QString, file);
    // Only the spreadsheet row needs python3 with openpyxl to read its file back.
    if (format == 0)
        NORVA_REQUIRE_READER(test_support::hasOpenpyxl(), "/usr/bin/python3 with openpyxl");
    TF_Preview preview;
    preview.setDocument(fixture_->report().fill());
    preview.setWindowState(Qt::WindowNoState);
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    const QString typed = dir_->filePath(format == 1 ? QStringLiteral("rel") : file);
    bool dialogShown = false;
    messages_->answer = QMessageBox::No;  // do not open the spreadsheet
    messages_->window = [&](QDialog& dialog) {
        auto* exportar = qobject_cast<TF_RelatorioExportar*>(&dialog);
        QVERIFY(exportar);
        dialogShown = true;
        exportar->cxComboFormaExportar->setCurrentIndex(format);
        exportar->caminho->setText(typed);
        exportar->B_Localiza->click();
        exportar->B_Sair->click();
    };
    preview.B_Exportar->click();
    QVERIFY(dialogShown);
    const QString path = dir_->filePath(file);
    QVERIFY(QFileInfo::exists(path));
    QString text;
    if (format == 1) {
        QCOMPARE(messages_->texts(), QStringList{done(path)});
        text = pdfText(path);
        QCOMPARE(text.count(QLatin1Char('\f')), 3);
    } else {
        // The script prints the first sheet's title, then each row as its values joined by "|",
        // with an empty string for each empty cell. The first line must be the sheet name
        // "Report".
        QProcess p;
        p.start(QStringLiteral("/usr/bin/python3"),
                {QStringLiteral("-c"),
                 QStringLiteral("import sys, openpyxl\n"
                                "ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
                                "print(ws.title)\n"
                                "for row in ws.iter_rows(values_only=True):\n"
                                "    print('|'.join('' if v is None else str(v) for v in row))\n"),
                 path});
        // Allows up to 60 seconds for the interpreter to load the workbook.
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
        text = QString::fromUtf8(p.readAllStandardOutput());
        QVERIFY2(text.startsWith(QLatin1String("Report\n")), qPrintable(text));
    }
    for (const char* expected : {"Linha 1", "Linha 7", "Linha 12"})
        QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
    // The report was not filled again for the export.
    QCOMPARE(fixture_->report().device(), norva::engine::Device::Screen);
}

QTEST_MAIN(TestReportExport)
#include "tst_report_export.moc"
