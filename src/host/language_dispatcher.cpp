/*
 * Keeps the library's active language number and tells bound windows when it changes.
 * setActiveLanguage checks the number, stores it and emits languageChanged. Each window bound
 * through bind gets its translation run once at once, then again from that signal while the
 * connection lasts.
 */
#include "host/language_dispatcher.h"

#include "core/error.h"
#include "forms/dispatch.h"

namespace norva::host {

LanguageDispatcher::LanguageDispatcher(QObject* parent) : QObject(parent) {}

void LanguageDispatcher::setActiveLanguage(int language) {
    if (!isLanguage(language))
        throw core::Error(
            QStringLiteral("Idioma inválido: %1 (use 1 a %2).").arg(language).arg(LanguageCount));
    // Setting the language that is already active emits nothing, so bound windows are not
    // translated again.
    if (language == active_)
        return;
    active_ = language;
    emit languageChanged(active_);
}

const QStringList& LanguageDispatcher::languageNames() {
    static const QStringList names{QStringLiteral("Portuguese"), QStringLiteral("Spanish"),
                                   QStringLiteral("English")};
    return names;
}

QMetaObject::Connection LanguageDispatcher::bind(QObject* window,
                                                 std::function<void(int language)> apply) {
    apply(active_);
    // A failing window must not break the switch of the others: its failure goes to the
    // exception handler.
    return connect(this, &LanguageDispatcher::languageChanged, window,
                   [window, apply = std::move(apply)](int language) {
                       dispatch(window, [&] { apply(language); });
                   });
}

}  // namespace norva::host
