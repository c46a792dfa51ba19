#pragma once
// A private X server (Xvfb) for the tests that open the real game window, so that they run the
// same with or without a desktop around them: the server picks a free display number itself,
// DISPLAY points the process (and the programs it starts) at it, and it stops at the end of the
// suite. Whatever display the machine has is never used: its size, its window manager and its
// focus rules would change what the tests see.
#include <string>

#include <gtest/gtest.h>

class PrivateDisplay {
  public:
    // Call from SetUpTestSuite: starts the server unless it runs already.
    static void Start();
    // Call from TearDownTestSuite: stops the server and puts DISPLAY back.
    static void Stop();
    // Call from SetUp through ASSERT_TRUE: the display is up, or why not.
    static ::testing::AssertionResult Ready();

  private:
    static bool Launch(std::string& error);
};
