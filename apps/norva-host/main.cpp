// Stands in for the ERP host: opens the plant database on its own connection, leaves the
// session parameters in norva.norva_session, loads the report library with dlopen and drives
// its three exports as the ERP does.
#include <dlfcn.h>
#include <sqlite3.h>

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPixmap>
#include <QScreen>
#include <QTextStream>
#include <QTimer>
#include <QWidget>
#include <exception>
#include <memory>

#include "core/version.h"
#include "db/connection.h"
#include "db/database.h"
#include "db/query.h"
#include "norva/host_api.h"
#include "plantdb/dialect.h"
#include "plantdb/plantdb.h"
#include "shared/database_settings.h"

using namespace norva;

namespace {

enum ExitCode { Ok = 0, Usage = 1, LoadFailed = 2, Failed = 3 };

const char* const kLibraryName = "libnorva_desossa.so";

QTextStream& err() {
    static QTextStream stream(stderr);
    return stream;
}

int fail(int code, const QString& message) {
    err() << "norva-host: " << message << "\n";
    err().flush();
    return code;
}

// Beside the executable, else in the library's private folder of the installed tree
// (relative to bin/), else, for the program of the build tree only, that build's library. An
// installed program never reaches into a build tree.
QString defaultLibraryPath() {
    const QDir folder(QCoreApplication::applicationDirPath());
    const QString beside = folder.filePath(kLibraryName);
    if (QFileInfo::exists(beside))
        return beside;
    const QString installed =
        QDir::cleanPath(folder.filePath(QStringLiteral(NORVA_INSTALLED_LIBRARY)));
    const bool inBuildTree =
        folder.canonicalPath() == QDir(QStringLiteral(NORVA_BUILD_HOST_DIR)).canonicalPath();
    if (QFileInfo::exists(installed) || !inBuildTree)
        return installed;
    return QStringLiteral(NORVA_BUILD_LIBRARY);
}

// The session as the ERP leaves it for a library: the company set on the connection and the
// parameter rows marked "*BDE*" (the stored list without the password, plus the language).
void prepareSession(db::Database& session, const QString& plant, int company,
                    const QString& language) {
    const plantdb::Engine engine = plantdb::engineOf(session.connection().kind());
    db::Query q(session.databaseName());
    q.setSql(plantdb::dialectSql(plantdb::Stmt::SetEmpresa, engine));
    q.setParam(QStringLiteral("empresa"), double(company));
    q.execSessionSQL(QStringLiteral("empresa"));

    shared::DatabaseSettings settings = shared::DatabaseSettings::load();
    // Never a password in the session rows: the library's own connection finds it where
    // libpq looks (environment, password file) or in the settings file.
    settings.serverName = db::withoutPassword(plant);
    if (settings.userName.isEmpty())
        settings.userName = qEnvironmentVariable("USER");
    QStringList lines;
    for (const QString& line : shared::storedDatabaseParams(settings)) {
        if (line.startsWith(QLatin1String("PASSWORD=")))
            continue;
        if (line.startsWith(QLatin1String("DEFAULT COMPANY=")))
            lines << QStringLiteral("DEFAULT COMPANY=%1").arg(company);
        else
            lines << line;
    }
    lines << QStringLiteral("LANGUAGE=") + language;

    q.setSql(QStringLiteral("BEGIN"));
    q.execSQL();
    try {
        // Rows a previous run left behind would come first in the library's list.
        q.setSql(plantdb::dialectSql(plantdb::Stmt::DeleteSessionParams, engine));
        q.execSQL();
        q.setSql(
            QStringLiteral("INSERT INTO norva.norva_session (name, c_value, n_value) "
                           "VALUES (:name, :valor, :ordem)"));
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const qsizetype eq = lines.at(i).indexOf(QLatin1Char('='));
            q.setParam(QStringLiteral("name"), QStringLiteral("*BDE*") + lines.at(i).left(eq));
            q.setParam(QStringLiteral("valor"), lines.at(i).mid(eq + 1));
            q.setParam(QStringLiteral("ordem"), int(i + 1));
            q.execSQL();
        }
        q.setSql(QStringLiteral("COMMIT"));
        q.execSQL();
    } catch (...) {
        q.setSql(QStringLiteral("ROLLBACK"));
        q.execSQL();
        throw;
    }
}

// --screenshot: once a window of the library is up, grabs the screen into `path` and closes
// every window, so that a run needs nobody at the keyboard.
void scheduleScreenshot(const QString& path, bool& saved) {
    auto* timer = new QTimer(qApp);
    auto ticks = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, ticks, path, &saved] {
        QList<QWidget*> windows;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->isVisible())
                windows << widget;
        if (windows.isEmpty()) {
            *ticks = 0;
            return;
        }
        if (++*ticks < 5)  // let the window paint itself
            return;
        QWidget* front = QApplication::activeModalWidget() ? QApplication::activeModalWidget()
                                                           : windows.constFirst();
        QPixmap shot;
        if (QScreen* screen = front->screen())
            shot = screen->grabWindow(0);
        if (shot.isNull())
            shot = front->grab();
        saved = shot.save(path, "PNG");
        timer->stop();
        timer->deleteLater();
        for (QWidget* window : windows)
            window->close();
    });
    timer->start(100);
}

}  // namespace

int main(int argc, char* argv[]) {
    // Arguments first: a usage error needs no display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QCoreApplication::setApplicationName(QStringLiteral("norva-host"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Abre a planta em DIR, grava os parâmetros da sessão e abre a janela Rendimento Desossa "
        "da biblioteca.\nSaída: 0 concluído, 1 argumentos inválidos, 2 biblioteca ausente ou "
        "incompleta, 3 falha do banco de dados ou da biblioteca."));
    parser.addHelpOption();
    parser.addOption({QStringLiteral("version"), QStringLiteral("mostra a versão e sai")});
    parser.addOption(
        {QStringLiteral("db"), QStringLiteral("pasta da planta"), QStringLiteral("DIR")});
    parser.addOption({QStringLiteral("language"),
                      QStringLiteral("idioma da sessão: 1 português, 2 espanhol, 3 inglês"),
                      QStringLiteral("N"), QStringLiteral("1")});
    parser.addOption({QStringLiteral("company"), QStringLiteral("empresa da sessão"),
                      QStringLiteral("N"), QStringLiteral("1")});
    parser.addOption({QStringLiteral("modeless"),
                      QStringLiteral("abre a janela sem esperar e fica até fechá-la")});
    parser.addOption({QStringLiteral("library"), QStringLiteral("caminho da biblioteca"),
                      QStringLiteral("PATH")});
    parser.addOption({QStringLiteral("screenshot"),
                      QStringLiteral("grava a tela em FILE (PNG) e fecha as janelas"),
                      QStringLiteral("FILE")});
    if (!parser.parse(arguments))
        return fail(Usage, parser.errorText());
    if (parser.isSet(QStringLiteral("help"))) {
        // Without an application object yet, Qt writes a placeholder for the program's name.
        QTextStream(stdout) << parser.helpText().replace(QStringLiteral("<executable_name>"),
                                                         QCoreApplication::applicationName());
        return Ok;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        QTextStream(stdout) << "norva-host (" NORVA_PRODUCT_NAME ") " NORVA_VERSION "\n";
        return Ok;
    }
    if (!parser.positionalArguments().isEmpty())
        return fail(Usage, QStringLiteral("argumento inesperado: %1")
                               .arg(parser.positionalArguments().constFirst()));

    const QString plant = parser.value(QStringLiteral("db"));
    if (plant.isEmpty())
        return fail(Usage, QStringLiteral("informe a pasta da planta com --db DIR."));
    if (!db::isServerText(plant) && !plantdb::exists(plant))
        return fail(Usage, QStringLiteral("a pasta '%1' não contém uma planta.").arg(plant));
    bool ok = false;
    const QString language = parser.value(QStringLiteral("language"));
    language.toInt(&ok);
    if (!ok)
        return fail(Usage, QStringLiteral("--language inválido: '%1'.").arg(language));
    const int company = parser.value(QStringLiteral("company")).toInt(&ok);
    if (!ok || company <= 0)
        return fail(Usage, QStringLiteral("--company inválido: '%1'.")
                               .arg(parser.value(QStringLiteral("company"))));
    const bool modal = !parser.isSet(QStringLiteral("modeless"));

    // The host's application object; the library uses it instead of making its own.
    QApplication app(argc, argv);
    const QString libraryPath = parser.isSet(QStringLiteral("library"))
                                    ? parser.value(QStringLiteral("library"))
                                    : defaultLibraryPath();

    sqlite3* connection = nullptr;
    std::unique_ptr<db::Connection> server;  // when --db names a database server
    NorvaDbHandle* handle = nullptr;
    try {
        if (db::isServerText(plant)) {
            server = db::connectTo(plant);
            handle = db::makeHandle(NORVA_DRIVER_POSTGRES, server->handle()->native);
        } else {
            connection = plantdb::open(plant);
            handle = db::makeHandle(NORVA_DRIVER_SQLITE, connection);
        }
        db::Database session(QStringLiteral("Host"));
        session.adopt(handle);
        prepareSession(session, plant, company, language);
    } catch (const std::exception& e) {
        db::releaseHandle(handle);
        if (connection)
            sqlite3_close(connection);
        server.reset();
        return fail(Failed, QString::fromUtf8(e.what()));
    }
    const auto closeConnection = [&] {
        // The library's SQL functions on this connection went with it: no statement runs
        // here any more, the connection is only closed.
        db::releaseHandle(handle);
        if (connection)
            sqlite3_close(connection);
        server.reset();
    };

    void* library = ::dlopen(QFile::encodeName(libraryPath).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const QString reason = QString::fromLocal8Bit(::dlerror());
        closeConnection();
        return fail(LoadFailed, QStringLiteral("não foi possível carregar a biblioteca '%1': %2")
                                    .arg(libraryPath, reason));
    }
    auto* dbSync = reinterpret_cast<NorvaDBSyncFn>(::dlsym(library, "DBSync"));
    auto* exRelatorio =
        reinterpret_cast<NorvaExRelatorioFn>(::dlsym(library, "Ex_F_RRendimentoDesossa"));
    auto* libExit = reinterpret_cast<NorvaLibExitFn>(::dlsym(library, "LibExit"));
    const char* missing = !dbSync        ? "DBSync"
                          : !exRelatorio ? "Ex_F_RRendimentoDesossa"
                          : !libExit     ? "LibExit"
                                         : nullptr;
    if (missing) {
        ::dlclose(library);
        closeConnection();
        return fail(LoadFailed, QStringLiteral("a biblioteca '%1' não exporta '%2'.")
                                    .arg(libraryPath, QLatin1String(missing)));
    }

    int code = Ok;
    bool saved = false;
    const QString screenshot = parser.value(QStringLiteral("screenshot"));
    try {
        dbSync(0, handle, 0);
        if (!screenshot.isEmpty())
            scheduleScreenshot(screenshot, saved);
        exRelatorio(0, modal ? 1 : 0);
        if (!modal) {
            bool open = false;
            for (QWidget* widget : QApplication::topLevelWidgets())
                open = open || widget->isVisible();
            if (open)
                app.exec();  // until the last window is closed
        }
    } catch (const std::exception& e) {
        code = fail(Failed, QString::fromUtf8(e.what()));
    }
    libExit();
    ::dlclose(library);
    closeConnection();

    if (code == Ok && !screenshot.isEmpty() && !saved)
        code =
            fail(Failed, QStringLiteral("não foi possível gravar a imagem '%1'.").arg(screenshot));
    return code;
}
