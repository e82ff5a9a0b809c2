#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QTranslator>

namespace norva::services {

// Translations of the built-in texts of the grid and dialog controls (button captions,
// context menus, grid messages), read from an INI file:
//
//   [Idiomas]                     languages, numbered from 0 without gaps
//   0=Português
//   1=Español
//   [Idioma1]                     the texts of language 1: Context\Source=Translation
//   QPlatformTheme\Cancel=Cancelar
//   DBGrid\<No data to display>=<Sin datos para mostrar>
//
// The context and source are those the control passes to tr(); a translation holding a comma
// goes between double quotes. Once active, the localizer is installed on the application and
// every control asking for a text it holds gets the translation.
class TextLocalizer : public QTranslator {
    Q_OBJECT

  public:
    explicit TextLocalizer(QObject* parent = nullptr);
    ~TextLocalizer() override;

    // Reads every language of `path`. Raises core::Error when the file cannot be opened, is
    // not a valid INI file or declares no languages (or numbers them with gaps); the
    // localizer then keeps what it had.
    void loadFromFile(const QString& path);

    const QStringList& languages() const { return languages_; }
    // Index into languages(); an index beyond the last selects the last. -1 when none.
    int languageIndex() const { return index_; }
    void setLanguageIndex(int index);

    bool active() const { return active_; }
    void setActive(bool active);

    // The translation of `source` in `context` for the selected language; empty when none.
    QString text(const QString& context, const QString& source) const;

    QString translate(const char* context, const char* sourceText,
                      const char* disambiguation = nullptr, int n = -1) const override;
    bool isEmpty() const override;

  private:
    QStringList languages_;
    QList<QHash<QString, QString>> texts_;  // per language: "context\nsource" -> translation
    int index_ = -1;
    bool active_ = false;
};

}  // namespace norva::services
