#pragma once

namespace web {

// The saved settings live in the page's file system (SQLite, as on the desktop), in a folder the
// page keeps in the browser's IndexedDB. Every file write SQLite makes is noticed here (a thin
// layer over its default file system, made the default when the program starts), and the page
// copies the folder into IndexedDB as soon as the frame that wrote it returns to the browser:
// a write the store acknowledged is in IndexedDB a moment later, and a reload or a closed tab
// finds it there.

// Whether SQLite changed a file since the last call; clears the mark.
bool TakeSaveChanges();
// Starts copying the folder into IndexedDB when something changed (the page coalesces copies:
// one runs at a time, and a change made while it runs starts another after it).
void PersistIfChanged();

}  // namespace web
