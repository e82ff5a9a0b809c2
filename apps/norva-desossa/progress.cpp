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
    since_.start();
    const QString count =
        total < 0 ? QString::number(done) : QStringLiteral("%1/%2").arg(done).arg(total);
    // Back to the start of the line, the text, and the rest of an earlier longer one erased.
    std::fprintf(stderr, "\r%s: %s\033[K", step.toUtf8().constData(), count.toUtf8().constData());
    std::fflush(stderr);
    shown_ = true;
}

void Progress::tick(const QString& step) {
    if (!enabled_ || (shown_ && since_.isValid() && since_.elapsed() < 100))
        return;
    since_.start();
    std::fprintf(stderr, "\r%s: %lld s\033[K", step.toUtf8().constData(),
                 static_cast<long long>(started_.elapsed() / 1000));
    std::fflush(stderr);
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
