#include "support/Windows.h"

#include <QCoreApplication>
#include <QEvent>

// Never deleted: its windows must not outlive the application object, which goes first.
WindowSet& windows() {
  static WindowSet* set = new WindowSet;
  return *set;
}

void unloadAllWindows() {
  windows().unloadAll();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
