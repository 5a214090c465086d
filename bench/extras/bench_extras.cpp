// The extras along the top of the board, on the real board with the bundled files, on the
// engine's manual output (headless):
//   start-tune    a start button with the bundled first tune: close, open and read the
//                 tune, play (the click's cost)
//   repeat-gap    from a tune standing at its end to its restart by the repeat check, in
//                 the worst case: the end falls just after a check (each run reaches its end
//                 at once after the restart). One status period (100 ms) is the goal
//   record-save   the sixth tick of a recording: stop, write six seconds to "/voice.wav",
//                 rewind
//   volume-step   a click on the volume button with a mixer already open: close it (it ends
//                 when asked) and start a fresh one
#include "app/BoardWindow.h"
#include "board/SoundSlots.h"
#include "media/AudioEngine.h"
#include "media/doubles/TestAudio.h"
#include "platform/Programs.h"
#include "support/Windows.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>

namespace {

BoardWindow* board = nullptr;
QString programDir;

void report(benchmark::State& state, std::vector<double>& values, const char* unit) {
  std::sort(values.begin(), values.end());
  if (values.empty()) return;
  state.counters[std::string("median_") + unit] = values[values.size() / 2];
  state.counters[std::string("max_") + unit] = values.back();
}

double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The output renders between two clicks, as it does in the program: the tune that a click
// closes hands its synthesizer back for the next one. (The very first click of a run also
// loads the SoundFont: first-start-tune.)
void startTune(benchmark::State& state) {
  AudioEngine& engine = AudioEngine::instance();
  std::vector<double> ms;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    emit find<tk::Label>(board, "Label7")->Click();
    const double s = secondsSince(start);
    state.SetIterationTime(s);
    ms.push_back(s * 1e3);
    TestAudio::pull(engine.sampleRate() / 10);
  }
  report(state, ms, "ms");
}

// One quarter note at 120 beats a minute: a tune of 500 ms.
const char shortTune[] =
    "MThd\0\0\0\6\0\0\0\1\x01\xE0"
    "MTrk\0\0\0\x0D\0\x90\x3C\x64\x83\x60\x80\x3C\0\0\xFF\x2F\0";

void repeatGap(benchmark::State& state) {
  MediaControl* music = board->slot(musicSlot);
  AudioEngine& engine = AudioEngine::instance();
  // The third start button's tune, replaced by the short one in the program directory.
  QFile tune(programDir + QStringLiteral("/music3.mid"));
  tune.open(QIODevice::WriteOnly);
  tune.write(shortTune, sizeof shortTune - 1);
  tune.close();
  emit find<tk::Label>(board, "Label9")->Click();
  std::vector<double> ms;
  for (auto _ : state) {
    TestAudio::pull(int(std::int64_t(engine.sampleRate()) * (music->length() + 10) / 1000));  // to its end
    const auto start = std::chrono::steady_clock::now();
    while (!music->isPlaying() && secondsSince(start) < 1.0)
      QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const double s = secondsSince(start);
    if (!music->isPlaying()) {
      state.SkipWithError("the tune did not start again");
      break;
    }
    state.SetIterationTime(s);
    ms.push_back(s * 1e3);
  }
  report(state, ms, "ms");
}

void recordSave(benchmark::State& state) {
  AudioEngine& engine = AudioEngine::instance();
  TestAudio::setInput(std::vector<float>(std::size_t(engine.sampleRate() * 7), 0.25f));
  std::vector<double> ms;
  for (auto _ : state) {
    emit board->slot(recorderSlot)->RecordClick();
    for (int tick = 1; tick < 6; ++tick) {
      TestAudio::pull(engine.sampleRate());
      emit find<tk::Timer>(board, "Timer1")->Tick();
    }
    TestAudio::pull(engine.sampleRate());
    const auto start = std::chrono::steady_clock::now();
    emit find<tk::Timer>(board, "Timer1")->Tick();
    const double s = secondsSince(start);
    state.SetIterationTime(s);
    ms.push_back(s * 1e3);
  }
  report(state, ms, "ms");
}

void volumeStep(benchmark::State& state) {
  const QString mixer = programDir + QStringLiteral("/mixer");
  QFile script(mixer);
  script.open(QIODevice::WriteOnly);
  script.write("#!/bin/sh\nexec sleep 300\n");
  script.close();
  script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  platform::setVolumeProgramForTests(mixer);
  emit find<tk::Label>(board, "volume")->Click();
  std::vector<double> ms;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    emit find<tk::Label>(board, "volume")->Click();
    const double s = secondsSince(start);
    state.SetIterationTime(s);
    ms.push_back(s * 1e3);
  }
  board->closeVolumeProgram();
  platform::setVolumeProgramForTests(QString());
  report(state, ms, "ms");
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  TestAudio::useManualOutput();
  QTemporaryDir dir;
  programDir = dir.path();
  const QDir assets(QStringLiteral(TIKKO_ASSETS_DIR));
  for (const QString& name : assets.entryList(QDir::Files)) QFile::copy(assets.filePath(name), dir.filePath(name));
  QDir::setCurrent(programDir);

  board = &windows().board();
  board->show();
  find<QAction>(board, "menrecord")->trigger();

  benchmark::RegisterBenchmark("extras/first-start-tune", startTune)->UseManualTime()->Iterations(1);
  benchmark::RegisterBenchmark("extras/start-tune", startTune)->UseManualTime()->Iterations(20);
  benchmark::RegisterBenchmark("extras/repeat-gap", repeatGap)->UseManualTime()->Iterations(30);
  benchmark::RegisterBenchmark("extras/record-save", recordSave)->UseManualTime()->Iterations(10);
  benchmark::RegisterBenchmark("extras/volume-step", volumeStep)->UseManualTime()->Iterations(50);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  windows().unload(tk::WindowId::Board);
  return 0;
}
