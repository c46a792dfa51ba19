// The "ready" line a starting program waits for: sent once, the descriptor closed after it, a
// reader that has gone away never ends the game, and descriptors it cannot write are refused.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "platform/app/ReadySignal.h"
#include "platform/core/Log.h"

namespace {

// Everything the pipe's read end gets until its writers are all closed.
std::string ReadToEnd(int fd) {
    std::string text;
    char buffer[64];
    ssize_t got = 0;
    while ((got = read(fd, buffer, sizeof buffer)) > 0) {
        text.append(buffer, static_cast<size_t>(got));
    }
    return text;
}

TEST(ReadySignal, SendsOneLineOnceAndClosesTheDescriptor) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    {
        ReadySignal ready(ends[1]);
        ready.Send();
        ready.Send();
        // Closed at the first Send: the reader sees the end while the signal still lives.
        EXPECT_EQ(ReadToEnd(ends[0]), "ready\n");
    }
    close(ends[0]);
}

// Sends to a pipe whose reader has gone; 0 when the process lives on, the write's failure is
// told and the descriptor is closed.
int SendToAGoneReader() {
    int ends[2];
    if (pipe(ends) != 0) {
        return 2;
    }
    close(ends[0]);
    // The signal's default action, whatever the process that started the tests left it at.
    signal(SIGPIPE, SIG_DFL);
    Log::Clear();
    Log::SetEcho(false);
    ReadySignal ready(ends[1]);
    ready.Send();  // Without care this write raises SIGPIPE, which ends the process.
    bool told = false;
    for (const LogLine& line : Log::Lines()) {
        told = told || line.text.find("--ready-fd: cannot write to file descriptor") == 0;
    }
    const bool closed = fcntl(ends[1], F_GETFD) == -1;
    return told && closed ? 0 : 3;
}

TEST(ReadySignal, AReaderThatWentAwayDoesNotEndTheGame) {
    // In a child process, where the signal's default action shows as that process's death.
    EXPECT_EXIT(std::_Exit(SendToAGoneReader()), ::testing::ExitedWithCode(0), "");
}

TEST(ReadySignal, RefusesDescriptorsItCannotWrite) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    std::string error;
    EXPECT_TRUE(ReadySignal::CanWrite(ends[1], error)) << error;
    EXPECT_FALSE(ReadySignal::CanWrite(ends[0], error));
    EXPECT_NE(error.find("reading only"), std::string::npos) << error;
    close(ends[0]);
    close(ends[1]);
    for (const int fd : {ends[1], -1}) {
        error.clear();
        EXPECT_FALSE(ReadySignal::CanWrite(fd, error));
        EXPECT_NE(error.find("not an open file descriptor"), std::string::npos) << error;
    }
}

}  // namespace
