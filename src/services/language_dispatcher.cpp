/*
 * Manages the session's language through three Qt translators: the library's own catalog for the
 * active language, loaded from resources; Qt's qtbase catalog, read from the system; and
 * StandardTexts, which answers Qt's standard button texts with the library's. Languages are
 * numbered from 1, and each table below is indexed by language - 1. setActiveLanguage loads the
 * new catalog before touching any state, swaps the translators, puts StandardTexts back in front,
 * updates the number convention, flushes the queued LanguageChange events and emits
 * languageChanged. bind lets a window apply the current language at once and again on each switch.
 */
#include "services/language_dispatcher.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstring>

#include "core/error.h"
#include "core/format_settings.h"

namespace norva::services {

namespace {

// Qt's dialogs name their standard buttons in English; the library shows them in its own
// language. Each entry maps Qt's text to ours, written in Portuguese like every other text
// of the library and translated by the catalogs.
struct StandardText {
    const char* qtContext;
    const char* qtSource;
    const char* text;
};

// Entries are matched on both Qt's context and its source text, so the GNOME entries apply only to
// that theme's texts.
constexpr StandardText kStandardTexts[] = {
    {"QPlatformTheme", "OK", QT_TRANSLATE_NOOP("BotoesPadrao", "OK")},
    {"QPlatformTheme", "Save", QT_TRANSLATE_NOOP("BotoesPadrao", "Salvar")},
    {"QPlatformTheme", "Save All", QT_TRANSLATE_NOOP("BotoesPadrao", "Salvar Todos")},
    {"QPlatformTheme", "Open", QT_TRANSLATE_NOOP("BotoesPadrao", "Abrir")},
    {"QPlatformTheme", "&Yes", QT_TRANSLATE_NOOP("BotoesPadrao", "&Sim")},
    {"QPlatformTheme", "Yes to &All", QT_TRANSLATE_NOOP("BotoesPadrao", "Sim para &Todos")},
    {"QPlatformTheme", "&No", QT_TRANSLATE_NOOP("BotoesPadrao", "&Não")},
    {"QPlatformTheme", "N&o to All", QT_TRANSLATE_NOOP("BotoesPadrao", "Nã&o para Todos")},
    {"QPlatformTheme", "Abort", QT_TRANSLATE_NOOP("BotoesPadrao", "Abortar")},
    {"QPlatformTheme", "Retry", QT_TRANSLATE_NOOP("BotoesPadrao", "Repetir")},
    {"QPlatformTheme", "Ignore", QT_TRANSLATE_NOOP("BotoesPadrao", "Ignorar")},
    {"QPlatformTheme", "Close", QT_TRANSLATE_NOOP("BotoesPadrao", "Fechar")},
    {"QPlatformTheme", "Cancel", QT_TRANSLATE_NOOP("BotoesPadrao", "Cancelar")},
    {"QPlatformTheme", "Discard", QT_TRANSLATE_NOOP("BotoesPadrao", "Descartar")},
    {"QPlatformTheme", "Help", QT_TRANSLATE_NOOP("BotoesPadrao", "Ajuda")},
    {"QPlatformTheme", "Apply", QT_TRANSLATE_NOOP("BotoesPadrao", "Aplicar")},
    {"QPlatformTheme", "Reset", QT_TRANSLATE_NOOP("BotoesPadrao", "Redefinir")},
    {"QPlatformTheme", "Restore Defaults", QT_TRANSLATE_NOOP("BotoesPadrao", "Restaurar Padrões")},
    // Desktops of the GNOME family name a few of them their own way.
    {"QGnomeTheme", "&OK", QT_TRANSLATE_NOOP("BotoesPadrao", "&OK")},
    {"QGnomeTheme", "&Save", QT_TRANSLATE_NOOP("BotoesPadrao", "&Salvar")},
    {"QGnomeTheme", "&Cancel", QT_TRANSLATE_NOOP("BotoesPadrao", "&Cancelar")},
    {"QGnomeTheme", "&Close", QT_TRANSLATE_NOOP("BotoesPadrao", "&Fechar")},
    {"QGnomeTheme", "Close without Saving", QT_TRANSLATE_NOOP("BotoesPadrao", "Fechar sem Salvar")},
};

// Language 1 has no library catalog because the texts are written in Portuguese, and language 3
// has no Qt catalog because Qt's own texts are English.
constexpr const char* kCatalogCodes[] = {nullptr, "es", "en"};
constexpr const char* kQtLocales[] = {"pt_BR", "es", nullptr};

// The locale whose number separators a language uses where the workstation's locale names
// none: pt and es "1.092.927,600", en "1,092,927.600".
QLocale numberLocale(int language) {
    // Language 2 uses Spain's separators, language 3 those of the United States, and 1 or any
    // other value Brazil's.
    switch (language) {
        case 2:
            return QLocale(QLocale::Spanish, QLocale::Spain);
        case 3:
            return QLocale(QLocale::English, QLocale::UnitedStates);
        default:
            return QLocale(QLocale::Portuguese, QLocale::Brazil);
    }
}

// Qt queues the change for each window; delivering it at once lets every window show the new
// language when the switch returns.
void deliverLanguageChange() {
    // Without an application there are no windows and no queued events.
    if (QCoreApplication::instance())
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
}

}  // namespace

// Answers Qt's standard button texts with the library's, in the active language.
class LanguageDispatcher::StandardTexts : public QTranslator {
  public:
    explicit StandardTexts(const LanguageDispatcher& dispatcher) : dispatcher_(dispatcher) {}

    // On a match, the Portuguese text is looked up under BotoesPadrao in the active catalog,
    // falling back to the Portuguese text itself when the catalog is absent or has no translation.
    // A non-matching text returns empty, which Qt treats as untranslated, so it goes on to the
    // other installed translators.
    QString translate(const char* context, const char* sourceText, const char*,
                      int) const override {
        if (!context || !sourceText)
            return QString();
        for (const StandardText& t : kStandardTexts) {
            if (std::strcmp(context, t.qtContext) != 0 || std::strcmp(sourceText, t.qtSource) != 0)
                continue;
            if (const QTranslator* catalog = dispatcher_.catalog_.get()) {
                const QString translated = catalog->translate("BotoesPadrao", t.text);
                if (!translated.isEmpty())
                    return translated;
            }
            return QString::fromUtf8(t.text);
        }
        return QString();
    }
    bool isEmpty() const override { return false; }

  private:
    const LanguageDispatcher& dispatcher_;
};

LanguageDispatcher::LanguageDispatcher(QObject* parent)
    : QObject(parent), standardTexts_(std::make_unique<StandardTexts>(*this)) {
    core::followLanguageConvention(numberLocale(active_));
    if (QCoreApplication::instance()) {
        installQtCatalog(active_);
        QCoreApplication::installTranslator(standardTexts_.get());
        deliverLanguageChange();
    }
}

LanguageDispatcher::~LanguageDispatcher() {
    if (QCoreApplication::instance()) {
        // Only translators that were actually created are removed.
        if (catalog_)
            QCoreApplication::removeTranslator(catalog_.get());
        if (qtCatalog_)
            QCoreApplication::removeTranslator(qtCatalog_.get());
        QCoreApplication::removeTranslator(standardTexts_.get());
    }
}

QString LanguageDispatcher::qtCatalogLocale(int language) {
    // Out-of-range languages and English give an empty locale, meaning no Qt catalog.
    if (!isLanguage(language) || !kQtLocales[language - 1])
        return QString();
    return QString::fromLatin1(kQtLocales[language - 1]);
}

void LanguageDispatcher::installQtCatalog(int language) {
    if (qtCatalog_)
        QCoreApplication::removeTranslator(qtCatalog_.get());
    qtCatalog_.reset();
    const QString locale = qtCatalogLocale(language);
    if (locale.isEmpty())
        return;
    // Read from the system at run time; without the package Qt's dialogs stay in English.
    auto catalog = std::make_unique<QTranslator>();
    if (!catalog->load(QStringLiteral("qtbase_") + locale,
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return;
    qtCatalog_ = std::move(catalog);
    QCoreApplication::installTranslator(qtCatalog_.get());
}

QString LanguageDispatcher::catalogPath(int language) {
    // Language 2 gives ":/norva/i18n/norva_es.qm"; language 1 gives an empty path and no catalog.
    if (!isLanguage(language) || !kCatalogCodes[language - 1])
        return QString();
    return QStringLiteral(":/norva/i18n/norva_%1.qm")
        .arg(QLatin1String(kCatalogCodes[language - 1]));
}

void LanguageDispatcher::setActiveLanguage(int language) {
    // Validation and loading happen before any state changes, so a throw here leaves the previous
    // language fully in place.
    if (!isLanguage(language))
        throw core::Error(
            QStringLiteral("Idioma inválido: %1 (use 1 a %2).").arg(language).arg(LanguageCount));
    // Switching to the language already active does nothing and emits no signal.
    if (language == active_)
        return;
    std::unique_ptr<QTranslator> next;
    const QString path = catalogPath(language);
    if (!path.isEmpty()) {
        next = std::make_unique<QTranslator>();
        if (!next->load(path))
            throw core::Error(QStringLiteral("Não foi possível ler as traduções do idioma %1 (%2).")
                                  .arg(languageNames().at(language - 1), path));
    }
    const bool running = QCoreApplication::instance() != nullptr;
    if (catalog_ && running)
        QCoreApplication::removeTranslator(catalog_.get());
    catalog_ = std::move(next);
    if (catalog_ && running)
        QCoreApplication::installTranslator(catalog_.get());
    if (running) {
        installQtCatalog(language);
        // The library's names of the standard buttons are asked first, as at start.
        QCoreApplication::removeTranslator(standardTexts_.get());
        QCoreApplication::installTranslator(standardTexts_.get());
    }
    // active_ changes only after the translators have been swapped, so the windows redrawn by the
    // delivered events and the slots of languageChanged read the new language.
    active_ = language;
    core::followLanguageConvention(numberLocale(active_));
    deliverLanguageChange();
    emit languageChanged(active_);
}

const QStringList& LanguageDispatcher::languageNames() {
    // The order matches the numbering: language n is names[n - 1].
    static const QStringList names{QStringLiteral("Portuguese"), QStringLiteral("Spanish"),
                                   QStringLiteral("English")};
    return names;
}

QMetaObject::Connection LanguageDispatcher::bind(QObject* window,
                                                 std::function<void(int language)> apply) {
    // A throw from this first call reaches the caller; only the later calls made on a switch are
    // caught and logged.
    apply(active_);
    // A failing window must not break the switch of the others.
    return connect(this, &LanguageDispatcher::languageChanged, window,
                   [window, apply = std::move(apply)](int language) {
                       try {
                           apply(language);
                       } catch (const std::exception& e) {
                           qWarning("norva: %s did not switch language: %s",
                                    qPrintable(window->objectName()),
                                    qPrintable(core::messageOf(e)));
                       }
                   });
}

}  // namespace norva::services
