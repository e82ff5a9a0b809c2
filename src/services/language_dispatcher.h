#pragma once

#include <QMetaObject>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QTranslator;

namespace norva::services {

// The library's language switch: 1 Portuguese, 2 Spanish, 3 English. The texts of the
// library are written in Portuguese; a switch installs the language's compiled catalog (Qt
// translators carried as resources) and every open window of the library re-applies its
// texts through Qt's language-change event before the call returns. A text the catalog lacks
// shows in Portuguese. The standard dialog buttons follow the same three languages, and so
// do Qt's own dialogs where the system holds Qt's catalogs (Debian qt6-translations-l10n).
class LanguageDispatcher : public QObject {
    Q_OBJECT
    Q_PROPERTY(int activeLanguage READ activeLanguage NOTIFY languageChanged)

  public:
    static constexpr int LanguageCount = 3;

    explicit LanguageDispatcher(QObject* parent = nullptr);
    ~LanguageDispatcher() override;

    int activeLanguage() const { return active_; }
    // Raises core::Error for a number outside 1..LanguageCount, or when the language's
    // catalog cannot be read, and keeps the current language.
    void setActiveLanguage(int language);
    static bool isLanguage(int language) { return language >= 1 && language <= LanguageCount; }

    // "Portuguese", "Spanish", "English", in language order.
    static const QStringList& languageNames();
    // The resource holding a language's catalog; empty for Portuguese, the source language.
    static QString catalogPath(int language);
    // The locale of Qt's own catalog for a language (its dialogs: print, files, colours);
    // empty for English, the language Qt is written in.
    static QString qtCatalogLocale(int language);
    // Whether Qt's catalog for the active language was found and is installed.
    bool hasQtCatalog() const { return qtCatalog_ != nullptr; }

    // Runs `apply` with the active language now and after every change, for as long as
    // `window` lives (for objects that are not widgets; widgets follow the language-change
    // event). A failing `apply` is logged and does not stop the others.
    QMetaObject::Connection bind(QObject* window, std::function<void(int language)> apply);

  signals:
    void languageChanged(int language);

  private:
    class StandardTexts;

    void installQtCatalog(int language);

    int active_ = 1;
    std::unique_ptr<QTranslator> catalog_;  // null for Portuguese
    // Qt's own texts; null for English or where the system lacks the catalog.
    std::unique_ptr<QTranslator> qtCatalog_;
    std::unique_ptr<StandardTexts> standardTexts_;
};

}  // namespace norva::services
