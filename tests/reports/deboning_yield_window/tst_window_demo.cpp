// The report window on the demo month, driven through its real widgets and its real preview:
// whatever the user did before in the same window, a preview shows what `norva-desossa render`
// prints for the same filters, and a click on a printed line opens that line's rows.
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QProgressDialog>
#include <QTableWidget>
#include <QtTest>

#include "../../support/dialog_hook.h"
#include "../deboning_yield/report_plant.h"
#include "core/format_settings.h"
#include "db/database.h"
#include "forms/dispatch.h"
#include "forms/toolbar_button.h"
#include "plantdb/demo.h"
#include "report_window.h"
#include "report_windows/U_Preview.h"
#include "report_windows/page_view.h"
#include "reports/deboning_yield_window/U_RRendimentoDesossa.h"
#include "reports/deboning_yield_window/trace_window.h"
#include "services/language_dispatcher.h"

using namespace norva;

namespace {

#ifdef NORVA_DRILL_DOWN_STRIDE
// With a stride n, only every n-th line of each tipo is clicked, starting with the first. The
// build can set a larger stride where each click is slow. The count check near the end of
// drillDownSums divides by the same stride, so it still holds.
constexpr int kPasso = NORVA_DRILL_DOWN_STRIDE;
#else
// With no stride defined by the build, every printed line is clicked.
constexpr int kPasso = 1;
#endif

// The dump without the emission time, which differs between two runs.
QStringList semEmissao(QStringList lines) {
    // Drops each dump line that names the emission-time component, so a window preview and a later
    // `render` run compare equal even though they were made at different moments.
    lines.removeIf([](const QString& l) { return l.contains("|ppSystemVariableEmissao|"); });
    return lines;
}

// What the rows' window showed: its sums per kind.
struct Aberta {
    QVariantMap chave;
    // Number of rows the rows' window reported through linhas(), not the table's visible row
    // count.
    int linhas = 0;
    // Sums of boxes, pieces and weight of the rows, each keyed by the row's kind string (for
    // example "PRODUCAO" or "ENTRADA"), so they can be set against the figures of one printed
    // line.
    QMap<QString, double> caixas, pecas, peso;
};

}  // namespace

// Runs all its tests against one demo plant, one open database and one language dispatcher. A
// single dialog hook reacts to every modal dialog. Each test sets naPrevia_ or noDialogo_ before
// clicking a button, so its checks run while the preview or dialog is still open, and init()
// clears them again.
class TestWindowDemo : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // Path of the demo plant inside dir_. It is given both to the window's database and to the
    // `render` command, so both read the same data.
    QString plant_;
    std::unique_ptr<db::Database> database_;
    std::unique_ptr<services::LanguageDispatcher> idiomas_;
    std::unique_ptr<test_support::DialogHook> hook_;
    std::function<void(TF_Preview&)> naPrevia_;
    // Receives every dialog that is neither a report preview nor a rows' window, for example the
    // print dialog in sequences().
    std::function<void(QDialog&)> noDialogo_;
    QList<QStringList> previas_;  // the document of every report preview shown
    QList<Aberta> abertas_;
    // Filled by the exception handler installed in initTestCase, so an exception thrown inside a
    // slot becomes a test failure instead of being lost.
    QStringList erros_;

    // The element dump `render` prints for the window's filters.
    QStringList render(const TF_RRendimentoDesossa& w, int language) {
        // Company and period are fixed in these arguments. Only the two break checkboxes are taken
        // from the window, so this dump matches the preview only while the window keeps these same
        // filters.
        QStringList args = {"render",
                            "--db",
                            plant_,
                            "--company",
                            "1",
                            "--from",
                            "2026-11-01",
                            "--to",
                            "2026-11-30",
                            "--format",
                            "elements",
                            "--language",
                            QString::number(language)};
        if (w.ckbQuebraContratoVendaExportacao->isChecked())
            args << "--contract";
        if (w.ckQuebrarPorLinhaAbate->isChecked())
            args << "--by-slaughter-line";
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // With this locale set, `render` prints the same comma decimals as the Brazilian format
        // settings the window uses.
        env.insert("LC_ALL", "pt_BR.UTF-8");  // the window's separators
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(NORVA_DESOSSA_PATH), args);
        // On a timeout or a non-zero exit, the result is a one-line list holding stderr. A
        // comparison against it then fails and shows the reason, instead of comparing against an
        // empty dump.
        if (!p.waitForFinished(120000) || p.exitCode() != 0)
            return {QStringLiteral("render failed: ") +
                    QString::fromUtf8(p.readAllStandardError())};
        // SkipEmptyParts drops the empty entry that the trailing newline would otherwise add.
        return QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    }

    // One text element of every line that opens rows, with its band's printed figures.
    struct Impressa {
        QVariantMap chave;
        QMap<QString, QString> textos;  // component → text, of the line's band on its page
    };
    // Walks pages and elements in print order and keeps only text elements that carry a data key.
    // A run of adjacent elements with the same key and the same "#band" identity becomes one
    // Impressa. That identity is the band name followed by the page number and the element's y.
    // For example, band "B" on page 0 at y 120 gives "B0120".
    static QList<Impressa> linhasImpressas(const engine::Document& d) {
        QList<Impressa> out;
        for (int p = 0; p < d.pageCount(); ++p) {
            const auto& elements = d.pages[size_t(p)].elements;
            for (size_t i = 0; i < elements.size(); ++i) {
                const engine::Element& e = elements[i];
                if (e.dataKey.isEmpty() || e.kind != engine::Element::Kind::Text)
                    continue;
                // Only the last collected line is compared. A key that comes back after another
                // line, or in another band or row, starts a new entry, and drillDownSums clicks
                // that entry separately.
                if (!out.isEmpty() && out.last().chave == e.dataKey &&
                    out.last().textos.value("#band") ==
                        e.band + QString::number(p) + QString::number(e.rect.y())) {
                    out.last().textos[e.component] = e.text;
                    continue;
                }
                Impressa l;
                l.chave = e.dataKey;
                l.textos["#band"] = e.band + QString::number(p) + QString::number(e.rect.y());
                l.textos[e.component] = e.text;
                out << l;
            }
        }
        return out;
    }

  private slots:
    // Builds the demo plant once for the whole class, at a reduced scale, so every test shares the
    // same data and connection.
    void initTestCase() {
        QVERIFY(dir_.isValid());
        plant_ = dir_.filePath("plant");
        plantdb::DemoOptions options;
        options.scale = 0.05;
        plantdb::makeDemo(plant_, options);
        database_ = std::make_unique<db::Database>();
        database_->setParams({"SERVER NAME=" + plant_});
        database_->connect();
        // Brazilian formats make printed figures use "." for thousands and "," for decimals. The
        // parsing in drillDownSums relies on exactly that.
        core::formatSettings() = core::FormatSettings::brazilian();
        sessionCompany(1);
        idiomas_ = std::make_unique<services::LanguageDispatcher>();
        setExceptionHandler(
            [this](QObject*, const std::exception& e) { erros_ << exceptionMessage(e); });
        // The preview's serialized document is recorded before naPrevia_ runs, so previas_ holds
        // what was shown even when the callback clicks lines. For a rows' window, only the sums
        // per kind are kept.
        hook_ = std::make_unique<test_support::DialogHook>([this](QDialog& dialog) {
            if (auto* preview = qobject_cast<TF_Preview*>(&dialog)) {
                if (preview->ppViewer1->document())
                    previas_ << preview->ppViewer1->document()->serializePrinted();
                if (naPrevia_)
                    naPrevia_(*preview);
            } else if (auto* janela = qobject_cast<JanelaRastreio*>(&dialog)) {
                Aberta a;
                a.linhas = int(janela->linhas().size());
                for (const auto& l : janela->linhas()) {
                    a.caixas[l.kind] += l.caixas.toDouble();
                    a.pecas[l.kind] += l.pecas.toDouble();
                    a.peso[l.kind] += l.peso.toDouble();
                }
                abertas_ << a;
            } else if (noDialogo_) {
                noDialogo_(dialog);
            }
        });
    }
    void init() {
        abertas_.clear();
        previas_.clear();
        erros_.clear();
        naPrevia_ = {};
        noDialogo_ = {};
    }
    // Puts the session back to language 1 after every test, so a language step in one sequence
    // does not change the dumps of the next test.
    void cleanup() { idiomas_->setActiveLanguage(1); }
    void cleanupTestCase() {
        // The hook is removed first, so no dialog opened while the rest is torn down reaches
        // callbacks that capture this object.
        hook_.reset();
        setExceptionHandler({});
        idiomas_.reset();
        database_.reset();
    }

    // A click on any printed product, group, parent-group or raw-material line opens rows
    // whose sums per kind are the figures printed on that line, in every layout.
    void drillDownSums_data() {
        QTest::addColumn<bool>("contrato");
        QTest::addColumn<bool>("linhaAbate");
        QTest::newRow("production") << false << false;
        QTest::newRow("contract") << true << false;
        QTest::newRow("slaughter-line break") << false << true;
    }
    void drillDownSums() {
        QFETCH(bool, contrato);
        QFETCH(bool, linhaAbate);
        auto w = abrir();
        w->ckbQuebraContratoVendaExportacao->setChecked(contrato);
        w->ckQuebrarPorLinhaAbate->setChecked(linhaAbate);
        // The printed figures a kind's sums must equal, by component name.
        static const QRegularExpression linhaProduto(
            "^sub(CAIXAS|PECAS|PESO)_(PRODUZIDAS|SOBRA_ANTERIOR|SOBRA_PERIODO|CONDENACAO)$");
        // Matches group and parent-group totals. For example, "ppDBCalcPesoProdGrupoPai" gives
        // "Peso", upper-cased to PESO, and "Prod", which maps to PRODUCAO. The "Pai" ending marks
        // the parent-group level.
        static const QRegularExpression linhaGrupo("^ppDBCalc(Pecas|Peso)(Prod|Cond)GrupoP?a?i?$");
        // Maps the kind as spelled in component names to the KIND the rows carry, so a product
        // suffix and a group abbreviation reach the same row sums.
        const QMap<QString, QString> kinds = {
            {"PRODUZIDAS", "PRODUCAO"},           {"Prod", "PRODUCAO"},
            {"SOBRA_ANTERIOR", "SOBRA_ANTERIOR"}, {"SOBRA_PERIODO", "SOBRA_PERIODO"},
            {"CONDENACAO", "CONDENACAO"},         {"Cond", "CONDENACAO"}};
        QStringList falhas;
        // Collects the levels that had at least one figure compared. The test later requires all
        // four, so a layout that printed no group or raw-material figure fails.
        QSet<QString> niveis;
        int linhas = 0, comparados = 0;
        naPrevia_ = [&](TF_Preview& preview) {
            QMap<QString, int> vistas;
            for (const Impressa& l : linhasImpressas(*preview.ppViewer1->document())) {
                // Every line of a kind, or every n-th (the first always) where the sanitizers
                // make each click slow.
                if (vistas[l.chave.value("tipo").toString()]++ % kPasso != 0)
                    continue;
                // Cleared before each activation, so exactly one rows' window must open for this
                // line alone.
                abertas_.clear();
                // Emitting lineActivated directly reaches lines on any page without scrolling. The
                // rows' window opens modally inside this call, and the hook records its sums
                // before the emit returns.
                emit preview.ppViewer1->lineActivated(l.chave);
                if (abertas_.size() != 1) {
                    falhas << "no window for " + QVariant(l.chave).toString();
                    continue;
                }
                ++linhas;
                const Aberta& a = abertas_.first();
                const QString quem = QStringLiteral("%1 %2 run %3")
                                         .arg(l.chave.value("tipo").toString(),
                                              l.chave.value("produto").toString() + "/" +
                                                  l.chave.value("grupo").toString() + "/" +
                                                  l.chave.value("grupo_pai").toString(),
                                              l.chave.value("run").toString());
                for (auto it = l.textos.begin(); it != l.textos.end(); ++it) {
                    QString componente = it.key();
                    // In the contract layout, components carry a "Contrato" suffix. Chopping its 8
                    // characters lets the same patterns and kind map apply.
                    if (componente.endsWith("Contrato"))
                        componente.chop(8);
                    QString kind, medida;
                    if (const auto m = linhaProduto.match(componente); m.hasMatch()) {
                        kind = kinds.value(m.captured(2));
                        medida = m.captured(1);
                        niveis << "produto";
                    } else if (const auto g = linhaGrupo.match(componente); g.hasMatch()) {
                        kind = kinds.value(g.captured(2));
                        medida = g.captured(1).toUpper();
                        niveis << (componente.endsWith("Pai") ? "grupo pai" : "grupo");
                    } else if (l.chave.value("tipo") == QStringLiteral("MATÉRIA-PRIMA") &&
                               (componente == "QUANTIDADE" || componente == "PESO")) {
                        kind = "ENTRADA";
                        medida = componente == "PESO" ? "PESO" : "PECAS";
                        niveis << "matéria-prima";
                    } else {
                        // Components that are not figures of a kind, such as captions or codes,
                        // are not compared.
                        continue;
                    }
                    QString texto = it.value();
                    // Turns printed Brazilian text into a number. For example, "1.234,567" loses
                    // its dots to give "1234,567", the comma becomes a point to give "1234.567",
                    // and the result is 1234.567.
                    const double impresso = texto.remove('.').replace(',', '.').toDouble();
                    const QMap<QString, double>& somas =
                        medida == "PESO" ? a.peso : (medida == "PECAS" ? a.pecas : a.caixas);
                    ++comparados;
                    // Figures print with three decimals, so a correct sum can differ from its
                    // printed rounding by up to 0.0005. The tolerance sits just above that.
                    if (qAbs(somas.value(kind) - impresso) > 0.0006)
                        falhas << QStringLiteral("%1: %2 %3 printed %4, rows %5")
                                      .arg(quem, kind, medida)
                                      .arg(impresso, 0, 'f', 3)
                                      .arg(somas.value(kind), 0, 'f', 3);
                }
            }
        };
        w->B_Visualiza->click();
        QVERIFY2(erros_.isEmpty(), qPrintable(erros_.join('\n')));
        // Shows at most the first 20 mismatches.
        QVERIFY2(falhas.isEmpty(), qPrintable(falhas.mid(0, 20).join('\n')));
        QCOMPARE(niveis.size(), 4);
        // At least about fifty lines must have opened, scaled down by the stride. The next check
        // requires more figures than lines, so most lines had several figures compared.
        QVERIFY(linhas > 50 / kPasso);
        QVERIFY(comparados > linhas);
    }

    // Reading a line's rows lets the preview's events through from the start; Esc over the
    // preview, or Cancel in the progress window shown past the delay, stops the reading: no
    // rows' window, no error, the preview stays, and the next click opens its line.
    void drillDownCancel_data() {
        QTest::addColumn<bool>("janelaProgresso");
        QTest::newRow("Esc over the preview") << false;
        QTest::newRow("Cancel in the progress window") << true;
    }
    void drillDownCancel() {
        QFETCH(bool, janelaProgresso);
        auto w = abrir();
        bool viuProgresso = false, previaAberta = false, eventoPassou = false;
        naPrevia_ = [&](TF_Preview& preview) {
            QVariantMap grupo;
            for (const Impressa& l : linhasImpressas(*preview.ppViewer1->document()))
                if (l.chave.value("grupo") == "10.1" && !l.chave.contains("produto")) {
                    grupo = l.chave;
                    break;
                }
            QVERIFY(!grupo.isEmpty());
            // A delay of 0 shows the progress window as soon as reading starts. A 60-second delay
            // keeps it hidden, so the Esc key goes to the preview instead.
            w->setProgressDelay(janelaProgresso ? 0 : 60000);
            // A zero-time timer fires only when the event loop turns. If it runs during the
            // activation below, that proves the reading lets the preview's events through.
            // eventoPassou records this.
            QTimer::singleShot(0, &preview, [&] {
                eventoPassou = true;
                if (QProgressDialog* d = w->progressDialog()) {
                    // The progress window must be visible and a child of the preview, not of the
                    // report window.
                    viuProgresso = d->isVisible() && d->parentWidget() == &preview;
                    QTest::keyClick(d, Qt::Key_Escape);  // QProgressDialog: Esc is Cancel
                } else {
                    QTest::keyClick(preview.ppViewer1, Qt::Key_Escape);
                }
            });
            emit preview.ppViewer1->lineActivated(grupo);
            // Read right after the cancelled activation returns: the preview must still be
            // showing.
            previaAberta = preview.isVisible();
            QCOMPARE(abertas_.size(), 0);
            QVERIFY(!w->progressDialog());
            // With the long delay back, the second activation runs with no progress window and
            // must open exactly one rows' window.
            w->setProgressDelay(60000);
            emit preview.ppViewer1->lineActivated(grupo);
            QCOMPARE(abertas_.size(), 1);
        };
        w->B_Visualiza->click();
        QVERIFY2(erros_.isEmpty(), qPrintable(erros_.join('\n')));
        QVERIFY(eventoPassou);
        QVERIFY(previaAberta);
        QCOMPARE(viuProgresso, janelaProgresso);
    }

    // Steps in one window; after each step that shows the report, the preview equals the
    // command's dump for the same filters. V Visualiza, Pc Imprime cancelled, Pf Imprime to a
    // PDF file, T Tendência, D a click on a product line then close, L2/L1 a language switch,
    // C+/C- the contract layout on and off.
    void sequences_data() {
        QTest::addColumn<QStringList>("passos");
        QTest::newRow("preview") << QStringList{"V"};
        QTest::newRow("print cancelled, preview") << QStringList{"Pc", "V"};
        QTest::newRow("print to PDF, preview") << QStringList{"Pf", "V"};
        QTest::newRow("preview, print, preview") << QStringList{"V", "Pc", "V"};
        QTest::newRow("trend, preview") << QStringList{"T", "V"};
        QTest::newRow("drill-down, preview") << QStringList{"D", "V"};
        QTest::newRow("language, preview") << QStringList{"L2", "V", "L1", "V"};
        QTest::newRow("contract on, off") << QStringList{"C+", "V", "C-", "V"};
        QTest::newRow("print in contract, preview") << QStringList{"C+", "Pf", "V"};
    }
    void sequences() {
        QFETCH(QStringList, passos);
        QTemporaryDir scratch;
        auto w = abrir();
        int language = 1;
        for (const QString& passo : passos) {
            // Previews shown before this step. A V, D or T step must add exactly one.
            const int antes = previas_.size();
            if (passo == "V" || passo == "D") {
                if (passo == "D") {
                    // Activates the first printed line with a product code whose tipo is PRODUTO.
                    // It then waits up to 30 seconds for its rows' window, which the hook accepts,
                    // before the preview closes.
                    naPrevia_ = [&](TF_Preview& preview) {
                        const engine::Document* d = preview.ppViewer1->document();
                        for (const Impressa& l : linhasImpressas(*d)) {
                            if (l.chave.value("produto").toString().isEmpty() ||
                                l.chave.value("tipo") != "PRODUTO")
                                continue;
                            emit preview.ppViewer1->lineActivated(l.chave);
                            break;
                        }
                        QTRY_COMPARE_WITH_TIMEOUT(abertas_.size(), 1, 30000);
                    };
                }
                w->B_Visualiza->click();
                // Cleared right after the click, so a later V step does not activate lines again.
                naPrevia_ = {};
                QVERIFY2(erros_.isEmpty(), qPrintable(erros_.join('\n')));
                QCOMPARE(previas_.size(), antes + 1);
                // The last preview must equal the command's dump for the current checkboxes and
                // language, except for the emission time.
                QCOMPARE(semEmissao(previas_.last()), semEmissao(render(*w, language)));
            } else if (passo == "Pc" || passo == "Pf") {
                const QString pdf = scratch.filePath("impresso.pdf");
                // Only the PDF step fills in and accepts the print dialog. The Pc step leaves the
                // dialog to the hook, and the test expects no file afterwards.
                noDialogo_ = [&](QDialog& d) {
                    auto* dialog = qobject_cast<QPrintDialog*>(&d);
                    if (dialog && passo == "Pf") {
                        dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
                        dialog->printer()->setOutputFileName(pdf);
                        dialog->done(QDialog::Accepted);
                    }
                };
                w->B_Imprime->click();
                noDialogo_ = {};
                QVERIFY2(erros_.isEmpty(), qPrintable(erros_.join('\n')));
                QCOMPARE(QFile::exists(pdf), passo == "Pf");
            } else if (passo == "T") {
                w->B_Tendencia->click();
                QVERIFY2(erros_.isEmpty(), qPrintable(erros_.join('\n')));
                QCOMPARE(previas_.size(), antes + 1);
                // The trend preview must contain the trend chart's line element.
                QVERIFY(previas_.last().join('\n').contains("|ppGraficoTendencia|line|"));
            } else if (passo.startsWith('L')) {
                // The language number is kept, so later V steps ask `render` for the same language
                // the window now uses.
                language = passo.mid(1).toInt();
                idiomas_->setActiveLanguage(language);
            } else if (passo.startsWith('C')) {
                w->ckbQuebraContratoVendaExportacao->setChecked(passo == "C+");
            }
        }
    }
};

QTEST_MAIN(TestWindowDemo)
#include "tst_window_demo.moc"
