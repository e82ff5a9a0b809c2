#pragma once

#include <QMetaObject>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

namespace norva::host {

// The library's language switch: 1 Portuguese, 2 Spanish, 3 English. Windows bind their
// translation to it and follow every change at once.
class LanguageDispatcher : public QObject {
    Q_OBJECT
    Q_PROPERTY(int activeLanguage READ activeLanguage NOTIFY languageChanged)

  public:
    static constexpr int LanguageCount = 3;

    explicit LanguageDispatcher(QObject* parent = nullptr);

    int activeLanguage() const { return active_; }
    // Raises core::Error for a number outside 1..LanguageCount and keeps the current one.
    void setActiveLanguage(int language);
    static bool isLanguage(int language) { return language >= 1 && language <= LanguageCount; }

    // "Portuguese", "Spanish", "English", in language order.
    static const QStringList& languageNames();

    // Runs `apply` with the active language now and after every change, for as long as
    // `window` lives.
    QMetaObject::Connection bind(QObject* window, std::function<void(int language)> apply);

  signals:
    void languageChanged(int language);

  private:
    int active_ = 1;
};

}  // namespace norva::host
