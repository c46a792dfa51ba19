#pragma once
// The "--ready-fd N" promise: one line, "ready", written to an inherited file descriptor once the
// game's first frame is on screen, so a program that starts the game (a launcher, a test, the
// start-up benchmark) knows when the window shows the game without watching the screen.
#include <string>

class ReadySignal {
  public:
    // Nothing is sent by a signal made without a descriptor.
    ReadySignal() = default;
    explicit ReadySignal(int fd) : fd_(fd) {}
    ~ReadySignal();
    ReadySignal(const ReadySignal&) = delete;
    ReadySignal& operator=(const ReadySignal&) = delete;

    // True when `fd` is an open descriptor this process may write to; otherwise false with
    // `error` saying why.
    static bool CanWrite(int fd, std::string& error);
    // Writes "ready" the first time it is called and closes the descriptor (unless it is one of
    // the standard streams); later calls do nothing. A reader that went away is logged, not fatal.
    void Send();

  private:
    int fd_ = -1;
};
