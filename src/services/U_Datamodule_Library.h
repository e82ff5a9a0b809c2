#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

namespace norva {

namespace db {
class Database;
}
namespace services {
class LanguageDispatcher;
class TextLocalizer;
}  // namespace services

// The library's non-visual hub: the database every query reaches through the alias
// "Data_Base", the language switch the windows bind to, and the translations of the
// controls' built-in texts. It also prepares a session of its own (role, national-language
// settings, company) when Database1 opens its own connection instead of adopting the host's.
class TDataModule_Library : public QObject {
    Q_OBJECT
    // Database1's parameter list, for inspection from outside the library (it holds the
    // password when the list has one: never log it).
    Q_PROPERTY(QStringList databaseParams READ databaseParams)

  public:
    // Runs DataModuleCreate with the folder of the process's executable.
    explicit TDataModule_Library(QObject* parent = nullptr);
    // The same with the translation file looked up in `hostFolder`.
    explicit TDataModule_Library(const QString& hostFolder, QObject* parent = nullptr);
    ~TDataModule_Library() override;

    // Alias "Data_Base", the stored parameter list; no login prompt exists here.
    db::Database* const Database1;
    services::LanguageDispatcher* const siLangDispatcher_Main;
    services::TextLocalizer* const cxLocalizer;

    // After Database1 opened a connection of its own (never on adoption): the role, the
    // national-language settings and the company of "DEFAULT COMPANY" (1 when missing or not
    // a number), in that order, stopping at the first failure.
    void Database1AfterConnect(db::Database& Sender);
    // Makes `codigo_empresa` the company of the current database session.
    void SetEmpresa(double codigo_empresa);
    // Loads "traducaodevexpress.ini" from the host's folder, when present, and selects its
    // language 1 (the last when the file has fewer).
    void DataModuleCreate(QObject* Sender);

    static QString translationFileName() { return QStringLiteral("traducaodevexpress.ini"); }
    const QString& hostFolder() const { return hostFolder_; }
    QStringList databaseParams() const;

  private:
    std::unique_ptr<db::Database> database_;
    QString hostFolder_;
};

// The instance the library creates at load; null before that and after LibExit.
extern TDataModule_Library* DataModule_Library;

}  // namespace norva
