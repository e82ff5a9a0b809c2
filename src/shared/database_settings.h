#pragma once

#include <QString>
#include <QStringList>

namespace norva::shared {

// Where the library's own connection goes, and with which credentials. Never built in: read
// from the INI file named by NORVA_CONFIG, section [database] (server, user, password,
// role_password), then from the environment variables NORVA_DB_SERVER, NORVA_DB_USER,
// NORVA_DB_PASSWORD and NORVA_ROLE_PASSWORD, which take precedence. The passwords are never
// written to a log or a message.
struct DatabaseSettings {
    QString serverName;  // the plant database (a plant folder here)
    QString userName;
    QString password;
    QString rolePassword;

    // Raises core::Error when NORVA_CONFIG names a file that cannot be read.
    static DatabaseSettings load();
};

// The parameter list of the library's database as stored: the server, the login and its
// password from `settings`, the driver's fixed settings and "DEFAULT COMPANY=1".
QStringList storedDatabaseParams(const DatabaseSettings& settings);

}  // namespace norva::shared
