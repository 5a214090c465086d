// Tikko: a learning board for small children.
#include "app/BoardWindow.h"
#include "app/WindowSet.h"  // and media::Sounds with it: this file, beside the folders, would
                             // find the header in src/ itself, another copy where the
                             // Windows check compiles (a class defined twice)
#include "media/MediaLog.h"
#include "platform/BackBuffer.h"
#include "platform/Fonts.h"
#include "files/SafeFile.h"
#include "platform/SingleCopy.h"
#include "toolkit/ScreenCovers.h"
#include "toolkit/Zoom.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>

namespace {

QtMessageHandler qtMessages = nullptr;

// While the window system comes up: Qt ends a program whose display cannot be reached with
// an abort and a core dump, after advice about reinstalling.
void displayUnreachable(QtMsgType type, const QMessageLogContext& where, const QString& text) {
  if (type == QtFatalMsg) {
    std::fputs("tikko: the display cannot be reached\n", stderr);
    std::_Exit(1);
  }
  qtMessages(type, where, text);
}

// The threads of ours end before the objects they use are destroyed: the sounds' decoding
// ahead uses the resampler's static filters, the sound card's thread the engine's mixer.
void endThreads() {
  platform::endFontWarmUp();
  platform::endBackBufferPreparation();
  media::Sounds::endThreads();
}

// Ends them as main returns, whichever way it does.
struct EndThreadsOnReturn {
  ~EndThreadsOnReturn() { endThreads(); }
};

}  // namespace

int main(int argc, char** argv) {
  // Without a display Qt would abort with a core dump and advice about reinstalling.
  if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
      qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    std::fputs("tikko: no display to show the board on (neither DISPLAY nor WAYLAND_DISPLAY is set)\n", stderr);
    return 1;
  }
  // glib's messages (the SoundFont loader's among them) go to our log, not the terminal.
  media::routeLibraryLogs();
  // Work that would hold the start-up back runs on other cores while the window system comes
  // up: the fonts' configuration, and the sounds the start-up opens (the three windows'), from
  // the same program directory.
  platform::warmUpFonts();
  media::Sounds::prefetch(WindowSet::startUpWaveFiles(files::programDirectory()));
  qtMessages = qInstallMessageHandler(displayUnreachable);
  QApplication app(argc, argv);
  qInstallMessageHandler(qtMessages);
  // After the application object, so that the threads end before it goes.
  const EndThreadsOnReturn threadsEnd;
  // Qt ends the program with exit() when the connection to the display breaks.
  std::atexit(endThreads);
  QApplication::setApplicationName(QStringLiteral("Tikko"));
  // --zoom=1 shows the windows at the size they were drawn for, whatever the screen.
  tk::takeZoomArgument(QApplication::arguments());
  const QString programDirectory = files::programDirectory();
  platform::SingleCopy copy(programDirectory);
  if (!copy.mayRun()) {
    if (copy.askedFirstToFront())
      std::fputs("Tikko already runs in this program directory: its board is brought to the front, and this "
                 "copy ends.\n", stderr);
    else
      std::fprintf(stderr, "Tikko already runs in this program directory, and this copy ends; its board could "
                   "not be brought to the front: %s.\n", qUtf8Printable(copy.problem()));
    return 1;
  }
  // With the directory held, no save of another copy is under way there.
  if (copy.standing() == platform::SingleCopy::Standing::First)
    files::removeUnfinishedSaves(programDirectory + QStringLiteral("/voice.wav"), files::UnfinishedSaves::All);
  // The sound card opens while the windows are made; the first sound slot's "open" takes it.
  media::Sounds::openCardAhead();
  WindowSet windows;
  copy.onLaterCopy([&windows] {
    if (tk::Form* board = windows.ifLoaded(tk::WindowId::Board)) {
      board->show();
      board->raise();
      board->activateWindow();
    }
  });
  // The board is the start-up window: loading it runs the start-up, then it is shown.
  BoardWindow& board = windows.startUp();
  tk::ScreenCovers otherScreens(board.client()->palette().color(QPalette::Window));
  return QApplication::exec();
}
