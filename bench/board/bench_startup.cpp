// The board's start-up, in-process: from the board's load (key lock, screen filling, the
// title window, the other two windows, 42 sound slots prepared and opened) to the title
// button shown, in a program directory seeded with the bundled assets. The engine renders
// to its manual output, so no sound card is touched; opening a sound costs the same.
#include "app/BoardWindow.h"
#include "app/TitleWindow.h"
#include "chalkboard/ChalkBoardWindow.h"
#include "colors_shapes/ColorsShapesWindow.h"
#include "media/AudioEngine.h"
#include "media/doubles/TestAudio.h"
#include "support/Windows.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

namespace {

void unloadAll() {
  windows().unload(tk::WindowId::Board);
  windows().unload(tk::WindowId::ColorsShapes);
  windows().unload(tk::WindowId::ChalkBoard);
  windows().unload(tk::WindowId::Title);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void BM_BoardStartUp(benchmark::State& state) {
  int opened = 0;
  for (auto _ : state) {
    BoardWindow& board = windows().board();
    benchmark::DoNotOptimize(find<tk::Button>(windows().ifLoaded(tk::WindowId::Title), "Command1")->isVisible());
    state.PauseTiming();
    opened = 0;
    for (int n = 1; n <= 42; ++n) opened += board.slot(n)->isOpen() ? 1 : 0;
    unloadAll();
    state.ResumeTiming();
  }
  state.counters["slots_open"] = opened;
}
BENCHMARK(BM_BoardStartUp)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir programDir;
  const QDir assets(QStringLiteral(TIKKO_ASSETS_DIR));
  for (const QString& name : assets.entryList(QDir::Files))
    QFile::copy(assets.filePath(name), programDir.filePath(name));
  QDir::setCurrent(programDir.path());
  TestAudio::useManualOutput();

  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  unloadAll();
  return 0;
}
