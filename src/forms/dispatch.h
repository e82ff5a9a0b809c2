#pragma once

#include <QMessageBox>
#include <QObject>
#include <QString>
#include <cstddef>
#include <exception>
#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

namespace norva {

// The platform's silent abort: raised to stop an action without telling the user.
// The dispatcher drops it without a message.
class EAbort : public std::exception {
  public:
    const char* what() const noexcept override { return "Operation aborted"; }
};

// The text a user reads for an exception (core::Error's message, else what()).
QString exceptionMessage(const std::exception& e);

// Receives every exception that escapes a handler of a library window. `sender` is the
// object whose event failed (may be null).
using ExceptionHandler = std::function<void(QObject* sender, const std::exception& e)>;

// Installs the application exception handler; an empty handler restores the default, a
// plain message box with the exception's text.
void setExceptionHandler(ExceptionHandler handler);
bool hasExceptionHandler();

// Runs `handler` so that no exception crosses Qt's event loop: an escaping exception goes to
// the installed handler (EAbort is dropped). If the exception handler itself fails, its
// failure is shown in a plain message box. Returns false when `handler` failed.
bool dispatch(QObject* sender, const std::function<void()>& handler) noexcept;

// The plain message box of the default handler: critical icon, the application's display
// name as title, an OK button; shown modally over the active window. Without a widget
// application the text goes to the log instead.
void showExceptionMessage(const QString& text) noexcept;

// The width a window needs for the frame to show `title` whole, next to the frame's own icon
// and buttons.
int widthForTitle(const QString& title);
// Widens a message box to widthForTitle() of its title where its text leaves it narrower.
void fitTitle(QMessageBox& box);

// The kinds of message the library's windows put to the user, each with one title: a warning
// (something to check or decide before going on, a step that could not be done) and the end
// of a process (a file written). Failures caught by the dispatcher keep their own box.
enum class MessageKind { Warning, Done };
// ".:: Advertência ::." or ".:: Processo Concluído ::.", in the session's language.
QString messageTitle(MessageKind kind);

// The visible window a message about `widget` belongs over: `widget`'s own window, else the
// nearest shown window it was opened from, else the active window (may be null).
QWidget* messageAnchor(QWidget* widget);

// A message box run modally through the modal hook, centred over the window of `parent`
// (see messageAnchor); the button the user chose.
QMessageBox::StandardButton showMessage(QMessageBox::Icon icon, const QString& title,
                                        const QString& text,
                                        QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                        QWidget* parent = nullptr);
QMessageBox::StandardButton showMessage(QMessageBox::Icon icon, MessageKind kind,
                                        const QString& text,
                                        QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                        QWidget* parent = nullptr);

namespace detail {

template <typename Signal>
struct SignalArgs;
template <typename C, typename R, typename... A>
struct SignalArgs<R (C::*)(A...)> {
    using type = std::tuple<A...>;
};
template <typename C, typename R, typename... A>
struct SignalArgs<R (C::*)(A...) const> {
    using type = std::tuple<A...>;
};

template <typename F, typename Args, std::size_t... I>
constexpr bool invocableWith(std::index_sequence<I...>) {
    return std::is_invocable_v<F&, std::tuple_element_t<I, Args>&...>;
}

// The most leading signal arguments the functor accepts, as Qt's own connect allows a slot
// to take fewer arguments than its signal.
template <typename F, typename Args, std::size_t N = std::tuple_size_v<Args>>
constexpr std::size_t leadingArgCount() {
    if constexpr (invocableWith<F, Args>(std::make_index_sequence<N>{}))
        return N;
    else if constexpr (N == 0)
        static_assert(N != 0, "handler cannot take the signal's arguments");
    else
        return leadingArgCount<F, Args, N - 1>();
}

template <typename Sender, typename Signal, typename F, typename Args, std::size_t... I>
QMetaObject::Connection connectDispatched(Sender* sender, Signal signal, QObject* context, F f,
                                          std::index_sequence<I...>) {
    return QObject::connect(
        sender, signal, context,
        [sender, f = std::move(f)](std::tuple_element_t<I, Args>... args) mutable {
            dispatch(sender, [&] { f(args...); });
        });
}

}  // namespace detail

// Connects a signal to a handler that runs through dispatch(); `sender` is reported as the
// failing object. The handler may take the signal's leading arguments or none of them.
template <typename Sender, typename Signal, typename Functor>
QMetaObject::Connection connectHandler(Sender* sender, Signal signal, QObject* context,
                                       Functor&& functor) {
    using F = std::decay_t<Functor>;
    using Args = typename detail::SignalArgs<Signal>::type;
    constexpr std::size_t count = detail::leadingArgCount<F, Args>();
    return detail::connectDispatched<Sender, Signal, F, Args>(sender, signal, context,
                                                              F(std::forward<Functor>(functor)),
                                                              std::make_index_sequence<count>{});
}

}  // namespace norva
