#pragma once
// The test program's windows: one window set, as the program has, that brings each window up
// at its first use; and the controls of a window, found by their names.

#include "app/WindowSet.h"
#include "media/MediaControl.h"

#include <QMenu>
#include "toolkit/ControlTable.h"

class BoardWindow;

// The test program's window set.
WindowSet& windows();

// Unloads every window that is loaded (the board's unload handler runs) and deletes them.
void unloadAllWindows();

// The control named `name` in `window` (a window, or any control holding others).
template <class T>
T* find(const QObject& window, const char* name) {
  return tk::control<T>(const_cast<QObject*>(&window), name);
}
template <class T>
T* find(const QObject* window, const char* name) {
  return find<T>(*window, name);
}
