/*
 * Builds the library's connection settings from an optional INI file and the environment, and
 * turns them into its database's stored parameter list. load first reads the [database] section of
 * the file named by NORVA_CONFIG. Each environment variable that is set then replaces one field,
 * even when its value is empty. storedDatabaseParams places the server, user and password among
 * fixed driver settings.
 */
#include "shared/database_settings.h"

#include <QFile>
#include <QSettings>

#include "core/error.h"

namespace norva::shared {

DatabaseSettings DatabaseSettings::load() {
    DatabaseSettings settings;
    // Without NORVA_CONFIG no file is read, and every field stays empty unless the environment
    // fills it.
    const QString config = qEnvironmentVariable("NORVA_CONFIG");
    if (!config.isEmpty()) {
        QFile file(config);
        // Opened only to fail with the system's reason; QSettings on a missing file would just
        // yield empty values.
        if (!file.open(QIODevice::ReadOnly))
            throw core::Error(
                QStringLiteral(
                    "Não foi possível ler o arquivo de configuração '%1' (NORVA_CONFIG): "
                    "%2")
                    .arg(config, file.errorString()));
        file.close();
        QSettings ini(config, QSettings::IniFormat);
        if (ini.status() != QSettings::NoError)
            throw core::Error(
                QStringLiteral("O arquivo de configuração '%1' não é um arquivo INI válido.")
                    .arg(config));
        // Keys absent from the section give empty strings, not an error.
        ini.beginGroup(QStringLiteral("database"));
        settings.serverName = ini.value(QStringLiteral("server")).toString();
        settings.userName = ini.value(QStringLiteral("user")).toString();
        settings.password = ini.value(QStringLiteral("password")).toString();
        settings.rolePassword = ini.value(QStringLiteral("role_password")).toString();
    }
    // Tests whether the variable is set, not whether it is non-empty, so NORVA_DB_PASSWORD set to
    // nothing clears a password read from the file.
    const auto override = [](const char* variable, QString& value) {
        if (qEnvironmentVariableIsSet(variable))
            value = qEnvironmentVariable(variable);
    };
    override("NORVA_DB_SERVER", settings.serverName);
    override("NORVA_DB_USER", settings.userName);
    override("NORVA_DB_PASSWORD", settings.password);
    override("NORVA_ROLE_PASSWORD", settings.rolePassword);
    return settings;
}

QStringList storedDatabaseParams(const DatabaseSettings& settings) {
    // Only SERVER NAME, USER NAME and PASSWORD come from the settings; rolePassword does not
    // appear in the list.
    return {
        QStringLiteral("SERVER NAME=") + settings.serverName,
        QStringLiteral("NET PROTOCOL=TNS"),
        QStringLiteral("OPEN MODE=READ/WRITE"),
        QStringLiteral("SCHEMA CACHE SIZE=8"),
        QStringLiteral("LANGDRIVER=BLLT1PT0"),
        QStringLiteral("SQLQRYMODE=SERVER"),
        QStringLiteral("SQLPASSTHRU MODE=SHARED AUTOCOMMIT"),
        QStringLiteral("SCHEMA CACHE TIME=-1"),
        QStringLiteral("MAX ROWS=-1"),
        QStringLiteral("BATCH COUNT=200"),
        QStringLiteral("ENABLE SCHEMA CACHE=FALSE"),
        QStringLiteral("SCHEMA CACHE DIR="),
        QStringLiteral("ENABLE BCD=FALSE"),
        QStringLiteral("ENABLE INTEGERS=FALSE"),
        QStringLiteral("LIST SYNONYMS=NONE"),
        QStringLiteral("ROWSET SIZE=20"),
        QStringLiteral("BLOBS TO CACHE=6144"),
        QStringLiteral("BLOB SIZE=8192"),
        QStringLiteral("USER NAME=") + settings.userName,
        QStringLiteral("PASSWORD=") + settings.password,
        QStringLiteral("DEFAULT COMPANY=1"),
    };
}

}  // namespace norva::shared
