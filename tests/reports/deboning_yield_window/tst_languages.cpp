// The three languages: a switch reaches the open windows (the report window with a lookup
// over it) without re-creating them or losing what the user typed; the printed report's fixed
// captions follow the language while numbers, dates and the plant's data stay as they are; a
// text without a translation shows in Portuguese.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

#include "../../support/dialog_hook.h"
#include "../deboning_yield/report_fixture.h"
#include "../deboning_yield/report_plant.h"
#include "core/format_settings.h"
#include "forms/NumEdit.h"
#include "forms/dispatch.h"
#include "forms/toolbar_button.h"
#include "library_windows/U_Erro.h"
#include "library_windows/U_ProcessarContabilizacaoInconsistencia.h"
#include "lookup/U_PesquisaMultiplaSelecao.h"
#include "plantdb/dialect.h"
#include "report_windows/U_Preview.h"
#include "report_windows/U_RelatorioExportar.h"
#include "reports/deboning_yield/report_run.h"
#include "reports/deboning_yield_window/U_RRendimentoDesossa.h"
#include "services/language_dispatcher.h"

using namespace norva;
using deboning_yield::ParametrosRelatorio;

namespace {

// Types into the edit as a user would: focus, select all, Backspace to clear, the keys, then Tab
// to leave the field. The test then expects the family's name on the label beside it.
void digitar(TNumEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Tab);
}

// What the user reads on the two windows, and what they typed.
QStringList legendas(TF_RRendimentoDesossa& w, LookupForm& pesquisa) {
    // The first thirteen entries come from the report window and the rest from the lookup over it.
    // nedtFamilia's text and Word_Search's text are what the user typed and must not change with
    // the language.
    return {w.windowTitle(),
            w.B_Visualiza->text(),
            w.B_Visualiza->toolTip(),
            w.B_Imprime->text(),
            w.B_Sair->text(),
            w.B_Sair->toolTip(),
            w.lblEmpresa->text(),
            w.lblPeriodoA->text(),
            w.grbProdutos->title(),
            w.rbPorCodigo->text(),
            w.lblLote->text(),
            w.lblFamilia->text(),
            w.nedtFamilia->text(),
            pesquisa.windowTitle(),
            pesquisa.B_OK->text(),
            pesquisa.B_Cancela->text(),
            pesquisa.RadioMaiuscula->text(),
            pesquisa.ComboBox2->currentText(),
            pesquisa.Word_Search->text()};
}

// The demo plant's November 2026 for company 1, before completarParametros fills in the rest.
ParametrosRelatorio novembro() {
    ParametrosRelatorio p;
    p.filtros.empresa = 1;
    p.filtros.dataInicial = core::DateTime::fromDate(2026, 11, 1);
    p.filtros.dataFinal = core::DateTime::fromDate(2026, 11, 30);
    return p;
}

// Works on a copy because completarParametros changes its argument. The fixed print time keeps the
// printed date and time the same between runs and across languages.
engine::Document gerar(const ParametrosRelatorio& parametros) {
    ParametrosRelatorio p = parametros;
    deboning_yield::completarParametros(p);
    deboning_yield::RelatorioDados dados;
    deboning_yield::RelatorioRendimentoDesossa relatorio(dados);
    engine::FillOptions o;
    o.formatSettings = core::FormatSettings::brazilian();
    o.printDateTime = core::DateTime::fromDate(2026, 12, 1, 10, 0);
    return relatorio.executar(p, o);
}

// The filled report, one "component|text" per printed text element.
QStringList impresso(const ParametrosRelatorio& parametros) {
    QStringList out;
    // Each dumped element is a '|'-separated line: field 2 is the component, field 3 its kind and
    // field 5 its text. Only text elements are kept, as "component|text".
    for (const QString& line : gerar(parametros).serializePrinted()) {
        const QStringList f = line.split(QLatin1Char('|'));
        if (f[3] == QLatin1String("text"))
            out << f[2] + QLatin1Char('|') + f[5];
    }
    return out;
}

// Returns the text of the first element of that component.
QString texto(const QStringList& doc, const QString& component) {
    for (const QString& line : doc)
        if (line.startsWith(component + QLatin1Char('|')))
            return line.mid(component.size() + 1);
    // A component that was not printed compares as "<missing NAME>", so a failure names it instead
    // of showing an empty string.
    return QStringLiteral("<missing %1>").arg(component);
}

}  // namespace

class TestLanguages : public QObject {
    Q_OBJECT

    std::unique_ptr<PlantFixture> plant_;
    // Switches the language of every open window, as setActiveLanguage(1|2|3) does in the slots: 1
    // is Portuguese, 2 Spanish and 3 English.
    std::unique_ptr<services::LanguageDispatcher> idiomas_;
    // Messages of exceptions that reach the installed handler instead of being thrown out of an
    // event; the first slot expects none.
    QStringList erros_;

  private slots:
    void initTestCase() {
        // Every slot formats numbers and dates the Brazilian way, which the expected figures and
        // dates depend on.
        core::formatSettings() = core::FormatSettings::brazilian();
        plant_ = std::make_unique<PlantFixture>();
        plant_->exec(planta());
        // Company 1 is the session's company, matching the parameters built by novembro().
        sessionCompany(1);
        idiomas_ = std::make_unique<services::LanguageDispatcher>();
        // The handler is removed in cleanupTestCase, because it captures this test object.
        setExceptionHandler(
            [this](QObject*, const std::exception& e) { erros_ << exceptionMessage(e); });
    }
    // Each slot starts in Portuguese even when the one before stopped after switching.
    void cleanup() { idiomas_->setActiveLanguage(1); }
    void cleanupTestCase() {
        setExceptionHandler({});
        idiomas_.reset();
        plant_.reset();
    }

    // English, Spanish and back to Portuguese while the order lookup runs modally over the
    // report window: both show the new texts at once, keep every widget and what was typed,
    // and the lookup still searches with a worded operator shown in another language.
    void switchWithWindowsOpen() {
        TF_RRendimentoDesossa w;
        w.runFormCreate();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.dtMovimento->setDate(QDate(2026, 11, 1));
        w.dtMovimentoFinal->setDate(QDate(2026, 11, 30));
        // Family 10 is Bovinos in the plant; its name then shows on lblFamilia.
        digitar(w.nedtFamilia, "10");
        QCOMPARE(w.lblFamilia->text(), QStringLiteral("Bovinos"));
        // The widget count and the guarded label are checked after the switches, to show the
        // window was not rebuilt.
        const qsizetype widgets = w.findChildren<QWidget*>().size();
        const QPointer<QLabel> empresa = w.lblEmpresa;

        QList<QStringList> seen;
        bool searched = false;
        QPointer<LookupForm> aberta;
        // The hook runs while the lookup is modal over the report window, so every switch below
        // happens with both windows open.
        test_support::DialogHook hook(test_support::DialogHook::answering({}, [&](QDialog& d) {
            auto* pesquisa = qobject_cast<LookupForm*>(&d);
            if (!pesquisa)
                return;
            aberta = pesquisa;
            pesquisa->Word_Search->setText(QStringLiteral("zzz"));
            // The operator is chosen by its data, "Contendo", which stays the same while the text
            // shown in the combo changes with the language.
            pesquisa->ComboBox2->setCurrentIndex(
                pesquisa->ComboBox2->findData(QStringLiteral("Contendo")));
            // English, then Spanish, then Portuguese, so the window is back in the starting
            // language before the lookup is closed.
            for (int language : {3, 2, 1}) {
                idiomas_->setActiveLanguage(language);
                seen << legendas(w, *pesquisa);
                if (language == 3) {
                    // Searching in English checks that the worded operator still works with its
                    // English caption. "zzz" matches nothing, so an active query with zero records
                    // means the search ran.
                    pesquisa->B_Localiza->click();
                    searched = pesquisa->Query.active() && pesquisa->Query.recordCount() == 0;
                }
            }
            pesquisa->B_Cancela->click();
        }));
        // The click opens the order lookup modally; it returns only after the hook has cancelled
        // it.
        w.btnOrdemProducao->click();

        QVERIFY(erros_.isEmpty());
        QVERIFY(searched);
        QCOMPARE(seen.size(), 3);
        // The family label and the typed texts "10" and "zzz" stay the same in all three lists;
        // only the fixed captions change.
        QCOMPARE(seen[0], QStringList({"Deboning Yield", "&View", "View the report on video",
                                       "&Print", "E&xit", "Close the window", "Company", "to",
                                       "Products", "By Code", "<All>", "Bovinos", "10", "Search ",
                                       "&OK", "&Cancel", "&Upper case", "Contains", "zzz"}));
        QCOMPARE(seen[1],
                 QStringList({"Rendimiento Deshuese", "&Ver", "Vea el informe en video", "&Imprime",
                              "&Salir", "Cierre la ventana", "Empresa", "a", "Productos",
                              "Por Código", "<Todos>", "Bovinos", "10", "Búsqueda ", "&Aceptar",
                              "&Cancela", "&Mayúsculas", "Conteniendo", "zzz"}));
        QCOMPARE(seen[2],
                 QStringList({"Rendimento Desossa", "&Visualiza", "Exibir o relatório em vídeo",
                              "&Imprime", "&Sair", "Fechar a janela", "Empresa", "a", "Produtos",
                              "Por Código", "<Todos>", "Bovinos", "10", "Pesquisa ", "&OK",
                              "&Cancela", "&Maiúsculas", "Contendo", "zzz"}));
        // The lookup was deleted once it closed, which the QPointer shows by being null.
        QVERIFY(!aberta);  // the lookup lived only for the call
        // The company label is the same object as before the switches.
        QVERIFY(empresa);
        QCOMPARE(w.findChildren<QWidget*>().size(), widgets);
    }

    // The other windows of the library follow a switch too: preview (buttons, zoom list, page
    // status), export dialog, error window and accounting window (grid headings included).
    void otherWindowsFollow() {
        TF_Preview preview;
        // "Página 1 de 6" in the expected texts is the status for this document's first page.
        preview.setDocument(gerar(novembro()));
        TF_RelatorioExportar exportar;
        TF_Erro erro;
        TF_ProcessarContabilizacaoInconsistencia contabil;
        // Entries 2 and 3 are the first and fourth items of the zoom list; "10%" reads the same in
        // both languages. The last entry is the accounting grid's first column heading.
        const auto legendas = [&] {
            return QStringList{
                preview.windowTitle(),
                preview.B_Sair->text(),
                preview.AdrockComboBox1->itemText(0),
                preview.AdrockComboBox1->itemText(3),
                preview.L_Status->text(),
                exportar.windowTitle(),
                exportar.B_Localiza->text(),
                exportar.Label11->text(),
                erro.windowTitle(),
                erro.Copiarinformaestcnicas1->text(),
                contabil.windowTitle(),
                contabil.B_Imprime->toolTip(),
                contabil.cxGrid1->model()->headerData(0, Qt::Horizontal).toString(),
            };
        };
        const QStringList portugues{"Visualização",
                                    "&Sair",
                                    "Largura da Página",
                                    "10%",
                                    "Página 1 de 6",
                                    "Exportar",
                                    "&Salvar",
                                    "Caminho",
                                    "Mensagem",
                                    "Copiar informações técnicas",
                                    "Inconsistências Contábeis",
                                    "Imprimir o relatório",
                                    "Empresa"};
        QCOMPARE(legendas(), portugues);
        // After the switch to English, each of the four windows shows its new text without being
        // opened again.
        idiomas_->setActiveLanguage(3);
        QCOMPARE(legendas(),
                 QStringList({"Preview", "E&xit", "Page Width", "10%", "Page 1 of 6", "Export",
                              "&Save", "Path", "Message", "Copy technical details",
                              "Accounting Inconsistencies", "Print the report", "Company"}));
        idiomas_->setActiveLanguage(1);
        QCOMPARE(legendas(), portugues);
    }

    // The printed page header, the group captions and the page text in each language, read
    // back from the element dump; numbers, dates and the plant's descriptions print alike.
    void printedReport_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("captions");  // title, company, period, "to", lot, page,
                                                    // mother order (from the statement)
        QTest::addColumn<QString>("totalGeral");
        // The statements' operation and product type as printed (the data stays Portuguese).
        QTest::addColumn<QStringList>("valores");
        // The mother-order caption comes from the statement, not from the layout, yet it is
        // translated too.
        QTest::newRow("Portuguese")
            << 1
            << QStringList({"Rendimento Desossa", "Empresa:", "Período Programação:", "a",
                            "0 - <Todos>", "Página 1 de 3", "<Todas>"})
            << "Total Geral" << QStringList({"Produção", "PRODUTO"});
        QTest::newRow("Spanish") << 2
                                 << QStringList({"Rendimiento Deshuese",
                                                 "Empresa:", "Período Programación:", "a",
                                                 "0 - <Todos>", "Página 1 de 3", "<Todas>"})
                                 << "Total General" << QStringList({"Producción", "PRODUCTO"});
        QTest::newRow("English") << 3
                                 << QStringList({"Deboning Yield", "Company:", "Scheduling Period:",
                                                 "to", "0 - <All>", "Page 1 of 3", "<All>"})
                                 << "Grand Total" << QStringList({"Production", "PRODUCT"});
    }
    void printedReport() {
        QFETCH(int, language);
        QFETCH(QStringList, captions);
        QFETCH(QString, totalGeral);
        QFETCH(QStringList, valores);
        ParametrosRelatorio p = novembro();
        p.filtros.familia = 10;
        // The Portuguese print is taken first, as the reference for the figures compared after the
        // switch.
        const QStringList portugues = impresso(p);
        idiomas_->setActiveLanguage(language);
        const QStringList doc = impresso(p);
        // Operation and product type come from the statements' data but print in the active
        // language.
        QCOMPARE(QStringList({texto(doc, "TIPO_PROCESSO"), texto(doc, "subTIPO_LABEL")}), valores);
        // The sheet of printed lines names them alike; the preview's keys keep the data.
        const engine::Document documento = gerar(p);
        QVERIFY(!documento.tables.empty() && !documento.tables[0].rows.empty());
        QCOMPARE(documento.tables[0].rows[0][0].toString(), valores[0]);
        bool chave = false;
        // The preview's keys keep the stored value "PRODUTO" whatever the language prints.
        for (const engine::Element& e : documento.pages[0].elements)
            chave = chave || e.dataKey.value("tipo").toString() == QLatin1String("PRODUTO");
        QVERIFY(chave);

        QCOMPARE(QStringList({texto(doc, "ppLblTitulo"), texto(doc, "ppLblEmpresa"),
                              texto(doc, "ppLblPeriodo"), texto(doc, "ppLblPeriodoA"),
                              texto(doc, "ppLabel33"), texto(doc, "ppSystemVariablePagina"),
                              texto(doc, "P_TABELA_MAE")}),
                 captions);
        QCOMPARE(texto(doc, "ppLblTotalGeral"), totalGeral);
        // The company and family descriptions come from the plant and print the same in every
        // language.
        QCOMPARE(texto(doc, "P_EMPRESA"), QStringLiteral("1 -  Frigorífico Sul"));
        QCOMPARE(texto(doc, "ppLabel32"), QStringLiteral("10 - Bovinos"));
        QCOMPARE(texto(doc, "P_DATA_MOVIMENTO"), QStringLiteral("01/11/2026"));
        // Every figure, in the workstation's form, the same in every language.
        static const QRegularExpression numero(QStringLiteral("\\|-?[0-9.]*[0-9],[0-9]+( ?%)?$"));
        // Comparing the filtered lists in order shows that every figure prints the same in every
        // language.
        QCOMPARE(doc.filter(numero), portugues.filter(numero));
        // More than twenty figures makes sure the filter matched the report's figures rather than
        // a handful.
        QVERIFY(doc.filter(numero).size() > 20);
    }

    // Qt's standard dialog buttons in the library's languages; a text no catalog holds, or
    // one translated only in another context, shows in Portuguese.
    void standardButtonsAndFallback_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("buttons");  // Yes, No, Cancel, OK
        QTest::newRow("Portuguese") << 1 << QStringList({"&Sim", "&Não", "Cancelar", "OK"});
        QTest::newRow("Spanish") << 2 << QStringList({"&Sí", "&No", "Cancelar", "Aceptar"});
        QTest::newRow("English") << 3 << QStringList({"&Yes", "&No", "Cancel", "OK"});
    }
    void standardButtonsAndFallback() {
        QFETCH(int, language);
        QFETCH(QStringList, buttons);
        QMessageBox box(QMessageBox::Question, QString(), QString(),
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        // The box is built in Portuguese before the switch, so its Yes, No and Cancel buttons show
        // that an open box takes the new language.
        idiomas_->setActiveLanguage(language);  // the open box follows too
        // OK is added after the switch and so is created directly in the active language.
        auto* ok = box.addButton(QMessageBox::Ok);
        QCOMPARE(
            QStringList({box.button(QMessageBox::Yes)->text(), box.button(QMessageBox::No)->text(),
                         box.button(QMessageBox::Cancel)->text(), ok->text()}),
            buttons);

        const char* semTraducao = "Texto que nenhum catálogo traz";
        // A text no catalog holds comes back as written, in Portuguese.
        QCOMPARE(QCoreApplication::translate("norva::TF_RRendimentoDesossa", semTraducao),
                 QString::fromUtf8(semTraducao));
        // "Total Geral" is translated in the printed report, but in the TF_Erro context it has no
        // translation and stays in Portuguese.
        QCOMPARE(QCoreApplication::translate("norva::TF_Erro", "Total Geral"),
                 QStringLiteral("Total Geral"));
    }
};

QTEST_MAIN(TestLanguages)
#include "tst_languages.moc"
