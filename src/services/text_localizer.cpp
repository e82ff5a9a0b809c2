/*
 * Loads per-language translation tables from an INI file and serves them to Qt as an application
 * translator. loadFromFile checks the numbering under [Idiomas] and builds one hash per language,
 * keyed by context and source joined with a line break. It replaces the stored tables only after
 * every check has passed. setLanguageIndex picks one table, and setActive installs or removes the
 * translator. translate and text look a text up in the selected table, first under its own context
 * and then under the context-free entry; a miss gives an empty string.
 */
#include "services/text_localizer.h"

#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <algorithm>

#include "core/error.h"

namespace norva::services {

namespace {

// Constant-initialised: the library reads the file while it is being loaded.
constexpr QLatin1StringView kLanguagesGroup("Idiomas");

// Group name of a language's texts: number 2 gives "Idioma2".
QString languageGroup(int number) {
    return QStringLiteral("Idioma%1").arg(number);
}

// An empty context gives a key that starts with the line break; text() tries that key second, as
// the fallback.
QString hashKey(const QString& context, const QString& source) {
    return context + QLatin1Char('\n') + source;
}

}  // namespace

TextLocalizer::TextLocalizer(QObject* parent) : QTranslator(parent) {}

TextLocalizer::~TextLocalizer() = default;

void TextLocalizer::loadFromFile(const QString& path) {
    {
        // Opened first so that a missing or unreadable file is reported with the system's reason;
        // the inner scope closes it before QSettings reads the same path.
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw core::Error(QStringLiteral("Não foi possível abrir o arquivo '%1': %2")
                                  .arg(path, file.errorString()));
    }
    QSettings ini(path, QSettings::IniFormat);
    if (ini.status() != QSettings::NoError)
        throw core::Error(QStringLiteral("O arquivo '%1' não é um arquivo INI válido.").arg(path));

    ini.beginGroup(kLanguagesGroup);
    QList<std::pair<int, QString>> numbered;
    // Each key of [Idiomas] must be a non-negative integer; a key such as "a" or "-1" aborts the
    // load before any stored state changes.
    for (const QString& key : ini.childKeys()) {
        bool ok = false;
        const int number = key.toInt(&ok);
        if (!ok || number < 0)
            throw core::Error(
                QStringLiteral("O arquivo '%1' numera um idioma como '%2': use 0, 1, 2...")
                    .arg(path, key));
        numbered.append({number, ini.value(key).toString()});
    }
    ini.endGroup();
    if (numbered.isEmpty())
        throw core::Error(QStringLiteral("O arquivo '%1' não declara idiomas na seção [%2].")
                              .arg(path, kLanguagesGroup));
    // After sorting, the numbers must read 0, 1, 2... exactly: keys 0 and 2 fail at i = 1,
    // reporting language 1 as undeclared.
    std::sort(numbered.begin(), numbered.end());
    for (qsizetype i = 0; i < numbered.size(); ++i)
        if (numbered.at(i).first != i)
            throw core::Error(
                QStringLiteral("O arquivo '%1' não declara o idioma %2.").arg(path).arg(i));

    QStringList languages;
    QList<QHash<QString, QString>> texts;
    for (const auto& [number, name] : numbered) {
        languages.append(name);
        QHash<QString, QString> language;
        ini.beginGroup(languageGroup(number));
        // Only the first '/' splits the key, so a source that itself holds '/' stays whole after
        // the context.
        for (const QString& key : ini.allKeys()) {
            // A key without a context holds a text for every context.
            const qsizetype slash = key.indexOf(QLatin1Char('/'));
            const QString context = slash < 0 ? QString() : key.left(slash);
            const QString source = slash < 0 ? key : key.mid(slash + 1);
            const QVariant value = ini.value(key);
            // An unquoted comma splits the value into a list; join it back.
            const QString text = value.typeId() == QMetaType::QStringList
                                     ? value.toStringList().join(QStringLiteral(", "))
                                     : value.toString();
            language.insert(hashKey(context, source), text);
        }
        ini.endGroup();
        texts.append(language);
    }

    // Assigned only here, after every throw above, so a failed load leaves the previous languages
    // and texts in place.
    languages_ = languages;
    texts_ = texts;
    // Keeps the selected index across reloads, clamped to the new count; the first load selects
    // language 0.
    setLanguageIndex(index_ < 0 ? 0 : index_);
}

void TextLocalizer::setLanguageIndex(int index) {
    const int previous = index_;
    // With three languages, index 7 selects 2 and -3 selects 0; with none loaded the index is -1.
    index_ = languages_.isEmpty() ? -1 : std::clamp(index, 0, int(languages_.size()) - 1);
    // An inactive localizer only records the index; it takes effect when setActive(true) installs
    // it.
    if (active_ && index_ != previous) {
        // Reinstalling announces the change to every window.
        setActive(false);
        setActive(true);
    }
}

void TextLocalizer::setActive(bool active) {
    if (active == active_)
        return;
    active_ = active;
    // Without an application object only the flag changes; nothing is installed or removed.
    if (!QCoreApplication::instance())
        return;
    if (active_)
        QCoreApplication::installTranslator(this);
    else
        QCoreApplication::removeTranslator(this);
}

QString TextLocalizer::text(const QString& context, const QString& source) const {
    if (index_ < 0)
        return QString();
    // index_ is non-negative only while languages_ is non-empty, and texts_ holds one table per
    // language, so at() stays in range.
    const QHash<QString, QString>& language = texts_.at(index_);
    auto it = language.constFind(hashKey(context, source));
    if (it == language.constEnd())
        it = language.constFind(hashKey(QString(), source));
    return it == language.constEnd() ? QString() : *it;
}

// Disambiguation and plural count are ignored, so only context and source select the text.
QString TextLocalizer::translate(const char* context, const char* sourceText, const char*,
                                 int) const {
    if (!active_ || !sourceText)
        return QString();
    return text(QString::fromUtf8(context), QString::fromUtf8(sourceText));
}

bool TextLocalizer::isEmpty() const {
    // Reports empty while inactive, with no language selected, or when the selected language holds
    // no texts.
    return !active_ || index_ < 0 || texts_.at(index_).isEmpty();
}

}  // namespace norva::services
