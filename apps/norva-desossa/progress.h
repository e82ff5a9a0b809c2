// The line on standard error that shows long work as it goes: the step and a count, updated in
// place and cleared at the end. Only on a terminal, and never with --quiet: a script reading
// standard error gets the one line of a failure and nothing else.
#pragma once

#include <QElapsedTimer>
#include <QString>
#include <memory>

#include "db/database.h"

namespace norva::desossa {

class Progress {
  public:
    explicit Progress(bool quiet);
    ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    // "step: done" or "step: done/total" (total < 0: unknown); shown at most a few times a
    // second, the first time at once.
    void show(const QString& step, qint64 done, qint64 total = -1);
    // "step: N s", the seconds since the progress began: for work that counts nothing else.
    void tick(const QString& step);
    bool enabled() const { return enabled_; }
    // Takes the line away, so that what comes next starts on a clean line.
    void clear();

  private:
    void write(const QString& text);

    bool enabled_ = false;
    bool shown_ = false;
    QElapsedTimer since_;
    QElapsedTimer started_;
    QString last_;
};

// While it lives, the statements of `database` show "Lendo a planta: N s" on `progress`;
// nothing when the progress shows nothing.
std::unique_ptr<db::ProgressScope> readingProgress(db::Database& database, Progress& progress);

}  // namespace norva::desossa
