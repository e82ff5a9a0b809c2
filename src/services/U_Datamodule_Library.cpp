/*
 * Sets up the library's database, language dispatcher and text localizer, loads the stored
 * connection parameters, and hooks Database1AfterConnect into the database's connection setup.
 * Database1 is a raw view of the same object that database_ owns. The constructor ends by loading
 * the translation file from the host folder, when that file exists. The global DataModule_Library
 * is cleared on destruction only when it still points at the instance being destroyed.
 */
#include "services/U_Datamodule_Library.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "core/error.h"
#include "core/format_settings.h"
#include "db/database.h"
#include "db/errors.h"
#include "db/query.h"
#include "plantdb/dialect.h"
#include "services/language_dispatcher.h"
#include "services/text_localizer.h"
#include "shared/database_settings.h"
#include "shared/dialect_sql.h"

namespace norva {

TDataModule_Library* DataModule_Library = nullptr;

namespace {

// Without a QCoreApplication, the executable is found through /proc/self/exe, canonicalized to
// resolve links, and its folder is returned.
QString executableFolder() {
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()).path();
}

// An engine's error may quote the statement; the role password must not reach the user,
// the error window's technical text or a log.
QString withoutSecret(QString message, const QString& secret) {
    // Only a non-empty password is masked.
    if (!secret.isEmpty())
        message.replace(secret, QStringLiteral("********"));
    return message;
}

// The ERP server takes the role password as an identifier, not as a bind value.
QString quotedIdentifier(QString text) {
    // Inner quotes are doubled and the whole is wrapped, so a"b becomes "a""b".
    text.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

}  // namespace

TDataModule_Library::TDataModule_Library(QObject* parent)
    : TDataModule_Library(executableFolder(), parent) {}

TDataModule_Library::TDataModule_Library(const QString& hostFolder, QObject* parent)
    : QObject(parent),
      Database1(new db::Database(shared::dataBaseAlias())),
      siLangDispatcher_Main(new services::LanguageDispatcher(this)),
      cxLocalizer(new services::TextLocalizer(this)),
      database_(Database1),
      hostFolder_(hostFolder) {
    setObjectName(QStringLiteral("DataModule_Library"));
    siLangDispatcher_Main->setObjectName(QStringLiteral("siLangDispatcher_Main"));
    cxLocalizer->setObjectName(QStringLiteral("cxLocalizer"));
    Database1->setParams(shared::storedDatabaseParams(shared::DatabaseSettings::load()));
    Database1->afterConnect = [this](db::Database& sender) { Database1AfterConnect(sender); };
    DataModuleCreate(this);
}

TDataModule_Library::~TDataModule_Library() {
    // A second instance being destroyed leaves the global alone unless the global points at it.
    if (DataModule_Library == this)
        DataModule_Library = nullptr;
}

QStringList TDataModule_Library::databaseParams() const {
    return Database1->params();
}

void TDataModule_Library::Database1AfterConnect(db::Database& Sender) {
    // The role is set first, then the national-language settings, then the company; any throw
    // stops the rest.
    const plantdb::Engine engine = plantdb::engineOf(Sender.connection().kind());
    db::Query query(Sender.databaseName());

    const QString rolePassword = shared::DatabaseSettings::load().rolePassword;
    QString setRole = plantdb::dialectSql(plantdb::Stmt::SetRole, engine);
    // On Oracle the password is appended to the statement as a quoted identifier; other engines
    // take it through the bind parameter senha when the statement has that parameter.
    if (engine == plantdb::Engine::Oracle)
        setRole += quotedIdentifier(rolePassword);
    query.setSql(setRole);
    if (query.hasParam(QStringLiteral("senha")))
        query.setParam(QStringLiteral("senha"), rolePassword);
    try {
        query.execSQL();
    } catch (const std::exception& e) {
        // Only the role statement's error is rewritten, because it is the one that can quote the
        // password.
        throw db::DbError(withoutSecret(core::messageOf(e), rolePassword));
    }

    query.setSql(plantdb::dialectSql(plantdb::Stmt::SetNlsParameters, engine));
    query.execSQL();

    const QString text = Sender.paramValue(QStringLiteral("DEFAULT COMPANY")).trimmed();
    // The text is trimmed and then parsed: " 3 " gives company 3, while an empty or non-numeric
    // value gives 1.
    const double empresa = core::strToFloat(text).value_or(1.0);
    query.setSql(plantdb::dialectSql(plantdb::Stmt::SetEmpresa, engine));
    query.setParam(QStringLiteral("empresa"), empresa);
    query.execSQL();
}

void TDataModule_Library::SetEmpresa(double codigo_empresa) {
    db::Query query(shared::dataBaseAlias());
    query.setSql(shared::sqlFor(plantdb::Stmt::SetEmpresa));
    query.setParam(QStringLiteral("empresa"), codigo_empresa);
    query.execSessionSQL(QStringLiteral("empresa"));
}

void TDataModule_Library::DataModuleCreate(QObject*) {
    const QString path = QDir(hostFolder_).filePath(translationFileName());
    // With no file the localizer is never activated, so the controls keep their built-in texts.
    if (!QFileInfo::exists(path))
        return;
    cxLocalizer->loadFromFile(path);
    cxLocalizer->setLanguageIndex(1);
    cxLocalizer->setActive(true);
}

}  // namespace norva
