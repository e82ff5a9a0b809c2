/*
 * Checks the library data module and the helpers around its startup. It covers database parameters
 * built from a settings file and the environment, the three statements run after connecting, the
 * translation file beside the host with its localizer and the language dispatcher, and the clock
 * guard that decides whether a form opens. module() gives Database1 a connector that opens the
 * plant with sqlite and records every statement in statements_ through a trace callback. When
 * denySelect_ is set, that connector also installs an authorizer that refuses SELECTs.
 * sessionCompany() removes the authorizer and reads the company back from the session table. All
 * tests share one plant created in initTestCase. init() clears the recorded statements, the deny
 * flag and the NORVA_ variables, so each test starts from only what it sets.
 */
#include <sqlite3.h>

#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "../plantdb/plant_fixture.h"
#include "../support/dialog_hook.h"
#include "core/error.h"
#include "core/format_settings.h"
#include "db/database.h"
#include "db/errors.h"
#include "db/sqlite_driver.h"
#include "library_windows/clock_guard.h"
#include "plantdb/plantdb.h"
#include "services/U_Datamodule_Library.h"
#include "services/language_dispatcher.h"
#include "services/text_localizer.h"
#include "shared/database_settings.h"

using namespace norva;

namespace {

// Replaces the whole file with text, truncating what was there.
void writeFile(const QString& path, const QByteArray& text) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

// Declares three languages, numbered 0 to 2. Each [IdiomaN] section maps "Context\Source" to a
// translated text. The Spanish section also has a quoted DBGrid text, which
// localizerTextsAndLanguageChoice reads.
const QByteArray kTranslations =
    "[Idiomas]\n"
    "0=Português\n"
    "1=Español\n"
    "2=English\n"
    "[Idioma0]\n"
    "QPlatformTheme\\Cancel=Cancelar\n"
    "[Idioma1]\n"
    "QPlatformTheme\\Cancel=Anular\n"
    "DBGrid\\<No data to display>=\"<Sin datos, por ahora>\"\n"
    "[Idioma2]\n"
    "QPlatformTheme\\Cancel=Cancel it\n";

// Statements a connection ran, in order.
int recordStatement(unsigned, void* context, void*, void* sql) {
    // For SQLITE_TRACE_STMT, sqlite passes the statement's text with its parameters unexpanded.
    // Bound values therefore never reach the list, and the password check in
    // afterConnectSetsRoleNlsAndCompany depends on this. Returning 0 is what the trace callback
    // must return.
    static_cast<QStringList*>(context)->append(QString::fromUtf8(static_cast<const char*>(sql)));
    return 0;
}

// Refuses every SELECT, as a role without grants would.
int denySelects(void*, int action, const char*, const char*, const char*, const char*) {
    // Returning SQLITE_DENY makes sqlite fail to prepare the SELECT with a "not authorized" error.
    // Every other action stays allowed.
    return action == SQLITE_SELECT ? SQLITE_DENY : SQLITE_OK;
}

}  // namespace

// Each test builds its own TDataModule_Library, either directly or through module(), and releases
// it before the next test runs.
class TestDataModuleLibrary : public QObject {
    Q_OBJECT

  private:
    QTemporaryDir plant_;
    QStringList statements_;
    // Read by the connector when Database1 connects, so it must be set before connect() is called.
    bool denySelect_ = false;

    // A data module whose Database1 opens the fixture plant on its own, recording the
    // statements of its connection.
    std::unique_ptr<TDataModule_Library> module(const QStringList& params) {
        auto created = std::make_unique<TDataModule_Library>(plant_.path());
        // Each "@decimal" becomes the current decimal separator. With "," as the separator,
        // "DEFAULT COMPANY=2@decimal5" becomes "DEFAULT COMPANY=2,5", which the decimal row
        // expects to be read as 2.5.
        created->Database1->setParams(QStringList(params).replaceInStrings(
            QStringLiteral("@decimal"), QString(core::formatSettings().decimalSeparator)));
        // The connector replaces the normal way of opening a connection. It passes the address of
        // statements_ as the trace context, so every statement of this connection lands there.
        created->Database1->setConnector([this](const db::Database& database) {
            sqlite3* connection = plantdb::open(database.paramValue("SERVER NAME"));
            sqlite3_trace_v2(connection, SQLITE_TRACE_STMT, recordStatement, &statements_);
            if (denySelect_)
                sqlite3_set_authorizer(connection, denySelects, nullptr);
            return db::wrapSqlite(connection, true);
        });
        return created;
    }

    QVariant sessionCompany(db::Database& database) {
        auto* connection = static_cast<sqlite3*>(database.connection().handle()->native);
        // Clears any authorizer first, so the company can be read even after a test that refused
        // SELECTs. The result is null when no company was set.
        sqlite3_set_authorizer(connection, nullptr, nullptr);
        return plant_fixture::scalar(connection, "select empresa from temp.norva_sessao");
    }

  private slots:
    void initTestCase() {
        QVERIFY(plant_.isValid());
        plantdb::create(plant_.path());
    }

    void init() {
        statements_.clear();
        denySelect_ = false;
        // Unset so that settings from the shell or from an earlier test do not reach
        // DatabaseSettings::load or the module's parameters.
        for (const char* variable : {"NORVA_CONFIG", "NORVA_DB_SERVER", "NORVA_DB_USER",
                                     "NORVA_DB_PASSWORD", "NORVA_ROLE_PASSWORD"})
            qunsetenv(variable);
    }

    void storedParametersComeFromTheSettings() {
        QTemporaryDir dir;
        const QString config = dir.filePath("norva.ini");
        writeFile(config,
                  "[database]\nserver=/srv/planta\nuser=leitor\npassword=do-arquivo\n"
                  "role_password=papel-do-arquivo\n");
        qputenv("NORVA_CONFIG", QFile::encodeName(config));
        // The environment password is set on top of the one in the file. The checks below expect
        // the environment value to win, both in the settings and in the module's parameters.
        qputenv("NORVA_DB_PASSWORD", "do-ambiente");

        const shared::DatabaseSettings settings = shared::DatabaseSettings::load();
        QCOMPARE(settings.serverName, "/srv/planta");
        QCOMPARE(settings.userName, "leitor");
        QCOMPARE(settings.password, "do-ambiente");  // the environment wins
        QCOMPARE(settings.rolePassword, "papel-do-arquivo");

        // Building the module registers Database1 under its name but does not connect. The
        // parameters come from the settings loaded just above.
        TDataModule_Library dataModule(plant_.path());
        QCOMPARE(dataModule.Database1->databaseName(), "Data_Base");
        QCOMPARE(db::Database::find("DATA_BASE"), dataModule.Database1);
        QCOMPARE(dataModule.Database1->connected(), false);
        const QStringList params = dataModule.Database1->params();
        QCOMPARE(params.size(), 21);
        QCOMPARE(params.first(), "SERVER NAME=/srv/planta");
        QVERIFY(params.contains("SQLPASSTHRU MODE=SHARED AUTOCOMMIT"));
        QVERIFY(params.contains("SCHEMA CACHE DIR="));
        QVERIFY(params.contains("USER NAME=leitor"));
        QVERIFY(params.contains("PASSWORD=do-ambiente"));
        QCOMPARE(params.last(), "DEFAULT COMPANY=1");
    }

    void unreadableConfigurationIsAnError() {
        // Pointing NORVA_CONFIG at a missing file must make load() throw a core::Error whose
        // message names the path.
        qputenv("NORVA_CONFIG", "/nonexistent/norva.ini");
        try {
            shared::DatabaseSettings::load();
            QFAIL("no error");
        } catch (const core::Error& e) {
            QVERIFY2(e.message().contains("/nonexistent/norva.ini"), qPrintable(e.message()));
        }
    }

    void afterConnectSetsRoleNlsAndCompany_data() {
        QTest::addColumn<QStringList>("extra");
        QTest::addColumn<double>("empresa");
        QTest::newRow("company 2") << QStringList{"DEFAULT COMPANY=2"} << 2.0;
        // The parameter name is matched whatever its case, and the value's spaces are ignored. The
        // first matching entry wins, so " 3 " gives 3 and the later 4 is ignored.
        QTest::newRow("name in any case, first match")
            << QStringList{"default company= 3 ", "DEFAULT COMPANY=4"} << 3.0;
        // Read with the workstation's decimal separator (the module's, once it exists).
        QTest::newRow("decimal") << QStringList{"DEFAULT COMPANY=2@decimal5"} << 2.5;
        // A missing, empty or non-numeric company parameter falls back to company 1.
        QTest::newRow("missing") << QStringList{} << 1.0;
        QTest::newRow("empty") << QStringList{"DEFAULT COMPANY="} << 1.0;
        QTest::newRow("not a number") << QStringList{"DEFAULT COMPANY=dois"} << 1.0;
    }
    void afterConnectSetsRoleNlsAndCompany() {
        QFETCH(QStringList, extra);
        QFETCH(double, empresa);
        qputenv("NORVA_ROLE_PASSWORD", "segredo");
        auto dataModule = module(QStringList{"SERVER NAME=" + plant_.path()} + extra);
        dataModule->Database1->connect();

        QCOMPARE(sessionCompany(*dataModule->Database1).toDouble(), empresa);
        // Role, national-language settings, company: one statement each, in that order.
        const QStringList sent = statements_.filter(
            QRegularExpression("AS senha WHERE 0|^SELECT NULL WHERE 0$|norva_sessao SET empresa"));
        QCOMPARE(sent.size(), 3);
        QVERIFY(sent.at(0).contains("AS senha"));
        QCOMPARE(sent.at(1), "SELECT NULL WHERE 0");
        QVERIFY(sent.at(2).contains("SET empresa"));
        QVERIFY(!statements_.join('\n').contains("segredo"));  // the password travels bound
    }

    void afterConnectStopsAtTheFirstFailure() {
        qputenv("NORVA_ROLE_PASSWORD", "segredo-do-papel");
        // With SELECTs refused, the first after-connect statement, the role one, fails. The error
        // must leave connect() as a db::DbError.
        denySelect_ = true;
        auto dataModule = module({"SERVER NAME=" + plant_.path(), "DEFAULT COMPANY=7"});
        try {
            dataModule->Database1->connect();
            QFAIL("no error");
        } catch (const db::DbError& e) {
            QVERIFY2(e.message().contains("not authorized"), qPrintable(e.message()));
            QVERIFY(!e.message().contains("segredo-do-papel"));
        }
        // The connection stays open; neither the NLS settings nor the company were sent.
        QVERIFY(dataModule->Database1->connected());
        QVERIFY(sessionCompany(*dataModule->Database1).isNull());
        QVERIFY(statements_.filter("SELECT NULL WHERE 0").isEmpty());
        QVERIFY(statements_.filter("SET empresa").isEmpty());
    }

    void setEmpresaSetsTheSessionCompany() {
        auto dataModule = module({"SERVER NAME=" + plant_.path()});
        // The value SetEmpresa writes is read back from the session table through the module's own
        // connection.
        dataModule->SetEmpresa(12);
        QCOMPARE(sessionCompany(*dataModule->Database1).toDouble(), 12.0);
    }

    void translationsBesideTheHost_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("cancel");
        QTest::addColumn<int>("index");
        // The host folder here has the translation file. Index 1 of three selects Spanish, so the
        // Cancel button reads "Anular".
        QTest::newRow("language 1 of three") << kTranslations << "Anular" << 1;
        QTest::newRow("one language: the last")
            << QByteArray("[Idiomas]\n0=Español\n[Idioma0]\nQPlatformTheme\\Cancel=Anular\n")
            << "Anular" << 0;
        // Without a file the standard buttons speak the library's language (Portuguese here).
        QTest::newRow("no file: the library's texts") << QByteArray() << "Cancelar" << -1;
    }
    void translationsBesideTheHost() {
        QFETCH(QByteArray, file);
        QFETCH(QString, cancel);
        QFETCH(int, index);
        QTemporaryDir host;
        if (!file.isEmpty())
            writeFile(host.filePath(TDataModule_Library::translationFileName()), file);
        {
            TDataModule_Library dataModule(host.path());
            QCOMPARE(dataModule.cxLocalizer->languageIndex(), index);
            QCOMPARE(dataModule.cxLocalizer->active(), index >= 0);
            // The built-in texts of a standard control follow the localizer.
            QDialogButtonBox box(QDialogButtonBox::Cancel);
            QCOMPARE(box.button(QDialogButtonBox::Cancel)->text(), cancel);
        }
        QDialogButtonBox after(QDialogButtonBox::Cancel);
        QCOMPARE(after.button(QDialogButtonBox::Cancel)->text(), "Cancel");
    }

    void localizerTextsAndLanguageChoice() {
        QTemporaryDir dir;
        const QString path = dir.filePath("t.ini");
        writeFile(path, kTranslations);
        services::TextLocalizer localizer;
        localizer.loadFromFile(path);
        QCOMPARE(localizer.languages(), QStringList({"Português", "Español", "English"}));
        localizer.setLanguageIndex(1);
        QCOMPARE(localizer.text("DBGrid", "<No data to display>"), "<Sin datos, por ahora>");
        // A source text missing from the active section gives an empty string, not the source
        // text.
        QCOMPARE(localizer.text("DBGrid", "Cancel"), QString());
        // An index past the end is clamped to the last language. Here 9 becomes 2, and the English
        // section then answers.
        localizer.setLanguageIndex(9);
        QCOMPARE(localizer.languageIndex(), 2);
        QCOMPARE(localizer.text("QPlatformTheme", "Cancel"), "Cancel it");
    }

    void badTranslationFiles_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("error");
        // An empty file in this table stands for a folder created under the file's name, so
        // opening the file fails.
        QTest::newRow("a folder in its place") << QByteArray() << "Não foi possível abrir";
        QTest::newRow("no languages") << QByteArray("[Idioma0]\nA\\b=c\n") << "não declara idiomas";
        QTest::newRow("a gap") << QByteArray("[Idiomas]\n0=A\n2=C\n") << "não declara o idioma 1";
        QTest::newRow("not a number") << QByteArray("[Idiomas]\nzero=A\n") << "numera um idioma";
    }
    void badTranslationFiles() {
        QFETCH(QByteArray, file);
        QFETCH(QString, error);
        QTemporaryDir host;
        const QString path = host.filePath(TDataModule_Library::translationFileName());
        if (file.isEmpty())
            QVERIFY(QDir(host.path()).mkdir(TDataModule_Library::translationFileName()));
        else
            writeFile(path, file);
        try {
            TDataModule_Library dataModule(host.path());
            QFAIL("no error");
        } catch (const core::Error& e) {
            QVERIFY2(e.message().contains(error), qPrintable(e.message()));
        }
        // After the constructor throws, no database named Data_Base remains registered for a later
        // module to find.
        QCOMPARE(db::Database::find("Data_Base"), nullptr);  // nothing left behind
    }

    void dispatcherSwitchesBoundWindows() {
        services::LanguageDispatcher dispatcher;
        QCOMPARE(dispatcher.activeLanguage(), 1);
        QCOMPARE(services::LanguageDispatcher::languageNames(),
                 QStringList({"Portuguese", "Spanish", "English"}));
        QList<int> seen;
        auto window = std::make_unique<QObject>();
        // bind() calls the callback at once with the active language, then again on every switch
        // while the bound object lives.
        dispatcher.bind(window.get(), [&](int language) { seen << language; });
        QCOMPARE(seen, QList<int>{1});  // at once

        dispatcher.setActiveLanguage(3);
        QCOMPARE(seen, QList<int>({1, 3}));
        // Language 4 is out of range. It throws and leaves language 3 active.
        QVERIFY_THROWS_EXCEPTION(core::Error, dispatcher.setActiveLanguage(4));
        QCOMPARE(dispatcher.activeLanguage(), 3);

        // Once the bound object is destroyed, later switches no longer call its callback.
        window.reset();
        dispatcher.setActiveLanguage(2);
        QCOMPARE(seen, QList<int>({1, 3}));
    }

    // Qt's own dialogs (the print dialog here) follow the switch, from Qt's catalogs on the
    // system; English is the language Qt is written in.
    void qtDialogsFollowTheSwitch() {
        // The test needs Qt's Brazilian Portuguese catalog on the system, so it skips when that
        // catalog is absent.
        if (!QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) +
                               QStringLiteral("/qtbase_pt_BR.qm")))
            QSKIP("Qt's catalogs (qt6-translations-l10n) are not installed");
        services::LanguageDispatcher dispatcher;
        auto print = [] { return QCoreApplication::translate("QPrintDialog", "&Options >>"); };
        QVERIFY(dispatcher.hasQtCatalog());
        QCOMPARE(print(), QStringLiteral("&Opções >>"));
        dispatcher.setActiveLanguage(2);
        QCOMPARE(print(), QStringLiteral("&Opciones >>"));
        dispatcher.setActiveLanguage(3);
        // Switching to English leaves no Qt catalog loaded, so Qt's own source texts show.
        QVERIFY(!dispatcher.hasQtCatalog());
        QCOMPARE(print(), QStringLiteral("&Options >>"));
        dispatcher.setActiveLanguage(1);
        QCOMPARE(print(), QStringLiteral("&Opções >>"));
        // The library's names of the standard buttons still come first.
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"),
                 QStringLiteral("Cancelar"));
    }

    // The guard with fixed clocks, on the boundary at the server's whole-second resolution.
    void clockGuard_data() {
        QTest::addColumn<int>("seconds");  // server minus workstation
        QTest::addColumn<int>("localMsec");
        QTest::addColumn<bool>("refused");
        // The limit is three hours in either direction. A difference of exactly three hours
        // passes, and one more second is refused.
        QTest::newRow("equal") << 0 << 0 << false;
        QTest::newRow("3 h ahead") << 3 * 3600 << 0 << false;
        QTest::newRow("3 h behind") << -3 * 3600 << 0 << false;
        // The server time has whole seconds, while the local time has milliseconds. With the
        // server at 07:00:00 and local at 10:00:00.999, the difference is 3 h 0.999 s, and it is
        // still accepted. So the comparison drops the local milliseconds, which the next row
        // confirms for the server-ahead case.
        QTest::newRow("3 h behind, local past the second") << -3 * 3600 << 999 << false;
        QTest::newRow("3 h ahead, local past the second") << 3 * 3600 << 999 << false;
        QTest::newRow("3 h 1 s ahead") << 3 * 3600 + 1 << 0 << true;
        QTest::newRow("3 h 1 s behind") << -3 * 3600 - 1 << 0 << true;
        QTest::newRow("3 h 1 s ahead, local past the second") << 3 * 3600 + 1 << 999 << true;
        QTest::newRow("3 h 1 min behind") << -3 * 3600 - 60 << 500 << true;
    }
    void clockGuard() {
        QFETCH(int, seconds);
        QFETCH(int, localMsec);
        QFETCH(bool, refused);
        const QDateTime local(QDate(2026, 11, 15), QTime(10, 0, 0, localMsec));
        const QDateTime server(QDate(2026, 11, 15), QTime(10, 0, 0).addSecs(seconds));
        QCOMPARE(host::clocksTooFarApart(core::DateTime::fromQDateTime(server),
                                         core::DateTime::fromQDateTime(local)),
                 refused);

        QStringList reads;
        // The server reader comes first and the workstation reader second. Each appends its name
        // to reads, so the order and number of reads can be checked.
        const host::Clocks clocks{[&] {
                                      reads << "server";
                                      return core::DateTime::fromQDateTime(server);
                                  },
                                  [&] {
                                      reads << "workstation";
                                      return core::DateTime::fromQDateTime(local);
                                  }};
        QDialog form;
        form.setObjectName("form");
        // Presses OK on the warning and accepts any other dialog, which is the form itself.
        test_support::DialogHook hook([](QDialog& dialog) {
            if (qobject_cast<QMessageBox*>(&dialog))
                test_support::DialogHook::press(dialog, QMessageBox::Ok);
            else
                dialog.accept();
        });
        // execIfClocksAgree returns true only when the clocks agree and the form was shown. On a
        // refusal it returns false after the warning.
        QCOMPARE(host::execIfClocksAgree(form, host::readClocks(clocks)), !refused);

        QCOMPARE(reads, QStringList({"server", "workstation"}));
        // Exactly one dialog opens: either the warning or the form, never both, and it is closed
        // before the call returns.
        QCOMPARE(hook.opened.size(), 1);
        const test_support::Opened& opened = hook.opened.first();
        QVERIFY(!opened.leftOpen);
        if (refused) {
            QCOMPARE(opened.name, "QMessageBox");
            QCOMPARE(opened.icon, QMessageBox::Warning);
            QCOMPARE(opened.title, ".:: Advertência ::.");
            QCOMPARE(opened.text, "Data/hora do servidor é muito diferente do computador local.");
            QCOMPARE(opened.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        } else {
            QCOMPARE(opened.name, "form");
            QCOMPARE(form.result(), int(QDialog::Accepted));
        }
    }
};

QTEST_MAIN(TestDataModuleLibrary)
#include "tst_datamodule_library.moc"
