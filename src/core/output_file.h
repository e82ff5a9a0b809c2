#pragma once

#include <signal.h>

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include "core/error.h"

namespace norva::core {

// An output could not be written; the message names the file and the system's reason.
class WriteError : public Error {
  public:
    using Error::Error;
};

// The system's reason for errno `error`, in the session's language where the catalogs hold
// it, else the system's own text.
QString systemReason(int error);

// "Não foi possível gravar 'PATH': REASON" in the session's language; "-" reads as the
// standard output.
QString cannotWriteMessage(const QString& path, const QString& reason);

// Writes the whole of `data` to `fd`, again after a signal or a short write: 0, or errno.
int writeAll(int fd, const char* data, qint64 size);

// "-" (or /dev/stdout): the standard output.
bool isStandardOutput(const QString& path);

// A target that exists and is neither a regular file nor a folder (a device, a FIFO, a
// socket), one under /dev or /proc, or the standard output: written in place, never
// replaced.
bool writesInPlace(const QString& path);

// One output: the standard output for "-", the target itself when it is a device or a FIFO,
// else a temporary file beside the target that takes its place, with its permissions, only
// on commit(). Every write, the flush to disk and the rename are checked and raise a
// WriteError naming the file. An output never committed leaves the target as it was and no
// temporary behind, also at SIGINT or SIGTERM once removeTemporariesOnSignals() ran.
class OutputFile {
  public:
    explicit OutputFile(const QString& path);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    void write(const char* data, qint64 size);
    void write(const QByteArray& data) { write(data.constData(), data.size()); }
    void commit();

    // As the user named it.
    const QString& path() const { return path_; }
    bool inPlace() const { return temp_.isEmpty(); }

  private:
    [[noreturn]] void fail(int error) const;
    void discard();

    QString path_;
    QString target_;  // the file a symbolic link names
    QString temp_;    // empty when written in place
    int fd_ = -1;
    int slot_ = -1;
    bool committed_ = false;
};

// The standard output as a device for text streams: every write is checked, and error()
// holds the errno of the first one that failed (0 while none did).
class StandardOutput : public QIODevice {
  public:
    StandardOutput() { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }
    int error() const { return error_; }

  protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override;

  private:
    int error_ = 0;
};

// A fresh empty file beside `target` (".NAME.XXXXXXXX.tmp"), removed at SIGINT or SIGTERM
// until forgetTemporary(); raises a WriteError naming `target`.
QString reserveTemporary(const QString& target, int& slot);
void forgetTemporary(int slot);

// A temporary folder (and what it holds, three levels down) that SIGINT or SIGTERM remove until
// releaseTemporaryFolder(): a plant built beside its target. Returns the slot to release; -1
// when too many are guarded.
int guardTemporaryFolder(const QString& path);
void releaseTemporaryFolder(int slot);

// Holds SIGINT and SIGTERM back while it lives: around making a temporary and guarding it, so
// a signal between the two cannot leave it behind.
class EndingSignalsHeld {
  public:
    EndingSignalsHeld();
    ~EndingSignalsHeld();
    EndingSignalsHeld(const EndingSignalsHeld&) = delete;
    EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

  private:
    sigset_t previous_;
};

// From now on SIGINT and SIGTERM remove the reserved temporaries before the process ends
// as the signal ends it. For programs, not for a library loaded by a host.
void removeTemporariesOnSignals();

}  // namespace norva::core
