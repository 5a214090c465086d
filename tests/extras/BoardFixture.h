#pragma once
// A board loaded afresh in a program directory of the test's own, shown and active, and
// unloaded again at the end of the test (its sound slots closed, the window deleted).

#include "app/BoardWindow.h"
#include "media/AudioEngine.h"
#include "media/TestAudio.h"
#include "media/SmallMidi.h"
#include "support/ProgramDir.h"
#include "support/Windows.h"

#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QTest>

class Board {
 public:
  explicit Board(ProgramDir::Seed seed = ProgramDir::Seed::Empty)
      : dir(seed), form(windows().board()) {
    form.show();
    form.activateWindow();
    QApplication::setActiveWindow(&form);
    QVERIFY(QTest::qWaitForWindowActive(&form));
  }
  ~Board() {
    if (windows().isLoaded(tk::WindowId::Board)) {
      if (form.volumeProgram() != 0) form.closeVolumeProgram();
      windows().unload(tk::WindowId::Board);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  Board(const Board&) = delete;
  Board& operator=(const Board&) = delete;

  // Writes a small picture under `name`, so a test can tell which picture the board loaded.
  void writePicture(const QString& name) const {
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    picture.save(dir.file(name), "PNG");
  }

  ProgramDir dir;
  BoardWindow& form;
};

// Opens a menu the way a click on the menu bar does (its open handler runs), then closes it.
inline void openMenu(QMenu* menu) {
  menu->popup(QPoint(0, 0));
  menu->hide();
}

// Plays `ms` milliseconds of the mix on the engine's manual output and returns it.
inline std::vector<float> playFor(int ms) {
  AudioEngine& engine = AudioEngine::instance();
  return TestAudio::pull(engine.sampleRate() * ms / 1000);
}

// A tune of `notes` quarter notes at 120 beats a minute: 500 ms a note.
inline void writeTune(const ProgramDir& dir, const char* name, int notes) {
  dir.writeBytes(QString::fromLatin1(name), smallmidi::tune(notes));
}
