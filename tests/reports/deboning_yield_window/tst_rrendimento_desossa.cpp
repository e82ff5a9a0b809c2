// The report window on a small plant, driven through its real widgets: filters and their
// descriptions, lookups, the report run with its preview, print, failures and cancel.
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QtTest>

#include "../../support/dialog_hook.h"
#include "../deboning_yield/report_fixture.h"
#include "../deboning_yield/report_plant.h"
#include "core/format_settings.h"
#include "forms/NumEdit.h"
#include "forms/dispatch.h"
#include "forms/toolbar_button.h"
#include "lookup/U_PesquisaGlobal5.h"
#include "lookup/U_PesquisaGlobal5Report.h"
#include "lookup/lookup_form.h"
#include "plantdb/dialect.h"
#include "reports/deboning_yield/report_run.h"
#include "reports/deboning_yield_window/U_RRendimentoDesossa.h"

using namespace norva;

namespace {

// Types `text` into a code field and leaves it with Tab, as a user does.
void digitar(TNumEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Tab);
}

QStringList chaveUm() {
    db::Query q;
    q.setSql(QStringLiteral("select numero from norva.clausula_in where chave = 1 order by rowid"));
    q.open();
    QStringList out;
    for (; !q.eof(); q.next())
        out << q.field(0).toString();
    return out;
}

// The dump without the emission time, which differs between two runs.
QStringList semEmissao(QStringList lines) {
    lines.removeIf([](const QString& l) { return l.contains("|ppSystemVariableEmissao|"); });
    return lines;
}

}  // namespace

class TestRRendimentoDesossa : public QObject {
    Q_OBJECT

    std::unique_ptr<PlantFixture> plant_;
    // Acts as the user on every modal window: message boxes are read and closed with OK,
    // any other window goes to modal_ (when it leaves it open, it closes as cancelled).
    std::unique_ptr<test_support::DialogHook> hook_;
    std::function<void(QDialog&)> modal_;
    QStringList erros_;
    QStringList mensagens_;
    QList<engine::Document> previews_;
    QList<engine::Document> impressos_;

    std::unique_ptr<TF_RRendimentoDesossa> abrir() {
        auto w = std::make_unique<TF_RRendimentoDesossa>();
        w->setPreviewHook([this](const engine::Document& d) { previews_ << d; });
        w->setPrintHook([this](const engine::Document& d) { impressos_ << d; });
        // No progress window unless a test asks for one: a slow build must not show it.
        w->setProgressDelay(60000);
        w->runFormCreate();
        w->show();
        QApplication::setActiveWindow(w.get());
        if (!QTest::qWaitForWindowActive(w.get()))
            qWarning("window not active");
        // A November period for the runs.
        w->dtMovimento->setDate(QDate(2026, 11, 1));
        w->dtMovimentoFinal->setDate(QDate(2026, 11, 30));
        return w;
    }

  private slots:
    void initTestCase() {
        core::formatSettings() = core::FormatSettings::brazilian();
        plant_ = std::make_unique<PlantFixture>();
        plant_->exec(planta());
        F_PesquisaGlobal5 = new TF_PesquisaGlobal5;
        F_PesquisaGlobal5Report = new TF_PesquisaGlobal5Report;
        setExceptionHandler(
            [this](QObject*, const std::exception& e) { erros_ << exceptionMessage(e); });
        hook_ = std::make_unique<test_support::DialogHook>([this](QDialog& dialog) {
            if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
                mensagens_ << box->windowTitle() + ": " + box->text();
                test_support::DialogHook::press(dialog, QMessageBox::Ok);
            } else if (modal_) {
                modal_(dialog);
            }
        });
    }
    void init() {
        sessionCompany(1);
        erros_.clear();
        mensagens_.clear();
        hook_->opened.clear();
        modal_ = {};
        previews_.clear();
        impressos_.clear();
    }
    void cleanupTestCase() {
        hook_.reset();
        setExceptionHandler({});
        delete F_PesquisaGlobal5;
        delete F_PesquisaGlobal5Report;
        F_PesquisaGlobal5 = nullptr;
        F_PesquisaGlobal5Report = nullptr;
        plant_.reset();
    }

    void initialState() {
        auto w = abrir();
        QCOMPARE(w->windowTitle(), QStringLiteral("Rendimento Desossa"));
        QCOMPARE(w->size(), QSize(580, 465));
        QCOMPARE(w->DBLookupComboBox1->currentText(), QStringLiteral(" 01 - Frigorífico Sul"));
        QCOMPARE(w->dblLinhaProducao->currentText(), QStringLiteral("<Todas>"));
        QCOMPARE(w->dtMovimento->displayFormat(), QStringLiteral("dd/MM/yyyy"));
        for (QLabel* l : {w->lblFamilia, w->lblOpMae, w->lblOrdemProducao})
            QCOMPARE(l->text(), QStringLiteral("<Todas>"));
        for (QLabel* l : {w->lblLote, w->LblRecepcao})
            QCOMPARE(l->text(), QStringLiteral("<Todos>"));
        QVERIFY(w->lblFamilia->styleSheet().contains("navy"));
        QVERIFY(!w->pnlRecepcao->isVisible());  // company 1 does not relate receptions
        QVERIFY(w->rbPorCodigo->isChecked());
        QVERIFY(!w->ckQuebrarPorLinhaAbate->isChecked());
        QVERIFY(!w->ckbQuebraContratoVendaExportacao->isChecked());
        QVERIFY(w->B_Visualiza->isVisible() && w->B_Imprime->isVisible());
        QVERIFY(!w->B_Exportar->isVisible());
        // Enter in the order list starts a new line; elsewhere it moves on.
        w->edtOrdemProducao->setFocus();
        QTest::keyClicks(w->edtOrdemProducao, "101");
        QTest::keyClick(w->edtOrdemProducao, Qt::Key_Return);
        QTest::keyClicks(w->edtOrdemProducao, "102");
        QCOMPARE(w->edtOrdemProducao->toPlainText(), QStringLiteral("101\n102"));
    }

    void codeDescriptions_data() {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("descricao");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("family 0") << "nedtFamilia"
                                  << "0"
                                  << "<Todas>"
                                  << "";
        QTest::newRow("family") << "nedtFamilia"
                                << "10"
                                << "Bovinos"
                                << "";
        QTest::newRow("unknown family") << "nedtFamilia"
                                        << "77"
                                        << ""
                                        << ".:: Advertência ::.: Família não encontrada!";
        QTest::newRow("lot") << "nedtLote"
                             << "100"
                             << "Produção"
                             << "";
        QTest::newRow("unknown lot") << "nedtLote"
                                     << "999"
                                     << "<Todos>"
                                     << ".:: Advertência ::.: Lote não encontrado!";
        QTest::newRow("unknown mother order")
            << "edtOpMae"
            << "9"
            << "<Todas>"
            << ".:: Advertência ::.: Ordem de Produção Mãe não cadastrada no Sistema!";
    }
    void codeDescriptions() {
        QFETCH(QString, campo);
        QFETCH(QString, valor);
        QFETCH(QString, descricao);
        QFETCH(QString, mensagem);
        auto w = abrir();
        auto* edit = w->findChild<TNumEdit*>(campo);
        QVERIFY(edit);
        digitar(edit, valor);
        const QMap<QString, QLabel*> labels = {
            {"nedtFamilia", w->lblFamilia}, {"nedtLote", w->lblLote}, {"edtOpMae", w->lblOpMae}};
        QCOMPARE(labels.value(campo)->text(), descricao);
        QCOMPARE(mensagens_.join('\n'), mensagem);
        QVERIFY(erros_.isEmpty());
        if (campo == "nedtLote")
            QCOMPARE(edit->Value(), valor.toDouble());  // an unknown lot keeps its value
        if (campo == "edtOpMae")
            QCOMPARE(edit->Value(), 0.0);  // an unknown mother order falls back to 0
        // After a warning the user corrects the code where they typed it.
        if (!mensagem.isEmpty())
            QCOMPARE(QApplication::focusWidget(), edit);
    }

    // The mother-order warning leaves the user's order list alone: the next keys go to the
    // mother-order field, not into the list.
    void unknownMotherOrderKeepsTheList() {
        auto w = abrir();
        w->edtOrdemProducao->setPlainText("101\n102");
        digitar(w->edtOpMae, "9");
        QCOMPARE(mensagens_.size(), 1);
        QTest::keyClicks(QApplication::focusWidget(), "5");
        QCOMPARE(w->edtOrdemProducao->toPlainText(), QStringLiteral("101\n102"));
        QCOMPARE(w->edtOpMae->Value(), 5.0);
    }

    // A known mother order replaces the order list with its orders.
    void motherOrderFillsTheList() {
        auto w = abrir();
        w->edtOrdemProducao->setPlainText("102");
        digitar(w->edtOpMae, "5");
        QCOMPARE(w->lblOpMae->text(), QStringLiteral("Mãe Novembro"));
        QCOMPARE(w->edtOrdemProducao->toPlainText(), QStringLiteral("101\n103"));
        QCOMPARE(w->lblOrdemProducao->text(), QString());
        QCOMPARE(chaveUm(), QStringList({"101", "103"}));
    }

    // Company 2 relates receptions to orders: the row shows, and a reception replaces the
    // list while the list's label waits for the list to be left.
    void receptionReplacesTheList() {
        sessionCompany(2);
        auto w = abrir();
        QVERIFY(w->pnlRecepcao->isVisible());
        QCOMPARE(w->DBLookupComboBox1->currentText(), QStringLiteral(" 02 - Filial Norte"));
        digitar(w->nedtRecepcaoProduto, "7");
        QCOMPARE(w->LblRecepcao->text(), QStringLiteral("Fazenda Boa Vista"));
        QCOMPARE(w->edtOrdemProducao->toPlainText(), QStringLiteral("101\n103"));
        QCOMPARE(w->lblOrdemProducao->text(), QStringLiteral("<Todas>"));
        digitar(w->nedtRecepcaoProduto, "8");
        QCOMPARE(w->LblRecepcao->text(), QString());
        QCOMPARE(w->edtOrdemProducao->toPlainText(), QStringLiteral("101\n103"));
    }

    // A company whose lines do not include the chosen one runs with line 0; a session
    // company missing from the list shows nothing and runs with the list's first row.
    void companyAndLine() {
        auto w = abrir();
        w->dblLinhaProducao->setKeyValue(db::Value(1));
        QCOMPARE(w->parametros().filtros.linha, 1.0);
        w->DBLookupComboBox1->showPopup();
        w->DBLookupComboBox1->setCurrentIndex(1);  // company 2
        w->DBLookupComboBox1->hidePopup();
        QCOMPARE(w->dblLinhaProducao->currentIndex(), -1);
        QCOMPARE(w->parametros().filtros.linha, 0.0);
        QCOMPARE(w->parametros().filtros.empresa, 2.0);

        sessionCompany(3);
        auto w3 = abrir();
        QCOMPARE(w3->DBLookupComboBox1->currentIndex(), -1);
        QCOMPARE(w3->parametros().filtros.empresa, 1.0);
        QVERIFY(w3->pnlRecepcao->isVisible());  // follows the session company's setting
    }

    // Visualiza previews and closes the queries; Imprime prints and leaves them open; the
    // window and the command print the same document for the same filters.
    void previewPrintAndRender() {
        auto w = abrir();
        digitar(w->nedtFamilia, "10");
        digitar(w->nedtLote, "100");
        w->edtOrdemProducao->setPlainText("  101\n\n102");
        w->B_Visualiza->click();
        QVERIFY2(erros_.isEmpty(), qPrintable(erros_.join('\n')));
        QCOMPARE(previews_.size(), 1);
        QVERIFY(!w->Q_Relatorio.active());
        QVERIFY(!w->Q_SubRelatorio.active());
        QCOMPARE(chaveUm(), QStringList({"101", "102"}));

        w->B_Imprime->click();
        QCOMPARE(impressos_.size(), 1);
        QVERIFY(w->Q_Relatorio.active());
        QVERIFY(w->Q_SubRelatorio.active());
        QVERIFY(!w->botaoClicado());

        const QStringList janela = previews_.first().serializePrinted();
        QVERIFY(janela.join('\n').contains("|ppLabel41|text|"));
        QVERIFY(janela.join('\n').contains("|101, 102"));
        // The captions the labels show are the ones printed.
        QVERIFY(janela.join('\n').contains("|10 - Bovinos"));
        QVERIFY(janela.join('\n').contains("|100 - Produção"));
        QProcess render;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("LC_ALL", "pt_BR.UTF-8");  // the window's separators
        render.setProcessEnvironment(env);
        render.start(QStringLiteral(NORVA_DESOSSA_PATH),
                     {"render", "--db", plant_->folder(), "--company", "1", "--from", "2026-11-01",
                      "--to", "2026-11-30", "--orders", "101,102", "--family", "10", "--lot", "100",
                      "--format", "elements"});
        QVERIFY(render.waitForFinished(60000));
        QCOMPARE(render.exitCode(), 0);
        const QStringList comando =
            QString::fromUtf8(render.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(semEmissao(comando), semEmissao(janela));
    }

    // Without a hook the document goes to the real preview window.
    void realPreview() {
        auto w = abrir();
        w->setPreviewHook({});
        QString shown;
        modal_ = [&](QDialog& dialog) {
            shown = QString::fromLatin1(dialog.metaObject()->className());
            dialog.close();
        };
        w->B_Visualiza->click();
        QCOMPARE(shown, QStringLiteral("norva::TF_Preview"));
        QCOMPARE(hook_->opened.size(), 1);
        QVERIFY(!hook_->opened.first().leftOpen);
        QVERIFY(erros_.isEmpty());
        QVERIFY(!w->Q_Relatorio.active());
    }

    // Without a hook Imprime asks for the printer through the print dialog; cancelling it
    // prints nothing.
    void printDialog() {
        auto w = abrir();
        w->setPrintHook({});
        w->B_Imprime->click();
        QCOMPARE(hook_->opened.size(), 1);
        QCOMPARE(hook_->opened.first().name, QStringLiteral("PrintDialog1"));
        QVERIFY(hook_->opened.first().leftOpen);  // closed as cancelled
        QVERIFY(impressos_.isEmpty());
        QVERIFY2(erros_.isEmpty(), qPrintable(erros_.join('\n')));
    }

    // Bad input: a line that is not an integer stops the run before any query opens, with
    // key 1 holding the lines converted so far; a reversed period warns before any run,
    // report, print or trend.
    void badInput() {
        auto w = abrir();
        w->edtOrdemProducao->setPlainText("101\n102 \n103");
        w->B_Visualiza->click();
        QCOMPARE(erros_, QStringList({"'102 ' não é um valor inteiro válido"}));
        QVERIFY(previews_.isEmpty());
        QVERIFY(!w->Q_Relatorio.active());
        QCOMPARE(chaveUm(), QStringList({"101"}));

        erros_.clear();
        w->edtOrdemProducao->clear();
        w->dtMovimento->setDate(QDate(2026, 11, 30));
        w->dtMovimentoFinal->setDate(QDate(2026, 11, 1));
        for (ToolBarButton* b : {w->B_Visualiza, w->B_Imprime, w->B_Tendencia})
            b->click();
        QVERIFY(erros_.isEmpty());
        QCOMPARE(mensagens_,
                 QStringList(3,
                             ".:: Advertência ::.: A data final do período é anterior à data "
                             "inicial!"));
        QVERIFY(previews_.isEmpty());
        QVERIFY(impressos_.isEmpty());
        QVERIFY(!w->Q_Relatorio.active());
        QCOMPARE(QApplication::focusWidget(), w->dtMovimentoFinal);
        QVERIFY(!w->botaoClicado());

        // One day is a period.
        mensagens_.clear();
        w->dtMovimentoFinal->setDate(QDate(2026, 11, 30));
        w->B_Visualiza->click();
        QVERIFY(mensagens_.isEmpty());
        QCOMPARE(previews_.size(), 1);
    }

    // Cancel in the progress window stops the run: no preview, queries closed, the window
    // ready for the next run.
    void cancelledRun() {
        auto w = abrir();
        w->setProgressDelay(0);
        bool sawDialog = false;
        QTimer::singleShot(0, w.get(), [&] {
            if (QProgressDialog* d = w->progressDialog()) {
                sawDialog = true;
                if (auto* cancel = d->findChild<QPushButton*>())
                    cancel->click();
            }
        });
        w->B_Visualiza->click();
        QVERIFY(sawDialog);
        QVERIFY(previews_.isEmpty());
        QVERIFY(erros_.isEmpty());
        QVERIFY(!w->Q_Relatorio.active());
        QVERIFY(!w->botaoClicado());
        QVERIFY(!w->progressDialog());
        w->setProgressDelay(60000);  // the next run goes through
        w->B_Visualiza->click();
        QCOMPARE(previews_.size(), 1);
    }

    // Tendência, beside Visualiza, previews the filters' trend by week through the same
    // guard, progress window and Cancel as the report; the window's buttons stay.
    void trendPreview() {
        auto w = abrir();
        QCOMPARE(w->ToolBar1->indexOf(w->B_Tendencia), w->ToolBar1->indexOf(w->B_Visualiza) + 1);
        for (QWidget* b : {w->B_Visualiza, w->B_Imprime, w->B_Sair, w->B_Tendencia})
            QVERIFY(b->isVisible());
        QCOMPARE(w->B_Tendencia->text(), QStringLiteral("&Tendência"));
        digitar(w->nedtFamilia, "10");

        w->setProgressDelay(0);
        bool sawDialog = false;
        QTimer::singleShot(0, w.get(), [&] {
            if (QProgressDialog* d = w->progressDialog()) {
                sawDialog = true;
                if (auto* cancel = d->findChild<QPushButton*>())
                    cancel->click();
            }
        });
        w->B_Tendencia->click();
        QVERIFY(sawDialog);
        QVERIFY(previews_.isEmpty());
        QVERIFY(!w->botaoClicado());
        QVERIFY(!w->progressDialog());

        w->setProgressDelay(60000);
        w->B_Tendencia->click();
        QVERIFY2(erros_.isEmpty(), qPrintable(erros_.join('\n')));
        QCOMPARE(previews_.size(), 1);
        const QString dump = previews_.first().serializePrinted().join('\n');
        QVERIFY(dump.contains("|ppGraficoTendencia|line|"));
        QVERIFY(dump.contains("|Tendência do Rendimento\n"));
        QVERIFY(dump.contains("|10 - Bovinos"));
        // Weeks of the period, the first cut to its first day; family 10 produced in the
        // week of the 9th.
        for (const char* semana : {"|01/11/26", "|02/11/26", "|09/11/26", "|30/11/26"})
            QVERIFY2(dump.contains(semana), semana);
        QVERIFY(dump.contains("|09/11/2026"));
        QVERIFY(!dump.contains("|02/11/2026"));
        QVERIFY(!w->Q_Relatorio.active());
    }

    // F3 in a code field presses its button; the lookup closes without a choice.
    // Each search button's lookup lists the codes its filters allow: the window's other
    // fields narrow them, the "all" row comes first where there is one.
    void lookupRows_data() {
        QTest::addColumn<int>("empresa");
        QTest::addColumn<QString>("botao");
        QTest::addColumn<QString>("campo");  // a field typed first, "" for none
        QTest::addColumn<QString>("valor");
        QTest::addColumn<int>("linha");
        QTest::addColumn<QStringList>("codigos");
        const auto caso = [](const char* nome, int empresa, const char* botao, const char* campo,
                             const char* valor, int linha, const QStringList& codigos) {
            QTest::newRow(nome) << empresa << QString(botao) << QString(campo) << QString(valor)
                                << linha << codigos;
        };
        // Active families by default: the "all" row is not one.
        caso("families", 1, "btnFamilia", "", "", 0, {"10", "20", "30"});
        caso("lots of family 10", 1, "btnLote", "nedtFamilia", "10", 0, {"100", "300", "0"});
        caso("lots of family 20", 1, "btnLote", "nedtFamilia", "20", 0, {"0"});
        caso("lots on line 1", 1, "btnLote", "", "", 1, {"100", "300", "0"});
        // A reception shows once for each of its orders.
        caso("receptions of company 2", 2, "btnRecepcao", "", "", 0, {"7", "7"});
        caso("mother orders", 1, "btnOpMae", "", "", 0, {"5"});
        caso("mother orders on line 1", 1, "btnOpMae", "", "", 1, {"5"});
        caso("orders", 1, "btnOrdemProducao", "", "", 0, {"101", "102", "103"});
        caso("orders of family 20", 1, "btnOrdemProducao", "nedtFamilia", "20", 0, {"102"});
        caso("orders of mother order 5", 1, "btnOrdemProducao", "edtOpMae", "5", 0, {"101", "103"});
    }
    void lookupRows() {
        QFETCH(int, empresa);
        QFETCH(QString, botao);
        QFETCH(QString, campo);
        QFETCH(QString, valor);
        QFETCH(int, linha);
        QFETCH(QStringList, codigos);
        sessionCompany(empresa);
        auto w = abrir();
        w->dtMovimento->setDate(QDate(2026, 11, 1));
        w->dtMovimentoFinal->setDate(QDate(2026, 11, 30));
        if (linha != 0)
            w->dblLinhaProducao->setKeyValue(db::Value(linha));
        if (!campo.isEmpty())
            digitar(w->findChild<TNumEdit*>(campo), valor);
        if (campo == "edtOpMae")
            w->edtOrdemProducao->clear();  // the orders the lookup offers, not those taken
        QStringList lidos;
        bool aberta = false;
        modal_ = [&](QDialog& dialog) {
            if (auto* pesquisa = qobject_cast<LookupForm*>(&dialog)) {
                aberta = pesquisa->Query.active();
                // The multiple choice puts its tick column first.
                const int coluna = botao == "btnOrdemProducao" ? 1 : 0;
                for (pesquisa->Query.first(); !pesquisa->Query.eof(); pesquisa->Query.next())
                    lidos << pesquisa->Query.field(coluna).toString();
            }
            dialog.reject();
        };
        auto* b = w->findChild<QAbstractButton*>(botao);
        QVERIFY(b);
        b->click();
        QVERIFY(erros_.isEmpty());
        QVERIFY(aberta);
        QCOMPARE(lidos, codigos);
    }

    void f3OpensTheLookup() {
        auto w = abrir();
        QSignalSpy clicked(w->btnLote, &QToolButton::clicked);
        modal_ = [](QDialog& dialog) { dialog.close(); };
        w->nedtLote->setFocus();
        QTest::keyClick(w->nedtLote, Qt::Key_F3);
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(hook_->opened.size(), 1);
        QCOMPARE(hook_->opened.first().name, F_PesquisaGlobal5->objectName());
        QVERIFY(hook_->opened.first().active);
        QCOMPARE(w->nedtLote->Value(), 0.0);
        QVERIFY(erros_.isEmpty());
    }
};

QTEST_MAIN(TestRRendimentoDesossa)
#include "tst_rrendimento_desossa.moc"
