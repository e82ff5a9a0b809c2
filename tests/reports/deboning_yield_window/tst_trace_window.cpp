// A click, or Enter, on a line of the report's preview opens the rows behind that line, with
// real widgets: the report window, its preview and the rows' window.
#include <QApplication>
#include <QDateEdit>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QtTest>

#include "../../support/dialog_hook.h"
#include "../../support/readers.h"
#include "../deboning_yield/report_fixture.h"
#include "../deboning_yield/report_plant.h"
#include "core/format_settings.h"
#include "forms/dispatch.h"
#include "forms/toolbar_button.h"
#include "report_window.h"
#include "report_windows/U_Preview.h"
#include "reports/deboning_yield_window/U_RRendimentoDesossa.h"
#include "reports/deboning_yield_window/trace_window.h"
#include "services/language_dispatcher.h"

using namespace norva;

namespace {

// What the rows' window showed.
struct Aberta {
    QVariantMap chave;
    QString linha;
    QStringList kinds;              // KIND of each row
    QMap<QString, double> peso;     // sum of the weights by kind
    QMap<QString, QString> totais;  // weight column of the totals, by kind caption
    QStringList origens;            // the source column as shown
    int linhas = 0;
};

}  // namespace

class TestTraceWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<PlantFixture> plant_;
    std::unique_ptr<test_support::DialogHook> hook_;
    std::function<void(TF_Preview&)> naPrevia_;
    std::function<void(JanelaRastreio&)> naJanela_;
    QList<Aberta> abertas_;
    QStringList erros_;

    // Clicks, as the user does, on the line of the preview whose data key holds `entries`.
    static bool clicar(TF_Preview& preview, const QVariantMap& entries) {
        PageView* view = preview.ppViewer1;
        const engine::Document* document = view->document();
        for (int p = 0; p < document->pageCount(); ++p) {
            for (const engine::Element& e : document->pages[size_t(p)].elements) {
                bool matches = !e.dataKey.isEmpty();
                for (auto it = entries.begin(); matches && it != entries.end(); ++it)
                    matches = e.dataKey.value(it.key()) == it.value();
                if (!matches || e.kind != engine::Element::Kind::Text)
                    continue;
                view->gotoPage(p + 1);
                QScrollBar* bar = view->verticalScrollBar();
                bar->setValue(bar->value() + int(view->viewportRect(e).center().y()) -
                              view->viewport()->height() / 2);
                QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                                  view->viewportRect(e).center().toPoint());
                return true;
            }
        }
        return false;
    }

  private slots:
    void initTestCase() {
        core::formatSettings() = core::FormatSettings::brazilian();
        plant_ = std::make_unique<PlantFixture>();
        plant_->exec(planta() + QStringLiteral("insert into norva_pcp.movimento_condenacao values "
                                               "(1, 3001, 103, '2026-11-12', 2, 5.5);"));
        setExceptionHandler(
            [this](QObject*, const std::exception& e) { erros_ << exceptionMessage(e); });
        hook_ = std::make_unique<test_support::DialogHook>([this](QDialog& dialog) {
            if (auto* preview = qobject_cast<TF_Preview*>(&dialog)) {
                if (naPrevia_)
                    naPrevia_(*preview);
            } else if (auto* janela = qobject_cast<JanelaRastreio*>(&dialog)) {
                Aberta a;
                a.linha = janela->lblLinha->text();
                a.linhas = janela->tabela->model()->rowCount();
                for (int r = 0; r < a.linhas; ++r)
                    a.origens << janela->tabela->model()->index(r, 1).data().toString();
                for (const auto& l : janela->linhas()) {
                    a.kinds << l.kind;
                    a.peso[l.kind] += l.peso.toDouble();
                }
                for (int r = 0; r < janela->totais->rowCount(); ++r)
                    a.totais[janela->totais->item(r, 0)->text()] =
                        janela->totais->item(r, 3)->text();
                abertas_ << a;
                if (naJanela_)
                    naJanela_(*janela);
            }
        });
    }
    void init() {
        sessionCompany(1);
        abertas_.clear();
        erros_.clear();
        naPrevia_ = {};
        naJanela_ = {};
    }
    void cleanupTestCase() {
        hook_.reset();
        setExceptionHandler({});
        plant_.reset();
    }

    // Product, group, parent-group and raw-material lines each open their own rows, whose
    // sums by kind are what the line prints.
    void clickOpensTheLinesRows() {
        auto w = abrir();
        bool clicked = true;
        naPrevia_ = [&](TF_Preview& preview) {
            // A product with production and a condemnation.
            clicked = clicked && clicar(preview, {{"produto", "3001"}, {"tipo", "PRODUTO"}});
            // The group of the forty cuts, and its parent.
            clicked = clicked && clicar(preview, {{"grupo", "10.1"}, {"produto", QVariant()}});
            clicked = clicked && clicar(preview, {{"grupo_pai", "10"}, {"tipo", "PRODUTO"}});
            // A raw-material line.
            clicked = clicked && clicar(preview, {{"produto", "9000"}, {"tipo", "MATÉRIA-PRIMA"}});
            // Enter on the line highlighted last opens it again.
            QCOMPARE(preview.ppViewer1->highlightedKey().value("produto").toString(), "9000");
            QTest::keyClick(preview.ppViewer1, Qt::Key_Return);
        };
        w->B_Visualiza->click();
        QVERIFY2(erros_.isEmpty(), qPrintable(erros_.join('\n')));
        QVERIFY(clicked);
        QCOMPARE(abertas_.size(), 5);

        const Aberta& produto = abertas_[0];
        QCOMPARE(produto.kinds, (QStringList{"PRODUCAO", "CONDENACAO"}));
        QCOMPARE(produto.peso.value("PRODUCAO"), 80.0);
        QCOMPARE(produto.peso.value("CONDENACAO"), 5.5);
        QCOMPARE(produto.totais.value("Produção"), "80,000");
        QCOMPARE(produto.totais.value("Condenação"), "5,500");
        QVERIFY2(produto.linha.contains("3001 - Peito"), qPrintable(produto.linha));
        // Operation and sources in words, not the statements' codes.
        QVERIFY2(produto.linha.endsWith("operação Produção"), qPrintable(produto.linha));
        QCOMPARE(produto.origens, (QStringList{"Lote produzido", "Movimento de condenação"}));

        const Aberta& grupo = abertas_[1];
        QCOMPARE(grupo.linhas, 40);
        QCOMPARE(grupo.totais.value("Produção"), "700,000");

        // Parent group 10 holds group 10.1 only among measured groups.
        QCOMPARE(abertas_[2].linhas, 40);

        const Aberta& entrada = abertas_[3];
        QCOMPARE(entrada.kinds, (QStringList{"ENTRADA", "ENTRADA"}));
        QCOMPARE(entrada.totais.value("Entrada"), "1.000,000");
        QCOMPARE(entrada.origens, (QStringList{"Pesagem de desossa", "Pesagem de desossa"}));
        QCOMPARE(abertas_[4].kinds, entrada.kinds);
    }

    // Exportar writes the list to a spreadsheet of one sheet, named, headed and worded in the
    // session's language.
    void exportar_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("expected");  // sheets | headers of kind, source, weight | kinds
        QTest::newRow("Portuguese") << 1 << "['Relatório'] Tipo Origem Peso {'Produção'}";
        QTest::newRow("Spanish") << 2 << "['Informe'] Tipo Origen Peso {'Producción'}";
        QTest::newRow("English") << 3 << "['Report'] Kind Source Weight {'Production'}";
    }
    void exportar() {
        QFETCH(int, language);
        QFETCH(QString, expected);
        NORVA_REQUIRE_READER(test_support::hasOpenpyxl(), "openpyxl (python3-openpyxl)");
        services::LanguageDispatcher idiomas;
        idiomas.setActiveLanguage(language);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("rastreio.xlsx"));
        auto w = abrir();
        naPrevia_ = [&](TF_Preview& preview) {
            clicar(preview, {{"grupo", "10.1"}, {"produto", QVariant()}});
        };
        // The file dialog answers with the path; the question to open the file, No.
        naJanela_ = [&](JanelaRastreio& janela) {
            test_support::DialogHook respostas([&](QDialog& d) {
                if (auto* f = qobject_cast<QFileDialog*>(&d)) {
                    // Typed into the name box, as the user does, and saved.
                    f->setDirectory(dir.path());
                    f->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
                        ->setText(QStringLiteral("rastreio"));
                    d.accept();  // QFileDialog::accept, as the Save button calls it
                } else {
                    test_support::DialogHook::press(d, QMessageBox::No);
                }
            });
            janela.B_Exportar->click();
            QCOMPARE(respostas.opened.size(), 2);
            if (language == 1)
                QCOMPARE(respostas.opened[1].title, QStringLiteral(".:: Processo Concluído ::."));
        };
        w->B_Visualiza->click();
        QVERIFY2(erros_.isEmpty(), qPrintable(erros_.join('\n')));
        QVERIFY(QFile::exists(path));
        QProcess python;
        python.start(QStringLiteral("/usr/bin/python3"),
                     {"-c",
                      "import sys, openpyxl\n"
                      "book = openpyxl.load_workbook(sys.argv[1])\n"
                      "rows = list(book.worksheets[0].iter_rows(values_only=True))\n"
                      "h = rows[0]\n"
                      "print(len(rows) - 1, sum(r[-1] for r in rows[1:]))\n"
                      "print(book.sheetnames, h[4], h[5], h[-1], {r[4] for r in rows[1:]})\n",
                      path});
        QVERIFY(python.waitForFinished(60000));
        QCOMPARE(QString::fromUtf8(python.readAllStandardOutput()).trimmed(),
                 QStringLiteral("40 700.0\n") + expected);
    }
};

QTEST_MAIN(TestTraceWindow)
#include "tst_trace_window.moc"
