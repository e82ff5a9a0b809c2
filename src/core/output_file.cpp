#include "core/output_file.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <utility>

namespace norva::core {

namespace {

struct Textos {
    Q_DECLARE_TR_FUNCTIONS(norva::core::OutputFile)
};

// Temporaries to remove at a signal: a handler may only read what is already there, so each
// path is copied out before it is published and freed only after it is withdrawn.
constexpr std::size_t kSlots = 4096;
std::array<std::atomic<char*>, kSlots> temporaries{};

// Folders to empty and remove at a signal, published the same way.
constexpr std::size_t kFolderSlots = 64;
std::array<std::atomic<char*>, kFolderSlots> folders{};

// Removes `name` in the folder `at` and, for a folder, what it holds down to `depth` levels,
// with system calls only (a signal handler's means): the entries are read raw, and read again
// from the start after each pass, as removing may move the rest.
void removeTree(int at, const char* name, int depth) {
    if (::unlinkat(at, name, 0) == 0 || depth == 0)
        return;
    const int fd = ::openat(at, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return;
    alignas(8) char buffer[2048];
    for (int pass = 0; pass < 64; ++pass) {
        bool found = false;
        ::lseek(fd, 0, SEEK_SET);
        for (;;) {
            const long n = ::syscall(SYS_getdents64, fd, buffer, sizeof buffer);
            if (n <= 0)
                break;
            // Each entry: inode (8 bytes), offset (8), record length (2), type (1), name.
            for (long entry = 0; entry < n;) {
                unsigned short length = 0;
                std::memcpy(&length, buffer + entry + 16, sizeof length);
                const char* child = buffer + entry + 19;
                if (std::strcmp(child, ".") != 0 && std::strcmp(child, "..") != 0) {
                    found = true;
                    removeTree(fd, child, depth - 1);
                }
                entry += length;
            }
        }
        if (!found)
            break;
    }
    ::close(fd);
    ::unlinkat(at, name, AT_REMOVEDIR);
}

extern "C" void removeTemporariesAndEnd(int signal) {
    for (auto& slot : temporaries) {
        if (const char* path = slot.load())
            ::unlink(path);
    }
    for (auto& slot : folders) {
        if (const char* path = slot.load())
            removeTree(AT_FDCWD, path, 3);
    }
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// Puts a copy of `path` in a free slot of `table` for the signal handler; -1 when none is free
// (the path is then only removed by its owner).
template <std::size_t N>
int publish(std::array<std::atomic<char*>, N>& table, const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    char* copy = new char[size_t(native.size()) + 1];
    std::memcpy(copy, native.constData(), size_t(native.size()) + 1);
    for (auto& slot : table) {
        char* expected = nullptr;
        if (slot.compare_exchange_strong(expected, copy))
            return int(&slot - table.data());
    }
    delete[] copy;
    return -1;
}

template <std::size_t N>
void withdraw(std::array<std::atomic<char*>, N>& table, int slot) {
    if (slot >= 0 && std::size_t(slot) < N)
        delete[] table[size_t(slot)].exchange(nullptr);
}

// Opens a fresh file beside `target` for writing and publishes its path to the signal
// handler; -1 with errno set when none can be made.
int createTemporary(const QString& target, QString& path, int& slot) {
    const EndingSignalsHeld held;  // until the file is published
    const QFileInfo info(target);
    int fd = -1;
    int error = EEXIST;
    for (int attempt = 0; attempt < 64 && error == EEXIST; ++attempt) {
        path = QStringLiteral("%1/.%2.%3.tmp")
                   .arg(info.absolutePath(), info.fileName())
                   .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                    0666);
        error = fd >= 0 ? 0 : errno;
    }
    if (fd >= 0)
        slot = publish(temporaries, path);
    errno = error;
    return fd;
}

// The file a symbolic link names, else the path itself.
QString resolved(const QString& path) {
    const QFileInfo info(path);
    return info.isSymLink() ? info.symLinkTarget() : path;
}

}  // namespace

QString systemReason(int error) {
    switch (error) {
        case ENOSPC:
            return Textos::tr("Não há espaço disponível no dispositivo");
        case EDQUOT:
            return Textos::tr("Cota de disco excedida");
        case EACCES:
            return Textos::tr("Permissão negada");
        case EPERM:
            return Textos::tr("Operação não permitida");
        case EROFS:
            return Textos::tr("Sistema de arquivos somente para leitura");
        case ENOENT:
            return Textos::tr("Arquivo ou pasta inexistente");
        case ENOTDIR:
            return Textos::tr("Não é uma pasta");
        case EISDIR:
            return Textos::tr("É uma pasta");
        case EPIPE:
            return Textos::tr("O leitor fechou a saída (pipe quebrado)");
        case EIO:
            return Textos::tr("Erro de entrada e saída");
        case EFBIG:
            return Textos::tr("Arquivo grande demais");
        case ENAMETOOLONG:
            return Textos::tr("Nome de arquivo longo demais");
        case ENXIO:
            return Textos::tr("Dispositivo ou endereço inexistente");
        case EBUSY:
            return Textos::tr("Dispositivo ou recurso ocupado");
        case EMFILE:
        case ENFILE:
            return Textos::tr("Arquivos abertos demais");
        case ELOOP:
            return Textos::tr("Links simbólicos demais");
        default:
            return QString::fromLocal8Bit(std::strerror(error));
    }
}

QString cannotWriteMessage(const QString& path, const QString& reason) {
    if (isStandardOutput(path))
        return Textos::tr("Não foi possível gravar na saída padrão: %1").arg(reason);
    return Textos::tr("Não foi possível gravar '%1': %2").arg(path, reason);
}

int writeAll(int fd, const char* data, qint64 size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            return EIO;
        data += n;
        size -= n;
    }
    return 0;
}

bool isStandardOutput(const QString& path) {
    return path == QLatin1String("-") || path == QLatin1String("/dev/stdout") ||
           path == QLatin1String("/dev/fd/1") || path == QLatin1String("/proc/self/fd/1");
}

bool writesInPlace(const QString& path) {
    if (isStandardOutput(path))
        return true;
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || S_ISDIR(st.st_mode))
        return false;
    // What the system's own folders name (/dev/stderr, /proc/self/fd/N) is someone's open
    // file even where it is a regular one: replacing it would cut it off.
    return !S_ISREG(st.st_mode) || path.startsWith(QLatin1String("/dev/")) ||
           path.startsWith(QLatin1String("/proc/"));
}

OutputFile::OutputFile(const QString& path) : path_(path), target_(resolved(path)) {
    if (isStandardOutput(path)) {
        fd_ = STDOUT_FILENO;
        return;
    }
    if (path.isEmpty())
        fail(ENOENT);
    if (writesInPlace(path) || writesInPlace(target_)) {
        // A device or a FIFO is written as it is: replacing it would turn it into a file.
        fd_ = ::open(QFile::encodeName(path_).constData(), O_WRONLY | O_CLOEXEC);
        if (fd_ < 0)
            fail(errno);
        return;
    }
    const QFileInfo info(target_);
    if (info.isDir() || info.fileName().isEmpty())
        fail(EISDIR);
    if (info.exists() && ::access(QFile::encodeName(target_).constData(), W_OK) != 0)
        fail(errno);
    fd_ = createTemporary(target_, temp_, slot_);
    if (fd_ < 0) {
        const int error = errno;
        temp_.clear();
        fail(error);
    }
}

OutputFile::~OutputFile() {
    discard();
}

void OutputFile::discard() {
    if (fd_ > STDERR_FILENO)
        ::close(fd_);
    fd_ = -1;
    if (!temp_.isEmpty() && !committed_) {
        QFile::remove(temp_);
        forgetTemporary(slot_);
        slot_ = -1;
    }
}

void OutputFile::write(const char* data, qint64 size) {
    if (fd_ < 0)
        fail(EBADF);
    if (const int error = writeAll(fd_, data, size))
        fail(error);
}

void OutputFile::commit() {
    if (fd_ < 0)
        fail(EBADF);
    if (temp_.isEmpty()) {
        // In place: a device or a pipe has nothing to flush, but closing may still report.
        if (fd_ > STDERR_FILENO) {
            const int closed = ::close(std::exchange(fd_, -1));
            if (closed != 0 && errno != EINTR)
                fail(errno);
        }
        fd_ = -1;
        committed_ = true;
        return;
    }
    const QByteArray target = QFile::encodeName(target_);
    struct stat st {};
    if (::stat(target.constData(), &st) == 0 && ::fchmod(fd_, st.st_mode & 07777) != 0)
        fail(errno);
    // On disk before it takes the name, so a crash leaves the old file or the new one.
    if (::fdatasync(fd_) != 0)
        fail(errno);
    if (::close(std::exchange(fd_, -1)) != 0)
        fail(errno);
    if (std::rename(QFile::encodeName(temp_).constData(), target.constData()) != 0)
        fail(errno);
    committed_ = true;
    forgetTemporary(slot_);
    slot_ = -1;
}

void OutputFile::fail(int error) const {
    throw WriteError(cannotWriteMessage(path_, systemReason(error)));
}

qint64 StandardOutput::writeData(const char* data, qint64 size) {
    if (error_ == 0)
        error_ = writeAll(STDOUT_FILENO, data, size);
    return error_ == 0 ? size : -1;
}

QString reserveTemporary(const QString& target, int& slot) {
    QString path;
    const int fd = createTemporary(target, path, slot);
    if (fd < 0)
        throw WriteError(cannotWriteMessage(target, systemReason(errno)));
    ::close(fd);
    return path;
}

void forgetTemporary(int slot) {
    withdraw(temporaries, slot);
}

int guardTemporaryFolder(const QString& path) {
    return publish(folders, path);
}

void releaseTemporaryFolder(int slot) {
    withdraw(folders, slot);
}

EndingSignalsHeld::EndingSignalsHeld() {
    sigset_t ending;
    sigemptyset(&ending);
    sigaddset(&ending, SIGINT);
    sigaddset(&ending, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &ending, &previous_);
}

EndingSignalsHeld::~EndingSignalsHeld() {
    pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

void removeTemporariesOnSignals() {
    struct sigaction action {};
    action.sa_handler = removeTemporariesAndEnd;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGINT, SIGTERM}) {
        struct sigaction previous {};
        // A signal the caller's parent chose to ignore stays ignored.
        if (sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN)
            continue;
        sigaction(signal, &action, nullptr);
    }
}

}  // namespace norva::core
