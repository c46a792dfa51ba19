#include "platform/app/ReadySignal.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/core/Log.h"

namespace {

// Standard input, output and error stay open for the rest of the run's messages.
bool IsStandardStream(int fd) {
    return fd <= STDERR_FILENO;
}

// Writes `size` bytes to `fd` without the SIGPIPE a pipe whose reader has gone would raise (that
// would end the game): the signal is blocked for the write and a pending one taken back.
ssize_t WriteWithoutSigpipe(int fd, const char* bytes, size_t size) {
    sigset_t pipeOnly;
    sigemptyset(&pipeOnly);
    sigaddset(&pipeOnly, SIGPIPE);
    sigset_t before;
    pthread_sigmask(SIG_BLOCK, &pipeOnly, &before);
    ssize_t written = -1;
    do {
        written = write(fd, bytes, size);
    } while (written < 0 && errno == EINTR);
    const int writeError = errno;
    if (written < 0 && writeError == EPIPE) {
        const timespec none{0, 0};
        sigtimedwait(&pipeOnly, nullptr, &none);
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    errno = writeError;
    return written;
}

}  // namespace

ReadySignal::~ReadySignal() {
    if (fd_ >= 0 && !IsStandardStream(fd_)) {
        close(fd_);
    }
}

bool ReadySignal::CanWrite(int fd, std::string& error) {
    const int flags = fd < 0 ? -1 : fcntl(fd, F_GETFL);
    if (flags < 0) {
        error = "--ready-fd: " + std::to_string(fd) + " is not an open file descriptor";
        return false;
    }
    if ((flags & O_ACCMODE) == O_RDONLY) {
        error = "--ready-fd: file descriptor " + std::to_string(fd) + " is open for reading only";
        return false;
    }
    return true;
}

void ReadySignal::Send() {
    if (fd_ < 0) {
        return;
    }
    static const char kLine[] = "ready\n";
    if (WriteWithoutSigpipe(fd_, kLine, sizeof(kLine) - 1) < 0) {
        Log::Info("--ready-fd: cannot write to file descriptor " + std::to_string(fd_) + ": " +
                  std::strerror(errno));
    }
    if (!IsStandardStream(fd_)) {
        close(fd_);
    }
    fd_ = -1;
}
