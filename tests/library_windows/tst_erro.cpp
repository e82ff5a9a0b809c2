/*
 * Exercises the library's error window, TF_Erro, on a fresh plant per test, adopted from a host
 * connection by a Database named "Data_Base". Translate shows either a wording from
 * norva.mensagem_erro whose pattern matches the raw message, or the raw message itself, and keeps
 * the raw text in sMensagemTecnica. ErroUser's hook records each shown window's memo, line count,
 * focus and geometry, then runs a given closing action. Other tests check the fixed layout, the
 * technical copy on the clipboard, routing to the accounting branch, handler failures, and reuse
 * through the global F_Erro.
 */
#include <sqlite3.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <functional>
#include <memory>

#include "../support/dialog_hook.h"
#include "db/database.h"
#include "db/errors.h"
#include "db/query.h"
#include "forms/dispatch.h"
#include "library_windows/U_Erro.h"
#include "plantdb/plantdb.h"

using namespace norva;

namespace {

// What the error window held while it was on screen.
struct Showing {
    QString memo;
    int memoLines = 0;
    bool memoFocused = false;
    // Window geometry while shown, used to check centring on the primary screen.
    QRect geometry;
};

// Acts as the user on each error window the library runs modally: notes what it shows,
// then runs `close`.
class ErroUser {
  public:
    using Action = std::function<void(TF_Erro&)>;

    // State is captured before close runs, so it reflects the window as shown. A failed QVERIFY
    // returns from the callback only.
    explicit ErroUser(Action close)
        : hook([this, close = std::move(close)](QDialog& dialog) {
              auto* w = qobject_cast<TF_Erro*>(&dialog);
              QVERIFY(w);
              showings.append({w->Memo1->toPlainText(), w->Memo1->blockCount(),
                               QApplication::focusWidget() == w->Memo1, w->geometry()});
              close(*w);
          }) {}

    // Every window was active when it came and closed by the action.
    bool allClosedByUser() const {
        // Returns true for an empty list too.
        for (const test_support::Opened& o : hook.opened)
            if (!o.active || o.leftOpen)
                return false;
        return true;
    }

    QList<Showing> showings;
    test_support::DialogHook hook;
};

// Closes through the OK button.
void clickOk(TF_Erro& w) {
    QTest::mouseClick(w.SpeedButton1, Qt::LeftButton);
}
// Closes with Return while the memo has the focus.
void pressEnter(TF_Erro& w) {
    QTest::keyClick(w.Memo1, Qt::Key_Return);
}

// Notes which branch Translate takes; the branch itself still runs.
class RoutedErro : public TF_Erro {
  public:
    int contabil = 0;

  protected:
    // Counts calls, then runs the base branch, so behaviour is unchanged.
    void TranslateContabil(QObject* Sender, const std::exception& E) override {
        ++contabil;
        TF_Erro::TranslateContabil(Sender, E);
    }
};

// Line ending used in the technical copy on the clipboard.
const QString kCrLf = QStringLiteral("\r\n");

enum Breakage { MissingTable, FailingStatement, ServerDown, EmptyWording };

}  // namespace

// Each test runs on a fresh plant adopted from a "host" connection, as the library sees it.
class TestErro : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<QTemporaryDir> dir_;
    sqlite3* host_ = nullptr;
    NorvaDbHandle* handle_ = nullptr;
    std::unique_ptr<db::Database> database_;

    // Runs through the adopted database. A failing statement throws, which the handler test relies
    // on.
    static void exec(const QString& sql) {
        db::Query q;
        q.setSql(sql);
        q.execSQL();
    }
    // The raw message is matched against the pattern with LIKE, so '%' is a wildcard; overriding
    // like breaks the lookup below.
    static void addWording(const QString& pattern, const QString& wording) {
        db::Query q;
        q.setSql(
            "insert into norva.mensagem_erro (prioridade, padrao, mensagem) "
            "values (0, :padrao, :mensagem)");
        q.setParam("padrao", pattern);
        q.setParam("mensagem", wording);
        q.execSQL();
    }

  private slots:
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        plantdb::create(dir_->path());
        host_ = plantdb::open(dir_->path());
        handle_ = db::makeHandle(NORVA_DRIVER_SQLITE, host_);
        database_ = std::make_unique<db::Database>(QStringLiteral("Data_Base"));
        database_->adopt(handle_);
    }

    void cleanup() {
        // Clears the handler so no later failure reaches a window that no longer exists.
        setExceptionHandler({});
        database_.reset();
        db::releaseHandle(handle_);
        sqlite3_close(host_);
        dir_.reset();
    }

    void layout() {
        TF_Erro w;
        QCOMPARE(w.objectName(), "F_Erro");
        QVERIFY(w.windowFlags().testFlag(Qt::FramelessWindowHint));
        QCOMPARE(w.size(), QSize(479, 208));
        QCOMPARE(w.Image1->geometry(), QRect(0, 0, 479, 208));
        QVERIFY(!w.Image1->pixmap().isNull());
        QCOMPARE(w.Image2->geometry(), QRect(164, 14, 53, 57));
        QVERIFY(!w.Image2->pixmap().isNull());
        QCOMPARE(w.Memo1->geometry(), QRect(159, 71, 305, 90));
        QVERIFY(w.Memo1->isReadOnly());
        QCOMPARE(w.SpeedButton1->geometry(), QRect(270, 169, 100, 25));
        QCOMPARE(w.SpeedButton1->text(), "&OK");
        QCOMPARE(w.Copiarinformaestcnicas1->text(), "Copiar informações técnicas");
        QCOMPARE(w.Fechar1->text(), "Fechar");
        QCOMPARE(w.PopupMenu1->actions(), (QList<QAction*>{w.Copiarinformaestcnicas1, w.Fechar1}));

        // Enter can only reach Fechar1 if nothing but the memo takes the focus.
        for (QWidget* child : w.findChildren<QWidget*>()) {
            if (child != w.Memo1 && !child->isWindow())
                QVERIFY2(child->focusPolicy() == Qt::NoFocus, qPrintable(child->objectName()));
        }
        QVERIFY(w.Memo1->focusPolicy() != Qt::NoFocus);

        w.show();
        const QPoint at(10, 10);
        // A mouse context-menu event sent to the memo's viewport must open PopupMenu1.
        QContextMenuEvent menu(QContextMenuEvent::Mouse, at, w.Memo1->viewport()->mapToGlobal(at));
        QApplication::sendEvent(w.Memo1->viewport(), &menu);
        QTRY_VERIFY(w.PopupMenu1->isVisible());
        w.PopupMenu1->close();
    }

    void friendlyText_data() {
        QTest::addColumn<QString>("wording");
        QTest::addColumn<int>("closeKey");  // 0: the OK button
        // LF, CR LF and a lone CR must all show as two memo lines joined by "\n".
        QTest::newRow("LF, closed by OK") << "Saldo insuficiente.\nVerifique o lote." << 0;
        QTest::newRow("CR LF, closed by Return")
            << "Saldo insuficiente.\r\nVerifique o lote." << int(Qt::Key_Return);
        QTest::newRow("lone CR, closed by keypad Enter")
            << "Saldo insuficiente.\rVerifique o lote." << int(Qt::Key_Enter);
    }
    void friendlyText() {
        QFETCH(QString, wording);
        QFETCH(int, closeKey);
        const QString raw = QStringLiteral("ORA-20001: saldo 12,5 < 30 no lote 'A-7'");
        addWording(QStringLiteral("ORA-20001:%"), wording);

        TF_Erro w;
        ErroUser closer([closeKey](TF_Erro& e) {
            if (closeKey)
                QTest::keyClick(e.Memo1, Qt::Key(closeKey));
            else
                clickOk(e);
        });
        w.Translate(nullptr, core::Error(raw));

        QVERIFY(closer.allClosedByUser());
        QCOMPARE(closer.showings.size(), 1);
        const Showing& shown = closer.showings.first();
        QCOMPARE(shown.memoLines, 2);
        QCOMPARE(shown.memo, "Saldo insuficiente.\nVerifique o lote.");
        QVERIFY(shown.memoFocused);
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        // The window is centred on the primary screen to within one pixel.
        QVERIFY(qAbs(shown.geometry.center().x() - screen.center().x()) <= 1);
        QVERIFY(qAbs(shown.geometry.center().y() - screen.center().y()) <= 1);
        // Closing accepts the dialog and hides it; the technical text stays the raw message, not
        // the wording.
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QVERIFY(w.isHidden());
        QCOMPARE(w.sMensagemTecnica, raw);

        QGuiApplication::clipboard()->clear();
        w.Copiarinformaestcnicas1->trigger();
        // Each shown line and the raw message end with CR LF, and a blank line separates the two
        // sections.
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 "****** Mensagem Exibida ******" + kCrLf + "Saldo insuficiente." + kCrLf +
                     "Verifique o lote." + kCrLf + kCrLf + "****** Mensagem Técnica ******" +
                     kCrLf + raw + kCrLf);
    }

    void messageWithoutWording() {
        const QString raw = QStringLiteral("Falha inesperada ao gravar o romaneio 123");
        TF_Erro w;
        ErroUser closer(clickOk);
        // A plain std::runtime_error with no matching wording shows its own text.
        w.Translate(nullptr, std::runtime_error(raw.toStdString()));
        QCOMPARE(closer.showings.size(), 1);
        QCOMPARE(closer.showings.first().memo, raw);
        QCOMPARE(w.sMensagemTecnica, raw);
    }

    // A failing handler of a real window, dispatched to Translate as the library installs it.
    void handlerFailureReachesTranslate() {
        TF_Erro w;
        // Installed the way the library installs it. connectHandler sends an exception from the
        // slot to this handler.
        setExceptionHandler(
            [&w](QObject* sender, const std::exception& e) { w.Translate(sender, e); });
        QPushButton gravar(QStringLiteral("Gravar"));
        connectHandler(&gravar, &QPushButton::clicked, &gravar, [](bool) {
            // The second insert of key 7 breaks uniqueness and throws inside the slot.
            exec("insert into norva_fis.empresa values (7, 'Frigorífico Sul')");
            exec("insert into norva_fis.empresa values (7, 'Frigorífico Sul')");
        });
        gravar.show();

        ErroUser closer(pressEnter);
        QTest::mouseClick(&gravar, Qt::LeftButton);

        QVERIFY(closer.allClosedByUser());
        QCOMPARE(closer.showings.size(), 1);
        // The memo shows friendly text for the constraint failure, while the technical message
        // keeps SQLite's own text.
        QCOMPARE(closer.showings.first().memo,
                 "Registro duplicado: já existe um registro com esta chave.");
        QVERIFY2(w.sMensagemTecnica.contains("UNIQUE constraint failed"),
                 qPrintable(w.sMensagemTecnica));
    }

    // Whatever keeps the wording from the database, the window shows the raw message, and
    // the technical copy keeps it under both headers.
    void wordingUnavailableShowsRawMessage_data() {
        QTest::addColumn<int>("breakage");
        QTest::newRow("wording table missing") << int(MissingTable);
        QTest::newRow("statement fails on the server") << int(FailingStatement);
        QTest::newRow("connection gone, server down") << int(ServerDown);
        QTest::newRow("empty wording") << int(EmptyWording);
    }
    void wordingUnavailableShowsRawMessage() {
        QFETCH(int, breakage);
        const QString raw = QStringLiteral("ORA-03113: end-of-file on communication channel");
        QString clipboard;
        TF_Erro w;
        ErroUser closer([&clipboard](TF_Erro& e) {
            QGuiApplication::clipboard()->clear();
            e.Copiarinformaestcnicas1->trigger();
            clipboard = QGuiApplication::clipboard()->text();
            clickOk(e);
        });
        // A memo left from an earlier error must not pass for this one.
        w.Translate(nullptr, core::Error(QStringLiteral("primeiro erro")));

        switch (breakage) {
            case MissingTable:
                exec("alter table norva.mensagem_erro rename to mensagem_erro_antiga");
                break;
            case FailingStatement:
                addWording(QStringLiteral("ORA-9%"), QStringLiteral("nunca mostrada"));
                // Overriding two-argument like on the host connection makes the wording lookup
                // fail on the server side.
                sqlite3_create_function(
                    host_, "like", 2, SQLITE_UTF8, nullptr,
                    [](sqlite3_context* context, int, sqlite3_value**) {
                        sqlite3_result_error(context, "servidor indisponivel", -1);
                    },
                    nullptr, nullptr);
                break;
            case ServerDown:
                // With the connection closed and a connector that yields null, the lookup cannot
                // reconnect.
                database_->close();
                database_->setConnector([](const db::Database&) { return nullptr; });
                break;
            case EmptyWording:
                // An empty wording counts as no wording.
                addWording(QStringLiteral("ORA-03113%"), QString());
                break;
        }
        try {
            // A failure while fetching the wording must not escape Translate.
            w.Translate(nullptr, core::Error(raw));
        } catch (const std::exception& e) {
            QFAIL(qPrintable("the second failure hid the first: " + QString::fromUtf8(e.what())));
        }

        QVERIFY(closer.allClosedByUser());
        QCOMPARE(closer.showings.size(), 2);
        QCOMPARE(closer.showings[1].memo, raw);
        QCOMPARE(w.sMensagemTecnica, raw);
        QCOMPARE(clipboard, "****** Mensagem Exibida ******" + kCrLf + raw + kCrLf + kCrLf +
                                "****** Mensagem Técnica ******" + kCrLf + raw + kCrLf);
    }

    // Routing takes the marker in upper case anywhere in the message, even inside a word. Any
    // other case goes to the ordinary window.
    void accountingRouting_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("contabil");
        QTest::newRow("after an error number")
            << "ORA-20100: CTB_ONLINE - lançamento sem conta contábil" << true;
        QTest::newRow("inside a word") << "ERRO_CTB_ONLINE_LOTE" << true;
        QTest::newRow("lower case") << "ORA-20100: ctb_online - lançamento sem conta" << false;
        QTest::newRow("mixed case") << "Ctb_Online" << false;
    }
    void accountingRouting() {
        QFETCH(QString, message);
        QFETCH(bool, contabil);
        RoutedErro w;
        ErroUser closer(clickOk);
        w.Translate(nullptr, core::Error(message));
        QCOMPARE(w.contabil, contabil ? 1 : 0);
        // With nothing pending the accounting branch shows no window at all.
        QCOMPARE(closer.showings.size(), contabil ? 0 : 1);
        if (!contabil)
            QCOMPARE(closer.showings.first().memo, message);
    }

    // The global F_Erro points at the owned window. Escape must not close it, while Enter does.
    // Destroying the window must reset F_Erro to null.
    void windowReused() {
        // The leading and trailing '%' let the pattern match anywhere in the raw message.
        addWording("%ORA-01400%", "Um campo obrigatório não foi preenchido.");
        auto owner = std::make_unique<TF_Erro>();
        F_Erro = owner.get();
        TF_Erro& w = *F_Erro;
        bool escapeClosed = false;
        ErroUser closer([&escapeClosed](TF_Erro& e) {
            QTest::keyClick(e.Memo1, Qt::Key_Escape);
            escapeClosed = escapeClosed || !e.isVisible();
            pressEnter(e);
        });
        w.Translate(nullptr, core::Error("ORA-01400: cannot insert NULL"));
        QVERIFY(w.isHidden());
        w.Translate(nullptr, core::Error("Falha ao gravar o romaneio 88"));
        QVERIFY(w.isHidden());

        QVERIFY(closer.allClosedByUser());
        QVERIFY(!escapeClosed);
        QCOMPARE(closer.showings.size(), 2);
        QCOMPARE(closer.showings[0].memo, "Um campo obrigatório não foi preenchido.");
        QCOMPARE(closer.showings[1].memo, "Falha ao gravar o romaneio 88");
        // The window is reused, so the technical text is the second error's.
        QCOMPARE(w.sMensagemTecnica, "Falha ao gravar o romaneio 88");

        owner.reset();
        QCOMPARE(F_Erro, nullptr);
    }
};

QTEST_MAIN(TestErro)
#include "tst_erro.moc"
