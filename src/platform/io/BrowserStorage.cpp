/*
 * Forwards Persist to the page's JavaScript in Emscripten builds; elsewhere it's empty.
 */
#include "platform/io/BrowserStorage.h"

#ifdef __EMSCRIPTEN__
extern "C" void stairblade_persist_files();  // web/library.js

void BrowserStorage::Persist() {
    stairblade_persist_files();
}
#else
void BrowserStorage::Persist() {}
#endif
