// Every control of the library's windows has an accessible name in the session's language,
// so that a screen reader can say what an icon-only or "..." button does; the names follow a
// language switch with the windows open.
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QScrollBar>
#include <QtTest>

#include "../../support/dialog_hook.h"
#include "../deboning_yield/report_fixture.h"
#include "../deboning_yield/report_plant.h"
#include "core/format_settings.h"
#include "forms/dispatch.h"
#include "library_windows/U_Erro.h"
#include "library_windows/U_ProcessarContabilizacaoInconsistencia.h"
#include "lookup/U_PesquisaGlobal.h"
#include "lookup/U_PesquisaGlobal2.h"
#include "lookup/U_PesquisaGlobal5.h"
#include "lookup/U_PesquisaGlobal5Report.h"
#include "lookup/lookup_form.h"
#include "report_windows/U_Preview.h"
#include "report_windows/U_RelatorioExportar.h"
#include "reports/deboning_yield/report_run.h"
#include "reports/deboning_yield_window/U_RRendimentoDesossa.h"
#include "reports/deboning_yield_window/trace_window.h"
#include "services/language_dispatcher.h"

using namespace norva;

namespace {

// What a user operates: a button, or a widget that takes the keyboard focus. A part of such
// a control (a combo's list, a grid's corner button) is the control's business.
bool operated(const QWidget* w) {
    if (w->isWindow() || qobject_cast<const QScrollBar*>(w))
        return false;
    return qobject_cast<const QAbstractButton*>(w) || w->focusPolicy() != Qt::NoFocus;
}

bool partOfAnother(const QWidget* w) {
    for (const QWidget* p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
        if (operated(p))
            return true;
    return false;
}

// Each control the window shows (or shows once it is up) by object path, with its
// accessible name.
QMap<QString, QString> names(QWidget& window) {
    QMap<QString, QString> out;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (w->window() != &window || !w->isVisibleTo(&window) || !operated(w) || partOfAnother(w))
            continue;
        QString path;
        for (const QWidget* p = w; p && p != &window; p = p->parentWidget())
            path.prepend(QLatin1Char('/') + (p->objectName().isEmpty()
                                                 ? QString::fromLatin1(p->metaObject()->className())
                                                 : p->objectName()));
        out.insert(window.objectName() + path, w->accessibleName());
    }
    return out;
}

// Names that read the same in Portuguese and English.
const QStringList kSameInEnglish{"Zoom", "Excel", "PDF", "OK"};

}  // namespace

class TestAccessibleNames : public QObject {
    Q_OBJECT

    std::unique_ptr<PlantFixture> plant_;
    std::unique_ptr<services::LanguageDispatcher> idiomas_;

    // The names of the windows in Portuguese, English and Portuguese again: none is empty,
    // English changes every one that has a translation, and the way back restores them.
    void checkLanguages(const std::function<QMap<QString, QString>()>& collect) {
        const QMap<QString, QString> portugues = collect();
        QVERIFY(!portugues.isEmpty());
        idiomas_->setActiveLanguage(3);
        const QMap<QString, QString> ingles = collect();
        idiomas_->setActiveLanguage(1);
        QCOMPARE(collect(), portugues);
        QCOMPARE(ingles.keys(), portugues.keys());
        QStringList faltando, iguais;
        for (auto it = portugues.begin(); it != portugues.end(); ++it) {
            if (it.value().trimmed().isEmpty() || ingles.value(it.key()).trimmed().isEmpty())
                faltando << it.key();
            else if (ingles.value(it.key()) == it.value() && !kSameInEnglish.contains(it.value()))
                iguais << it.key() + QLatin1Char('=') + it.value();
        }
        QVERIFY2(faltando.isEmpty(), qPrintable(QStringLiteral("without a name: ") +
                                                faltando.join(QStringLiteral(", "))));
        QVERIFY2(iguais.isEmpty(), qPrintable(QStringLiteral("not in English: ") +
                                              iguais.join(QStringLiteral(", "))));
    }

  private slots:
    void initTestCase() {
        core::formatSettings() = core::FormatSettings::brazilian();
        plant_ = std::make_unique<PlantFixture>();
        plant_->exec(planta());
        sessionCompany(1);
        idiomas_ = std::make_unique<services::LanguageDispatcher>();
        // The shared lookups the library keeps from its start.
        F_PesquisaGlobal5 = new TF_PesquisaGlobal5;
        F_PesquisaGlobal5Report = new TF_PesquisaGlobal5Report;
    }
    void cleanup() { idiomas_->setActiveLanguage(1); }
    void cleanupTestCase() {
        delete F_PesquisaGlobal5Report;
        delete F_PesquisaGlobal5;
        idiomas_.reset();
        plant_.reset();
    }

    // The report window, and each lookup it opens, while that lookup is up.
    void reportWindowAndLookups() {
        TF_RRendimentoDesossa w;
        w.runFormCreate();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        checkLanguages([&] { return names(w); });
        // The search buttons are told apart by what they look up.
        const QMap<QString, QString> todos = names(w);
        QSet<QString> pesquisas;
        for (QAbstractButton* b :
             {static_cast<QAbstractButton*>(w.btnFamilia), static_cast<QAbstractButton*>(w.btnLote),
              static_cast<QAbstractButton*>(w.btnOpMae),
              static_cast<QAbstractButton*>(w.btnOrdemProducao)})
            pesquisas << b->accessibleName();
        QCOMPARE(pesquisas.size(), 4);

        QStringList abertas;
        test_support::DialogHook hook(test_support::DialogHook::answering({}, [&](QDialog& d) {
            if (auto* pesquisa = qobject_cast<LookupForm*>(&d)) {
                abertas << pesquisa->objectName();
                checkLanguages([&] { return names(*pesquisa); });
            }
            d.reject();
        }));
        w.btnFamilia->click();
        w.btnLote->click();
        w.btnOrdemProducao->click();
        QCOMPARE(abertas.size(), 3);
    }

    // Preview (icon-only page buttons, page box, zoom list, find bar, thumbnails, pages), export
    // dialog, the window of a line's rows, error window, accounting inconsistencies and the
    // lookups the report window does not open.
    void otherWindows() {
        deboning_yield::ParametrosRelatorio p;
        p.filtros.empresa = 1;
        p.filtros.dataInicial = core::DateTime::fromDate(2026, 11, 1);
        p.filtros.dataFinal = core::DateTime::fromDate(2026, 11, 30);
        deboning_yield::completarParametros(p);
        deboning_yield::RelatorioDados dados;
        deboning_yield::RelatorioRendimentoDesossa relatorio(dados);
        engine::FillOptions o;
        o.formatSettings = core::FormatSettings::brazilian();
        TF_Preview preview;
        preview.setDocument(relatorio.executar(p, o));
        TF_RelatorioExportar exportar;
        TF_Print_Form5 exportador;
        JanelaRastreio rastreio({}, false, {{QStringLiteral("produto"), 101001}}, exportador);
        TF_Erro erro;
        TF_ProcessarContabilizacaoInconsistencia contabil;
        TF_PesquisaGlobal global;
        TF_PesquisaGlobal2 global2;
        for (QWidget* janela : std::initializer_list<QWidget*>{
                 &preview, &exportar, &rastreio, &erro, &contabil, &global, &global2}) {
            checkLanguages([&] { return names(*janela); });
        }
        // The page buttons show only a picture: their names say where they go.
        QCOMPARE(preview.SpeedButton3->accessibleName(), QStringLiteral("Primeira página"));
        QCOMPARE(preview.SpeedButton6->accessibleName(), QStringLiteral("Última página"));
    }
};

QTEST_MAIN(TestAccessibleNames)
#include "tst_accessible_names.moc"
