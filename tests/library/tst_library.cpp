// Drives the built library the way a host does: dlopen, the three exports by name, a plant
// connection of the host's own lent to it.
#include <dlfcn.h>
#include <sqlite3.h>

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

#include "../plantdb/plant_fixture.h"
#include "../support/dialog_hook.h"
#include "db/connection.h"
#include "norva/host_api.h"
#include "plantdb/plantdb.h"

namespace plantdb = norva::plantdb;
using plant_fixture::rows;
using plant_fixture::scalar;

namespace {

// Object name that identifies the library's report window; reportWindows, ShowWatcher and
// ModalUser all match on it.
const QString kReportWindow = QStringLiteral("F_RRendimentoDesossa");
// Exact text the clock-guard message box must carry; modalClockGuard compares it as a whole.
const QString kClockWarning =
    QStringLiteral("Data/hora do servidor é muito diferente do computador local.");

// SQLITE_TRACE_STMT callback: for that event SQLite passes the statement's UTF-8 text as the last
// argument, and the context is the QStringList handed to sqlite3_trace_v2. The return value is
// ignored by SQLite.
int recordStatement(unsigned, void* context, void*, void* sql) {
    static_cast<QStringList*>(context)->append(QString::fromUtf8(static_cast<const char*>(sql)));
    return 0;
}

// Scans allWidgets rather than top-level widgets, so hidden report windows and ones parented
// elsewhere are counted too. Tests compare counts taken before and after a call.
QList<QWidget*> reportWindows() {
    QList<QWidget*> found;
    for (QWidget* widget : QApplication::allWidgets())
        if (widget->objectName() == kReportWindow)
            found << widget;
    return found;
}

// What happened on screen during one call to Ex_F_RRendimentoDesossa.
struct Screen {
    int reportShows = 0;
    int messageShows = 0;
};

// Counts the windows shown while it lives.
class ShowWatcher : public QObject {
  public:
    // Filtering on the application object lets every Show event reach the watcher. Removing the
    // filter in the destructor limits counting to the watcher's scope.
    explicit ShowWatcher(Screen& screen) : screen_(screen) { qApp->installEventFilter(this); }
    ~ShowWatcher() override { qApp->removeEventFilter(this); }

    // Counts only Show events of widgets: a report window by name, any other message box by type.
    // Returning false lets every event go on, so windows still show.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            if (watched->objectName() == kReportWindow)
                ++screen_.reportShows;
            else if (qobject_cast<QMessageBox*>(watched))
                ++screen_.messageShows;
        }
        return false;
    }

  private:
    // Refers to the caller's Screen, which must outlive the watcher.
    Screen& screen_;
};

// Acts as the user on the library's modal windows: answers a message box with its OK button
// and closes a report window, noting what each showed.
class ModalUser {
  public:
    // On a message box it records how many report windows exist at that moment, then presses OK.
    // On a report window it keeps a guarded pointer and its visibility, then closes it. Any other
    // dialog is left alone.
    ModalUser()
        : hook([this](QDialog& dialog) {
              if (qobject_cast<QMessageBox*>(&dialog)) {
                  reportWindowsDuringMessage = int(reportWindows().size());
                  test_support::DialogHook::press(dialog, QMessageBox::Ok);
              } else if (dialog.objectName() == kReportWindow) {
                  reportWindow = &dialog;
                  reportWasVisible = dialog.isVisible();
                  dialog.close();
              }
          }) {}

    // Stays -1 unless a message box came up.
    int reportWindowsDuringMessage = -1;
    // Turns null once the report window is destroyed, so the test can tell closing from
    // destroying.
    QPointer<QWidget> reportWindow;
    bool reportWasVisible = false;
    // Declared last, so it is built after the fields its callback writes and destroyed before
    // them.
    test_support::DialogHook hook;
};

}  // namespace

// QtTest runs the private slots in declaration order, and these tests rely on it. The refusal
// before DBSync must come first, and LibExit and unloading must come last, because each of them
// leaves the library unusable.
class TestLibrary : public QObject {
    Q_OBJECT

  private:
    // Holds the plant database for the whole run.
    QTemporaryDir plant_;
    // The host's own connection, lent to the library through handle_.
    sqlite3* host_ = nullptr;
    NorvaDbHandle* handle_ = nullptr;
    // Set to null after the unload test so cleanupTestCase does not close it twice.
    void* library_ = nullptr;
    NorvaDBSyncFn dbSync_ = nullptr;
    NorvaExRelatorioFn exRelatorio_ = nullptr;
    NorvaLibExitFn libExit_ = nullptr;

    // RTLD_NOW resolves every symbol at open, so a broken build fails here. RTLD_LOCAL keeps the
    // library's symbols out of the global namespace, so the exports are reached only through
    // dlsym. A failed check returns from load alone.
    void load() {
        library_ = ::dlopen(NORVA_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
        QVERIFY2(library_, ::dlerror());
        dbSync_ = reinterpret_cast<NorvaDBSyncFn>(::dlsym(library_, "DBSync"));
        exRelatorio_ =
            reinterpret_cast<NorvaExRelatorioFn>(::dlsym(library_, "Ex_F_RRendimentoDesossa"));
        libExit_ = reinterpret_cast<NorvaLibExitFn>(::dlsym(library_, "LibExit"));
        QVERIFY(dbSync_ && exRelatorio_ && libExit_);
    }

    // Runs SQL straight on the host connection and discards the result rows.
    void exec(const QString& sql, const QVariantMap& binds = {}) { rows(host_, sql, binds); }

    // Each "NAME=value" line becomes a row named "*BDE*" plus the text before the first '='. The
    // value is the text after it, and n_value is the line's 1-based position. For example,
    // "LANGUAGE=2" at index 0 gives "*BDE*LANGUAGE", "2", 1. With no '=', indexOf gives -1, so
    // both left(-1) and mid(0) yield the whole line.
    void writeSessionParams(const QStringList& lines) {
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const qsizetype eq = lines.at(i).indexOf('=');
            exec("insert into norva.norva_session (name, c_value, n_value) values (:n, :v, :o)",
                 {{":n", "*BDE*" + lines.at(i).left(eq)},
                  {":v", lines.at(i).mid(eq + 1)},
                  {":o", int(i + 1)}});
        }
    }

    // Found among qApp's descendants, so it is visible only while the library has it alive.
    QObject* dataModule() { return qApp->findChild<QObject*>("DataModule_Library"); }

    int activeLanguage() {
        QObject* dispatcher = dataModule()->findChild<QObject*>("siLangDispatcher_Main");
        return dispatcher->property("activeLanguage").toInt();
    }

    // The lines the last DBSync harvested, as a string list.
    QStringList databaseParams() { return dataModule()->property("databaseParams").toStringList(); }

    // The offset column is in days, so seconds are divided by 86400.0. For example, 4 h gives
    // about 0.1667. Floating division keeps sub-day shifts from truncating to zero.
    void shiftServerClock(int seconds) {
        exec("update norva.relogio_servidor set deslocamento_dias = :d",
             {{":d", seconds / 86400.0}});
    }

    // Returns what() of a std::exception thrown by the call, or an empty string if the call
    // returned. Other exception types propagate.
    QString failureOf(const std::function<void()>& call) {
        try {
            call();
        } catch (const std::exception& e) {
            return QString::fromUtf8(e.what());
        }
        return QString();
    }

  private slots:
    // The plant, the host connection and its handle exist before dlopen. The data module must
    // already exist right after loading, before any DBSync.
    void initTestCase() {
        QVERIFY(plant_.isValid());
        plantdb::create(plant_.path());
        host_ = plantdb::open(plant_.path());
        handle_ = norva::db::makeHandle(NORVA_DRIVER_SQLITE, host_);
        load();
        // The process's application object is lent, not replaced.
        QCOMPARE(QCoreApplication::instance(), qApp);
        QVERIFY(dataModule());
    }

    // Each test starts with no session parameters, company 1 and the server clock in step.
    void init() {
        exec("delete from norva.norva_session");
        exec("update temp.norva_sessao set empresa = 1");
        shiftServerClock(0);
    }

    // The handle is released before the connection closes. SQLITE_OK shows the library left no
    // unfinalized statements on the lent connection.
    void cleanupTestCase() {
        if (library_)
            ::dlclose(library_);
        norva::db::releaseHandle(handle_);
        QCOMPARE(sqlite3_close(host_), SQLITE_OK);
    }

    // First, while nothing is bound yet.
    void reportBeforeDbSyncIsRefused() {
        // With nothing bound, the report call must throw this text and create no window.
        const QString error = failureOf([this] { exRelatorio_(0, 1); });
        QVERIFY2(error.contains("chame DBSync antes"), qPrintable(error));
        QVERIFY(reportWindows().isEmpty());
    }

    void foreignHandleIsRefused() {
        writeSessionParams({"LANGUAGE=2"});
        // A copy of the real handle that differs only in the low bit of its session.
        NorvaDbHandle foreign = *handle_;
        foreign.session ^= 1;
        const QString error = failureOf([&] { dbSync_(0, &foreign, 0); });
        QCOMPARE(error, "Database handle owned by a different session");
        // Nothing adopted, nothing harvested.
        QCOMPARE(scalar(host_, "select count(*) from norva.norva_session").toInt(), 1);
        // Language 1 is the default, so no parameter was applied.
        QCOMPARE(activeLanguage(), 1);
    }

    // Rows cover a case-insensitive name, a leading space in the value, the lowest n_value
    // winning, and every invalid value falling back to 1.
    void languageFromTheSessionParameters_data() {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("language");
        QTest::newRow("2: Spanish") << QStringList{"DEFAULT COMPANY=2", "LANGUAGE=2"} << 2;
        QTest::newRow("3: English, name in any case") << QStringList{"language= 3"} << 3;
        QTest::newRow("first match counts") << QStringList{"LANGUAGE=3", "Language=2"} << 3;
        QTest::newRow("missing") << QStringList{"DEFAULT COMPANY=2"} << 1;
        QTest::newRow("empty") << QStringList{"LANGUAGE="} << 1;
        QTest::newRow("not a number") << QStringList{"LANGUAGE=es"} << 1;
        QTest::newRow("not a language") << QStringList{"LANGUAGE=7"} << 1;
    }
    void languageFromTheSessionParameters() {
        QFETCH(QStringList, lines);
        QFETCH(int, language);
        writeSessionParams(lines);
        // An unrelated row that the harvest must leave in place.
        exec("insert into norva.norva_session (name, c_value) values ('OTHER', 'x')");

        dbSync_(0, handle_, 0);

        QCOMPARE(activeLanguage(), language);
        // The harvested lines come back exactly as written and in order, including ones that set
        // no language.
        QCOMPARE(databaseParams(), lines);
        // The harvest deleted its rows and only those.
        QCOMPARE(rows(host_, "select name from norva.norva_session"),
                 QList<QVariantList>{{"OTHER"}});
    }

    // The session's language reaches the windows the load made and the report window opened
    // after it, from the catalogs carried inside the library; the clock warning follows it.
    void languageReachesTheWindows() {
        // The lookup window is a top-level widget made when the library loads. Its title has a
        // trailing space in both languages.
        const auto lookupTitle = [] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == QLatin1String("F_PesquisaGlobal5"))
                    return w->windowTitle();
            return QStringLiteral("<no lookup>");
        };
        writeSessionParams({"LANGUAGE=3"});
        dbSync_(0, handle_, 0);
        QCOMPARE(lookupTitle(), QStringLiteral("Search "));
        QStringList titles;
        {
            // Scoped so the hook is gone before the later DBSync. Closing every dialog lets each
            // modal call return.
            test_support::DialogHook hook([&](QDialog& dialog) {
                titles << dialog.windowTitle();
                if (qobject_cast<QMessageBox*>(&dialog))
                    test_support::DialogHook::press(dialog, QMessageBox::Ok);
                else
                    dialog.close();
            });
            exRelatorio_(0, 1);
            // Four hours is past the three-hour guard that modalClockGuard checks, so the second
            // call shows the warning instead of the report. Both titles come out in English.
            shiftServerClock(4 * 3600);
            exRelatorio_(0, 1);
        }
        QCOMPARE(titles, QStringList({"Deboning Yield", ".:: Warning ::."}));

        // The previous sync harvested the rows, so none are left and the language falls back to 1.
        dbSync_(0, handle_, 0);  // no parameters left: Portuguese
        QCOMPARE(lookupTitle(), QStringLiteral("Pesquisa "));
    }

    void secondDbSyncFindsNoParameters() {
        writeSessionParams({"LANGUAGE=3", "DEFAULT COMPANY=2"});
        dbSync_(0, handle_, 0);
        QCOMPARE(activeLanguage(), 3);

        dbSync_(0, handle_, 0);
        QCOMPARE(databaseParams(), QStringList());
        // The language is reset to the default, not kept from the first sync.
        QCOMPARE(activeLanguage(), 1);
    }

    void adoptionSendsNoSessionStatements() {
        // The session row says company 2 while the parameters say 5. Adoption must leave 2
        // untouched.
        exec("update temp.norva_sessao set empresa = 2");
        writeSessionParams({"DEFAULT COMPANY=5", "LANGUAGE=1"});
        QStringList statements;
        // Tracing covers only the DBSync call. A mask of 0 with a null callback removes it.
        sqlite3_trace_v2(host_, SQLITE_TRACE_STMT, recordStatement, &statements);
        dbSync_(0, handle_, 0);
        sqlite3_trace_v2(host_, 0, nullptr, nullptr);

        // Proves the trace recorded statements, so the negative checks below cannot pass on an
        // empty list.
        QVERIFY(!statements.filter("norva.norva_session").isEmpty());  // the harvest ran
        const QString all = statements.join('\n');
        QVERIFY2(!all.contains("senha") && !all.contains("SELECT NULL WHERE 0") &&
                     !all.contains("SET empresa"),
                 qPrintable(all));
        QCOMPARE(scalar(host_, "select empresa from temp.norva_sessao").toInt(), 2);
    }

    // Real clocks, read a moment apart, may straddle a second: the rows keep a minute from the
    // boundary, which tst_datamodule_library tests with fixed clocks.
    void modalClockGuard_data() {
        QTest::addColumn<int>("seconds");  // server clock minus the workstation's
        QTest::addColumn<bool>("refused");
        QTest::newRow("same time") << 0 << false;
        QTest::newRow("server 2 h 59 min ahead") << 3 * 3600 - 60 << false;
        QTest::newRow("server 2 h 59 min behind") << -3 * 3600 + 60 << false;
        QTest::newRow("server 3 h 1 min ahead") << 3 * 3600 + 60 << true;
        QTest::newRow("server 3 h 1 min behind") << -3 * 3600 - 60 << true;
    }
    // Passing 1 as the second argument runs the report modally, so its window comes through the
    // hook. Any earlier modeless report windows stay open, hence the before count.
    void modalClockGuard() {
        QFETCH(int, seconds);
        QFETCH(bool, refused);
        dbSync_(0, handle_, 0);
        shiftServerClock(seconds);
        const qsizetype before = reportWindows().size();

        Screen screen;
        ModalUser user;
        {
            ShowWatcher watcher(screen);
            // The watcher's scope limits counting to the windows shown during this call.
            exRelatorio_(0, 1);
        }

        // Nothing showed but what went through the hook.
        QCOMPARE(screen.messageShows, refused ? 1 : 0);
        QCOMPARE(screen.reportShows, refused ? 0 : 1);
        // Exactly one dialog went through the hook: the warning or the report, never both.
        QCOMPARE(user.hook.opened.size(), 1);
        const test_support::Opened& opened = user.hook.opened.first();
        QVERIFY(!opened.leftOpen);
        if (refused) {
            QCOMPARE(opened.name, "QMessageBox");
            QCOMPARE(opened.title, ".:: Advertência ::.");
            QCOMPARE(opened.text, kClockWarning);
            QCOMPARE(opened.icon, QMessageBox::Warning);
            QCOMPARE(opened.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
            // The window existed while the warning was up, and is gone now.
            QCOMPARE(user.reportWindowsDuringMessage, int(before) + 1);
        } else {
            QCOMPARE(opened.name, kReportWindow);
            QVERIFY(user.reportWasVisible);
            QCOMPARE(user.reportWindow.isNull(), true);  // destroyed before the call returned
        }
        // In both cases the window count returns to where it started.
        QCOMPARE(reportWindows().size(), before);
    }

    void modelessShowsWithoutCheckingTheClock_data() {
        QTest::addColumn<quint32>("flag");
        QTest::newRow("flag 0") << 0u;
        // 0x100 has a zero low byte, so it must behave like 0.
        QTest::newRow("flag 0x100: only the low byte counts") << 0x100u;
    }
    void modelessShowsWithoutCheckingTheClock() {
        QFETCH(quint32, flag);
        dbSync_(0, handle_, 0);
        // A full day of skew, far past the guard, still must not stop a modeless report.
        shiftServerClock(86400);
        const QList<QWidget*> before = reportWindows();

        Screen screen;
        QStringList statements;
        sqlite3_trace_v2(host_, SQLITE_TRACE_STMT, recordStatement, &statements);
        {
            ShowWatcher watcher(screen);
            exRelatorio_(0, flag);  // returns at once: no nested loop runs here
        }
        sqlite3_trace_v2(host_, 0, nullptr, nullptr);

        // The server time is still queried during the call, yet no warning shows.
        QVERIFY2(!statements.filter("sysdate()").isEmpty(), qPrintable(statements.join('\n')));
        QCOMPARE(screen.messageShows, 0);
        QCOMPARE(screen.reportShows, 1);
        QList<QWidget*> created = reportWindows();
        // Drops windows that existed before the call, leaving only the one it made.
        created.removeIf([&](QWidget* w) { return before.contains(w); });
        QCOMPARE(created.size(), 1);
        // Guarded, so the check after close() can tell hiding from destroying.
        QPointer<QWidget> window = created.first();
        QVERIFY(window->isVisible());
        QVERIFY(!window->isModal());
        // Closing only hides it: it belongs to the library until unloading.
        window->close();
        QVERIFY(window && !window->isVisible());
    }

    // Each named object must report destruction in exactly the listed order on the first LibExit.
    // The second LibExit destroys nothing more, and DBSync then throws naming LibExit.
    void libExitTwice() {
        const QStringList creationOrder{
            "F_PesquisaGlobal", "F_PesquisaGlobal2", "F_PesquisaGlobal5", "F_PesquisaGlobal5Report",
            "F_Erro",           "DataModule_Library"};
        QStringList destroyed;
        for (const QString& name : creationOrder) {
            // The data module is not a top-level widget, so it comes from dataModule(). Every
            // other name is found among the top-level widgets.
            QObject* object = name == "DataModule_Library" ? dataModule() : nullptr;
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (widget->objectName() == name)
                    object = widget;
            QVERIFY2(object, qPrintable(name));
            connect(object, &QObject::destroyed, this, [&destroyed, name] { destroyed << name; });
        }
        const qsizetype openReports = reportWindows().size();

        libExit_();
        QCOMPARE(destroyed, creationOrder);
        QCOMPARE(reportWindows().size(), openReports);  // modeless windows stay

        libExit_();
        QCOMPARE(destroyed, creationOrder);
        const QString error = failureOf([this] { dbSync_(0, handle_, 0); });
        QVERIFY2(error.contains("LibExit"), qPrintable(error));
    }

    // After unloading, the host re-registers its own SQL functions on the connection it lent
    // and goes on using it.
    void unloadKeepsTheHostGoing() {
        // dlopen with RTLD_NOLOAD returns null only if the library is no longer resident, which
        // proves dlclose really unloaded it.
        QVERIFY(::dlclose(library_) == 0);
        library_ = nullptr;
        QVERIFY(!::dlopen(NORVA_LIBRARY_PATH, RTLD_NOW | RTLD_NOLOAD));
        QVERIFY(reportWindows().isEmpty());  // modeless windows went with the library
        QCOMPARE(QCoreApplication::instance(), qApp);

        // Registers the host's SQL functions again. The query uses two of them and must yield
        // "um!".
        plantdb::prepareConnection(host_);
        QCOMPARE(scalar(host_, "select decode(1, 1, 'um', 'outro') || nvl(null, '!')"), "um!");
    }
};

QTEST_MAIN(TestLibrary)
#include "tst_library.moc"
