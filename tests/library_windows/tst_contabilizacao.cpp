/*
 * Drives the library's accounting-inconsistency window and its report on a fresh plant per test,
 * adopted by a Database named "Data_Base". TF_Erro::Translate gets an error carrying the
 * accounting marker; InconsistenciaUser's hook reads what the modal window lists and clicks
 * B_Sair. From the end of init, a SQLite trace records every statement with its bound values.
 * Tests use it to check that the reset function ran exactly once. The report test fills the
 * window's report with a fixed print time and checks its elements, then writes a PDF and reads it
 * back with pdftotext.
 */
#include <sqlite3.h>

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QProcess>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <memory>

#include "../support/dialog_hook.h"
#include "core/error.h"
#include "core/format_settings.h"
#include "db/database.h"
#include "db/query.h"
#include "library_windows/U_Erro.h"
#include "library_windows/U_ProcessarContabilizacaoInconsistencia.h"
#include "plantdb/dialect.h"
#include "plantdb/plantdb.h"
#include "report_engine/render.h"
#include "report_engine/report.h"
#include "shared/U_NORVA.h"

using namespace norva;

namespace {

using TF_Inconsistencia = TF_ProcessarContabilizacaoInconsistencia;

// What the inconsistency window held while it was on screen.
struct Showing {
    QString title;
    QStringList headers;
    QList<int> headerAlignments;
    QStringList firstColumn;
    // Values of column 5, the Descrição column, one per row.
    QStringList descricoes;
    QString footer;
};

// Acts as the user on each window the library runs modally: notes what an inconsistency
// window shows, then clicks B_Sair.
class InconsistenciaUser {
  public:
    // Every modal dialog must be the inconsistency window; a failed QVERIFY returns from the
    // callback only. Headers, alignments and cells are read before B_Sair is clicked, while the
    // window still holds its list.
    InconsistenciaUser()
        : hook([this](QDialog& dialog) {
              auto* w = qobject_cast<TF_Inconsistencia*>(&dialog);
              QVERIFY(w);
              Showing s;
              s.title = w->windowTitle();
              const QAbstractItemModel* model = w->cxGrid1->model();
              for (int c = 0; c < model->columnCount(); ++c) {
                  s.headers << model->headerData(c, Qt::Horizontal).toString();
                  s.headerAlignments
                      << model->headerData(c, Qt::Horizontal, Qt::TextAlignmentRole).toInt();
              }
              for (int r = 0; r < model->rowCount(); ++r) {
                  s.firstColumn << model->index(r, 0).data().toString();
                  s.descricoes << model->index(r, 5).data().toString();
              }
              s.footer = w->cxGrid1Footer->text();
              showings.append(s);
              QTest::mouseClick(w->B_Sair, Qt::LeftButton);
          }) {}

    QList<Showing> showings;
    test_support::DialogHook hook;
};

// sqlite3_expanded_sql substitutes the bound values into the statement text. Its result must be
// freed with sqlite3_free, and a null result is skipped.
int traceStatement(unsigned, void* context, void* statement, void*) {
    auto* statements = static_cast<QStringList*>(context);
    if (char* sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(statement))) {
        statements->append(QString::fromUtf8(sql));
        sqlite3_free(sql);
    }
    return 0;
}

// An error text carrying the upper-case accounting marker, which routes Translate to the
// accounting branch.
const QString kCtb = QStringLiteral("ORA-20100: CTB_ONLINE - lançamento sem conta contábil");

// Grows in whole sentences until it reaches at least 320 characters, then ends with "FIM". The
// result is longer than the 250 characters the grid keeps, while the report memo must print all of
// it.
QString longDescription() {
    QString text = QStringLiteral("Conta contábil não cadastrada para o histórico 4711. ");
    while (text.size() < 320)
        text += QStringLiteral("Verifique o plano de contas da filial. ");
    return text + QStringLiteral("FIM");
}

}  // namespace

class TestContabilizacao : public QObject {
    Q_OBJECT

  private:
    // Recreated by init and dropped by cleanup, so each test gets its own plant.
    std::unique_ptr<QTemporaryDir> dir_;
    sqlite3* host_ = nullptr;
    NorvaDbHandle* handle_ = nullptr;
    std::unique_ptr<db::Database> database_;
    QStringList statements_;

    // These helpers go through db::Query on the adopted database, not through host_ directly.
    static void exec(const QString& sql) {
        db::Query q;
        q.setSql(sql);
        q.execSQL();
    }
    static int count(const QString& table) {
        db::Query q;
        q.setSql("select count(*) n from " + table);
        q.open();
        return q.fieldByName("n").toInt();
    }
    // Three rows, deliberately not in display order: key 502 (company 1, the 14th, NFE), key 501
    // (company 1, the 10th, NFS) and key 503 (company 12, the 14th, DUP). Only 501 gets the long
    // description.
    static void addPending(const QString& table) {
        db::Query q;
        q.setSql("insert into " + table +
                 " (codigo_empresa, data, chave, especie, documento, descricao_erro) values "
                 "(:e, :d, :c, :es, :doc, :desc)");
        const struct {
            int empresa;
            const char* data;
            int chave;
            const char* especie;
            const char* documento;
        } rows[] = {{1, "2026-12-14", 502, "NFE", "NF-1234"},
                    {1, "2026-12-10", 501, "NFS", "NF-0999"},
                    {12, "2026-12-14", 503, "DUP", "DP-77"}};
        for (const auto& r : rows) {
            q.setParam("e", r.empresa);
            q.setParam("d", QString::fromLatin1(r.data));
            q.setParam("c", r.chave);
            q.setParam("es", QString::fromLatin1(r.especie));
            q.setParam("doc", QString::fromLatin1(r.documento));
            q.setParam("desc", r.chave == 501 ? longDescription()
                                              : QStringLiteral("Centro de custo inválido"));
            q.execSQL();
        }
    }
    // Exactly one traced statement may call the reset function.
    bool zeraRan() const { return statements_.filter("norva_zera_inconsistencia()").size() == 1; }
    // Pending deferred deletes are delivered first, so windows already scheduled with deleteLater
    // are not counted.
    static int liveWindows() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            n += qobject_cast<TF_Inconsistencia*>(w) != nullptr;
        return n;
    }

  private slots:
    // The session company is set through the dialect statement before tracing starts, so setup
    // statements stay out of statements_.
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        plantdb::create(dir_->path());
        host_ = plantdb::open(dir_->path());
        handle_ = db::makeHandle(NORVA_DRIVER_SQLITE, host_);
        database_ = std::make_unique<db::Database>(QStringLiteral("Data_Base"));
        database_->adopt(handle_);
        exec("insert into norva_fis.empresa values (1, 'Frigorífico Sul ltda')");
        db::Query q;
        q.setSql(plantdb::dialectSql(plantdb::Stmt::SetEmpresa, plantdb::Engine::Sqlite));
        q.setParam("empresa", 1.0);
        q.execSQL();
        statements_.clear();
        sqlite3_trace_v2(host_, SQLITE_TRACE_STMT, traceStatement, &statements_);
    }

    // Tracing stops before the connection closes. The Database goes before the handle it adopted
    // is released.
    void cleanup() {
        sqlite3_trace_v2(host_, 0, nullptr, nullptr);
        database_.reset();
        db::releaseHandle(handle_);
        sqlite3_close(host_);
        dir_.reset();
    }

    void pendingRowsShownThenReset() {
        addPending("norva_fis.inconsistencia_pendente");
        TF_Erro erro;
        InconsistenciaUser closer;
        erro.Translate(nullptr, core::Error(kCtb));

        QCOMPARE(closer.hook.opened.size(), 1);
        QVERIFY(!closer.hook.opened.first().leftOpen);
        QCOMPARE(closer.showings.size(), 1);
        const Showing& s = closer.showings.first();
        QCOMPARE(s.title, "Inconsistências Contábeis");
        QCOMPARE(s.headers,
                 (QStringList{"Empresa", "Data", "Chave", "Espécie", "Documento", "Descrição"}));
        for (int alignment : s.headerAlignments)
            QCOMPARE(alignment, int(Qt::AlignCenter));
        // By date, then by kind.
        QCOMPARE(s.firstColumn, (QStringList{"1", "12", "1"}));
        // The grid cuts the first row's description to its first 250 characters.
        QCOMPARE(s.descricoes[0], longDescription().left(250));
        QCOMPARE(s.descricoes[1], "Centro de custo inválido");
        QCOMPARE(s.footer, "Total:3");

        // The error's own text never reaches the user.
        QVERIFY(erro.isHidden());
        QVERIFY(erro.sMensagemTecnica.isEmpty());
        // Both tables end up empty after the window closes.
        QCOMPARE(count("norva_fis.inconsistencia_pendente"), 0);
        QCOMPARE(count("norva_fis.inconsistencia_contabilizacao"), 0);
        QVERIFY(zeraRan());
        QCOMPARE(liveWindows(), 0);
    }

    // With no pending rows, no window opens, yet the reset still runs.
    void emptyListShowsNothing() {
        TF_Erro erro;
        InconsistenciaUser closer;
        erro.Translate(nullptr, core::Error(kCtb));
        QVERIFY(closer.hook.opened.isEmpty());
        QVERIFY(erro.isHidden());
        QVERIFY(zeraRan());
        QCOMPARE(liveWindows(), 0);
    }

    // The window's list cannot be read: the reset still runs and the query's error reaches
    // the caller.
    void windowFailureResetsThenPropagates() {
        addPending("norva_fis.inconsistencia_pendente");
        // Overriding the three-argument substr on the host connection makes any statement that
        // calls it fail with this text.
        sqlite3_create_function(
            host_, "substr", 3, SQLITE_UTF8, nullptr,
            [](sqlite3_context* context, int, sqlite3_value**) {
                sqlite3_result_error(context, "substr indisponivel", -1);
            },
            nullptr, nullptr);
        TF_Erro erro;
        InconsistenciaUser closer;
        bool raised = false;
        try {
            erro.Translate(nullptr, core::Error(kCtb));
        } catch (const std::exception& e) {
            raised = true;
            // The query's own message reaches the caller.
            QVERIFY2(QString::fromUtf8(e.what()).contains("substr indisponivel"), e.what());
        }
        QVERIFY(raised);
        QVERIFY(closer.hook.opened.isEmpty());
        QVERIFY(zeraRan());
        QCOMPARE(count("norva_fis.inconsistencia_pendente"), 0);
        QCOMPARE(count("norva_fis.inconsistencia_contabilizacao"), 0);
        QCOMPARE(liveWindows(), 0);
    }

    void recordingFailureStopsEverything() {
        // Without the pending table the first step fails. Translate throws before the reset, and
        // no window is made.
        exec("drop table norva_fis.inconsistencia_pendente");
        TF_Erro erro;
        InconsistenciaUser closer;
        QVERIFY_THROWS_EXCEPTION(std::exception, erro.Translate(nullptr, core::Error(kCtb)));
        QVERIFY(closer.hook.opened.isEmpty());
        QVERIFY(!zeraRan());
        QCOMPARE(liveWindows(), 0);
    }

    void report() {
        addPending("norva_fis.inconsistencia_contabilizacao");
        // The company name and the period are computed when the window is created, from the
        // server's company and date. The period runs from that day to the same day.
        auto w = createForm<TF_Inconsistencia>();
        QCOMPARE(w->sEmpresaContabil, BuscaNomeEmpresa(1));
        QVERIFY(!w->sEmpresaContabil.isEmpty());
        const QString dia = core::formatShortDate(BuscaDataHoraServidor());
        QCOMPARE(w->sPeriodoContabil, dia + " a " + dia);

        engine::FillOptions options;
        // A fixed print time makes the date variable predictable: 15/12/2026.
        options.printDateTime = core::DateTime::fromDate(2026, 12, 15, 8, 30);
        const engine::Document doc = w->Relatorio->fill(options);
        QCOMPARE(doc.pageCount(), 1);
        QCOMPARE(doc.page.marginTop, 6.35);
        QCOMPARE(doc.page.marginBottom, 19.05);
        QVERIFY(!doc.page.landscape());

        // Returns the elements of the first page with the given component name, in page order.
        auto texts = [&doc](const QString& component) {
            QList<const engine::Element*> found;
            for (const engine::Element& e : doc.pages[0].elements)
                if (e.component == component)
                    found << &e;
            return found;
        };
        QCOMPARE(texts("pplbEmpresa").size(), 1);
        QCOMPARE(texts("pplbEmpresa").first()->text, w->sEmpresaContabil);
        QCOMPARE(texts("pplbPeriodo").first()->text, w->sPeriodoContabil);
        QCOMPARE(texts("ppLabelPagina").first()->text, "Pag.:");
        QCOMPARE(texts("ppSystemVariablePagina").first()->text, "1");
        QCOMPARE(texts("ppSystemVariableData").first()->text, "15/12/2026");

        // The memo prints the whole description over several lines, and its row grows so
        // that the next row starts below the last line.
        const auto memos = texts("DESCRICAO_ERRO");
        QVERIFY(memos.size() > 3);
        QString memoText;
        for (qsizetype i = 0; i < memos.size() - 2; ++i)
            memoText += memos[i]->text;
        QCOMPARE(memoText.remove(' '), longDescription().remove(' '));
        const auto documentos = texts("DOCUMENTO");
        QCOMPARE(documentos.size(), 3);
        QCOMPARE(documentos[0]->text, "NF-0999");
        QCOMPARE(documentos[1]->text, "DP-77");
        // The first row's last memo line ends more than 7 units below where the row starts, so the
        // row grew. The next row starts at or below that line.
        const double lastLine = memos[memos.size() - 3]->rect.bottom();
        QVERIFY(lastLine > documentos[0]->rect.top() + 7.0);
        QVERIFY(documentos[1]->rect.top() >= lastLine);
        QCOMPARE(memos[memos.size() - 2]->text, "Centro de custo inválido");

        QTemporaryDir out;
        const QString pdf = out.filePath("inconsistencias.pdf");
        engine::writePdf(doc, pdf);
        QProcess text;
        // "-layout" keeps columns apart and "-" sends the text to standard output. The test needs
        // pdftotext installed and allows it 30 seconds.
        text.start("pdftotext", {"-layout", pdf, "-"});
        QVERIFY(text.waitForFinished(30000));
        QCOMPARE(text.exitCode(), 0);
        const QString layout = QString::fromUtf8(text.readAllStandardOutput());
        QVERIFY2(layout.contains("Relação Inconsistências Contabilização"), qPrintable(layout));
        // One laid-out line per row: company, date, key, kind, document and the start of the
        // description.
        QVERIFY2(layout.contains(QRegularExpression("\\b1 +10/12/2026 +501 +NFS +NF-0999 +"
                                                    "Conta contábil não cadastrada")),
                 qPrintable(layout));
        QVERIFY(layout.contains("Norva - Sistemas Corporativos - RB"));
    }
};

QTEST_MAIN(TestContabilizacao)
#include "tst_contabilizacao.moc"
