// The stairblade executable: until the window lands it runs the headless demo scene.
#include <cstdio>

int main() {
    std::puts("stairblade: the window and the game are not built yet");
    return 0;
}
