// The board's start-up, in-process: from the board's load (key lock, screen filling, the
// title window, the other two windows, 42 sound slots prepared and opened) to the title
// button shown, in a program directory seeded with the bundled assets. The engine renders
// to its manual output, so no sound card is touched; opening a sound costs the same.
#include "app/Form1.h"
#include "app/Form4.h"
#include "chalkboard/Form3.h"
#include "colors_shapes/Form2.h"
#include "media/AudioEngine.h"
#include "media/TestAudio.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

namespace {

void unloadAll() {
  tk::Forms::unload<Form1>();
  tk::Forms::unload<Form2>();
  tk::Forms::unload<Form3>();
  tk::Forms::unload<Form4>();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void BM_BoardStartUp(benchmark::State& state) {
  int opened = 0;
  for (auto _ : state) {
    Form1& board = tk::Forms::get<Form1>();
    benchmark::DoNotOptimize(tk::Forms::ifLoaded<Form4>()->Command1->isVisible());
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
