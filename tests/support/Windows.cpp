/*
 * Brings the program's windows up and down for tests. A fixture enters its directory and records
 * message texts, its accessors go through the shared window set, and its destructor unloads
 * everything.
 */
#include "support/Windows.h"

#include "app/BoardWindow.h"
#include "platform/MessageBox.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QTest>

// Never deleted: its windows must not outlive the application object, which goes first.
WindowSet& windows() {
  static WindowSet* set = new WindowSet;
  return *set;
}

void unloadAllWindows() {
  windows().unloadAll();
  // Deletion is posted as an event; sending it here destroys the windows now, without waiting for
  // an event loop.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

WindowFixture::WindowFixture(ProgramDir::Seed seed) : WindowFixture(std::make_unique<ProgramDir>(seed)) {}

WindowFixture::WindowFixture(std::unique_ptr<ProgramDir> dir) : dir_(std::move(dir)) {
  platform::setMessageHook([this](const QString& text) { messages_ << text; });
}

WindowFixture::~WindowFixture() {
  // ifLoaded, unlike board(), does not load a board just to tear it down.
  if (auto* board = static_cast<BoardWindow*>(windows().ifLoaded(tk::WindowId::Board)))
    board->closeVolumeProgram();
  unloadAllWindows();
  // Cleared last: the hook holds `this`, and unload handlers may still show messages.
  platform::setMessageHook(nullptr);
}

BoardWindow& WindowFixture::startUp() { return windows().startUp(); }

BoardWindow& WindowFixture::board() { return windows().board(); }

BoardWindow& WindowFixture::showBoard() {
  BoardWindow& form = board();
  form.show();
  form.activateWindow();
  QApplication::setActiveWindow(&form);
  // QVERIFY returns without a value on failure, so it needs a lambda inside a function that
  // returns a reference.
  [&] { QVERIFY(QTest::qWaitForWindowActive(&form)); }();
  return form;
}

void WindowFixture::writePicture(const QString& name) const {
  QImage picture(8, 8, QImage::Format_RGB32);
  picture.fill(Qt::darkCyan);
  picture.save(dir_->file(name), "PNG");
}

void openMenu(QMenu* menu) {
  menu->popup(QPoint(0, 0));
  menu->hide();
}
