// Keeps every module library non-empty while its folder is still filling up.
