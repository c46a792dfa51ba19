#pragma once
// In the browser the data folder is a copy in memory of files kept in the page's IndexedDB
// storage (shell.js mounts it and fills it before the game starts); a written file lasts a
// reload only once it is copied back. AtomicFile calls Persist after every replaced file. On the
// desktop the files are on disk already and Persist does nothing.
class BrowserStorage {
  public:
    // Starts copying the data folder to the browser's storage (the page runs one copy at a time
    // and another after it when writes came in meanwhile). A copy that fails leaves the files in
    // memory as they are, and the next write copies them all again.
    static void Persist();
};
