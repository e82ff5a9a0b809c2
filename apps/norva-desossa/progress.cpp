/*
 * Draws a single status line on standard error that overwrites itself in place. It is on only when
 * not quiet and standard error is a terminal. show and tick both wait 100 ms between redraws after
 * the first, and both go through write, which restarts that timer and skips text equal to the
 * last. clear erases the line, and the destructor calls it.
 */
#include "progress.h"

#include <unistd.h>

#include <cstdio>

#include "options.h"

namespace norva::desossa {

Progress::Progress(bool quiet) : enabled_(!quiet && ::isatty(STDERR_FILENO) == 1) {
    started_.start();
}

Progress::~Progress() {
    clear();
}

void Progress::show(const QString& step, qint64 done, qint64 total) {
    if (!enabled_ || (shown_ && since_.isValid() && since_.elapsed() < 100))
        return;
    write(step + QStringLiteral(": ") +
          (total < 0 ? QString::number(done) : QStringLiteral("%1/%2").arg(done).arg(total)));
}

void Progress::tick(const QString& step) {
    if (!enabled_ || (shown_ && since_.isValid() && since_.elapsed() < 100))
        return;
    // Whole seconds, cut down: 2500 ms elapsed shows "2 s".
    write(QStringLiteral("%1: %2 s").arg(step).arg(started_.elapsed() / 1000));
}

void Progress::write(const QString& text) {
    since_.start();
    // The timer restarted above still counts an unchanged text as an update, so it also holds back
    // the next redraw.
    if (shown_ && text == last_)
        return;
    // Back to the start of the line, the text, and the rest of an earlier longer one erased.
    std::fprintf(stderr, "\r%s\033[K", text.toUtf8().constData());
    std::fflush(stderr);
    last_ = text;
    shown_ = true;
}

void Progress::clear() {
    if (!shown_)
        return;
    std::fputs("\r\033[K", stderr);
    std::fflush(stderr);
    shown_ = false;
}

std::unique_ptr<db::ProgressScope> readingProgress(db::Database& database, Progress& progress) {
    if (!progress.enabled())
        return nullptr;
    return std::make_unique<db::ProgressScope>(database, [&progress] {
        progress.tick(Texto::tr("Lendo a planta"));
        return true;
    });
}

}  // namespace norva::desossa
