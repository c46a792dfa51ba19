/*
 * Runs one Xvfb child process and points DISPLAY at it. Start saves the environment variables it
 * is about to change, then Launch spawns the server and waits on a pipe for its display number.
 * Stop ends the child and puts the variables back, and Ready turns the outcome into a test result.
 * The state is held in file-level variables without a lock, so calls belong on one thread.
 */
#include "support/PrivateDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

extern char** environ;

namespace {

// Above 0 while a server is running and -1 otherwise; Start, Stop and Ready decide by it.
pid_t serverPid = -1;
std::string startError;
// No value means the variable was unset, so PutBack unsets it again instead of leaving an empty
// string.
std::optional<std::string> displayBefore;
std::optional<std::string> videoDriverBefore;

// The limit for one wait on the pipe: it starts afresh for each byte read.
constexpr int kStartTimeoutMs = 20000;

std::optional<std::string> Get(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

void PutBack(const char* name, const std::optional<std::string>& value) {
    if (value.has_value()) {
        setenv(name, value->c_str(), 1);
    } else {
        unsetenv(name);
    }
}

// The display number Xvfb writes to `fd` once it accepts clients, or empty when it ends or
// says nothing in time.
std::string ReadDisplayNumber(int fd) {
    std::string number;
    pollfd wait{fd, POLLIN, 0};
    while (poll(&wait, 1, kStartTimeoutMs) > 0) {
        char c = 0;
        // A read of 0 bytes means the server has gone, which ends the wait at once instead of
        // after the timeout.
        if (read(fd, &c, 1) != 1 || c == '\n') {
            break;
        }
        number += c;
    }
    return number;
}

// The environment without LD_PRELOAD: the sanitizer build preloads its runtime into the tests,
// and a system program started with it preloaded can hang.
std::vector<char*> EnvironmentWithoutPreload() {
    std::vector<char*> kept;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        if (std::strncmp(*entry, "LD_PRELOAD=", 11) != 0) {
            kept.push_back(*entry);
        }
    }
    // posix_spawnp finds the end of the environment by this null pointer.
    kept.push_back(nullptr);
    return kept;
}

}  // namespace

bool PrivateDisplay::Launch(std::string& error) {
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
        error = std::string("no pipe for Xvfb: ") + std::strerror(errno);
        return false;
    }
    // The write end goes to the server as file 3, without close-on-exec.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 3);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    char program[] = "Xvfb";
    char displayFd[] = "-displayfd";
    char three[] = "3";
    char screen[] = "-screen";
    char zero[] = "0";
    char size[] = "1280x1920x24";
    char noListen[] = "-nolisten";
    char tcp[] = "tcp";
    char* argv[] = {program, displayFd, three, screen, zero, size, noListen, tcp, nullptr};
    std::vector<char*> environment = EnvironmentWithoutPreload();
    const int spawned =
        posix_spawnp(&serverPid, program, &actions, nullptr, argv, environment.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end has to go before the read: while it is open, a server that dies gives
    // no end of file.
    close(pipeFds[1]);
    // posix_spawnp returns its error number instead of setting errno, so the message is made from
    // that result.
    if (spawned != 0) {
        close(pipeFds[0]);
        serverPid = -1;
        error = std::string("cannot start Xvfb (scripts/deps.sh test installs it): ") +
                std::strerror(spawned);
        return false;
    }
    const std::string number = ReadDisplayNumber(pipeFds[0]);
    close(pipeFds[0]);
    if (number.empty()) {
        // The child was spawned, so it must still be ended and reaped here.
        Stop();
        error = "Xvfb started but named no display";
        return false;
    }
    setenv("DISPLAY", (":" + number).c_str(), 1);
    return true;
}

void PrivateDisplay::Start() {
    // A second Start must not save the private display as the one to put back.
    if (serverPid > 0) {
        return;
    }
    displayBefore = Get("DISPLAY");
    videoDriverBefore = Get("SDL_VIDEODRIVER");
    // SDL would take a Wayland or other driver named in the environment before X.
    setenv("SDL_VIDEODRIVER", "x11", 1);
    startError.clear();
    if (!Launch(startError)) {
        PutBack("DISPLAY", displayBefore);
    }
}

void PrivateDisplay::Stop() {
    if (serverPid > 0) {
        kill(serverPid, SIGTERM);
        int status = 0;
        // Reaps the child, so no zombie is left and the server is gone before DISPLAY changes
        // back.
        waitpid(serverPid, &status, 0);
        serverPid = -1;
        PutBack("DISPLAY", displayBefore);
        PutBack("SDL_VIDEODRIVER", videoDriverBefore);
    }
}

::testing::AssertionResult PrivateDisplay::Ready() {
    if (serverPid <= 0) {
        return ::testing::AssertionFailure() << "no private X display: " << startError;
    }
    return ::testing::AssertionSuccess();
}
