// The engine's speed goals, measured on the real engine with the manual output:
//   opening 42 wave devices on speech-length files (goal: under 20 ms in all),
//   from "play" to the sound's first sample in the output (goal: within one period),
//   mixing one period with 42 sounds and a tune playing (goal: under 5 % of the period).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "media/AudioEngine.h"
#include "media/doubles/TestAudio.h"
#include "media/Clip.h"
#include "toolkit/MediaControl.h"
#include "media/WavFile.h"

namespace {

constexpr int rate = 48000;
constexpr int period = 256;
constexpr int devices = 42;

QTemporaryDir& folder() {
  static QTemporaryDir dir;
  return dir;
}

// A speech-like sound as espeak-ng writes it: 22050 Hz mono, a voiced buzz whose pitch and
// loudness move, 0.5 to 1 s long.
QString speechFile(int index, double seconds) {
  const QString path = folder().filePath(QStringLiteral("s%1_%2.WAV").arg(index).arg(seconds));
  if (QFile::exists(path)) return path;
  constexpr int fileRate = 22050;
  std::vector<float> s(std::size_t(seconds * fileRate));
  std::mt19937 noise{unsigned(index)};
  std::normal_distribution<float> n(0, 0.02f);
  double phase = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = double(i) / fileRate;
    const double pitch = 110 + 40 * std::sin(2 * M_PI * 1.3 * t + index);
    phase += 2 * M_PI * pitch / fileRate;
    const double envelope = std::sin(M_PI * t / seconds);
    s[i] = float(envelope * 0.4 * (std::sin(phase) + 0.5 * std::sin(3 * phase) + 0.25 * std::sin(7 * phase))) + n(noise);
  }
  media::saveWav(path, *media::clipFromMono(s, fileRate));
  return path;
}

// A tune for the board: a melody note every 250 ms, a bass note every 500 ms and a
// three-note chord every second, for a minute. `dense` instead: eight-note chords on eight
// channels every 125 ms, far more than a tune for children needs (the synth's polyphony
// then bounds the cost).
QString tuneFile(bool dense) {
  const QString path = folder().filePath(dense ? QStringLiteral("dense.mid") : QStringLiteral("tune.mid"));
  if (QFile::exists(path)) return path;
  QByteArray body;
  const auto vlq = [&](quint32 v) {
    QByteArray b(1, char(v & 0x7F));
    while (v >>= 7) b.prepend(char(0x80 | (v & 0x7F)));
    body += b;
  };
  const auto ev = [&](quint32 delta, std::initializer_list<int> bytes) {
    vlq(delta);
    for (int x : bytes) body += char(x);
  };
  if (dense) {
    for (int ch = 0; ch < 8; ++ch) ev(0, {0xC0 | ch, ch * 8});
    for (int step = 0; step < 480; ++step) {
      for (int ch = 0; ch < 8; ++ch) ev(0, {0x90 | ch, 48 + (step * 5 + ch * 7) % 36, 90});
      ev(120, {0x80, 48 + (step * 5) % 36, 0});
      for (int ch = 1; ch < 8; ++ch) ev(0, {0x80 | ch, 48 + (step * 5 + ch * 7) % 36, 0});
    }
  } else {
    ev(0, {0xC0, 0});   // piano melody
    ev(0, {0xC1, 32});  // bass
    ev(0, {0xC2, 48});  // strings
    const int scale[] = {60, 62, 64, 65, 67, 69, 71, 72};
    for (int beat = 0; beat < 240; ++beat) {  // 240 steps of 250 ms (480 ticks a quarter, 120 bpm)
      const int note = scale[(beat * 3) % 8];
      ev(0, {0x90, note, 96});
      if (beat % 2 == 0) ev(0, {0x91, 36 + scale[beat / 2 % 8] % 12, 100});
      if (beat % 4 == 0)
        for (int k : {0, 4, 7}) ev(0, {0x92, 60 + k, 70});
      ev(240, {0x80, note, 0});
      if (beat % 2 == 1) ev(0, {0x81, 36 + scale[beat / 2 % 8] % 12, 0});
      if (beat % 4 == 3)
        for (int k : {0, 4, 7}) ev(0, {0x82, 60 + k, 0});
    }
  }
  ev(0, {0xFF, 0x2F, 0x00});
  QByteArray file = QByteArray("MThd\0\0\0\x06\0\0\0\x01\x01\xE0", 14) + "MTrk";
  const quint32 len = quint32(body.size());
  file += char(len >> 24);
  file += char(len >> 16);
  file += char(len >> 8);
  file += char(len);
  file += body;
  QFile f(path);
  if (f.open(QIODevice::WriteOnly)) f.write(file);
  return path;
}

std::vector<std::unique_ptr<MediaControl>> waveDevices(double seconds) {
  std::vector<std::unique_ptr<MediaControl>> all;
  for (int i = 0; i < devices; ++i) {
    auto d = std::make_unique<MediaControl>();
    d->setDeviceType(QStringLiteral("WaveAudio"));
    d->setFileName(speechFile(i, seconds > 0 ? seconds : 0.5 + 0.5 * i / (devices - 1)));
    all.push_back(std::move(d));
  }
  return all;
}

void openFortyTwoWaves(benchmark::State& state) {
  auto all = waveDevices(0);
  for (auto _ : state) {
    state.PauseTiming();
    for (auto& d : all) d->setCommand(QStringLiteral("close"));
    state.ResumeTiming();
    for (auto& d : all) d->setCommand(QStringLiteral("open"));
  }
  for (auto& d : all) {
    if (!d->isOpen()) state.SkipWithError("a device did not open");
  }
}
BENCHMARK(openFortyTwoWaves)->Unit(benchmark::kMillisecond);

void playToFirstSample(benchmark::State& state) {
  MediaControl d;
  d.setDeviceType(QStringLiteral("WaveAudio"));
  d.setFileName(speechFile(0, 0.5));
  d.setCommand(QStringLiteral("open"));
  double worst = 0;
  for (auto _ : state) {
    d.setCommand(QStringLiteral("play"));
    d.setCommand(QStringLiteral("prev"));
    const std::vector<float> out = TestAudio::pull(2 * period);
    int first = 2 * period;
    for (int i = 0; i < 2 * period; ++i) {
      if (out[std::size_t(2 * i)] != 0.0f) {
        first = i;
        break;
      }
    }
    worst = std::max(worst, double(first));
    state.PauseTiming();
    d.setCommand(QStringLiteral("stop"));
    TestAudio::pull(period);
    state.ResumeTiming();
  }
  // Frames between the command and the first sample of the sound, counted in the output;
  // a sound card adds its own buffer on top, which the engine does not control.
  state.counters["latency_frames"] = worst;
  state.counters["period_frames"] = period;
}
BENCHMARK(playToFirstSample);

void mixOnePeriod(benchmark::State& state) {
  auto all = waveDevices(10);
  for (auto& d : all) d->setCommand(QStringLiteral("open"));
  MediaControl tune;
  tune.setDeviceType(QStringLiteral("Sequencer"));
  tune.setFileName(tuneFile(state.range(0) == 2));
  tune.setCommand(QStringLiteral("open"));
  const bool withTune = state.range(0) != 0;
  const bool withSounds = state.range(1) != 0;
  const auto keepPlaying = [&] {
    if (withTune && !tune.isPlaying()) {
      for (const char* w : {"stop", "seek", "prev", "play"}) tune.setCommand(QLatin1String(w));
    }
    for (auto& d : all) {
      if (withSounds && !d->isPlaying()) {
        d->setCommand(QStringLiteral("prev"));
        d->setCommand(QStringLiteral("play"));
      }
    }
  };
  keepPlaying();
  TestAudio::pull(period * 40);  // past the attack of the first chords
  std::int64_t n = 0;
  const auto started = std::chrono::steady_clock::now();
  std::chrono::steady_clock::duration paused{};
  for (auto _ : state) {
    benchmark::DoNotOptimize(TestAudio::pull(period));
    if (++n % 1024 == 0) {  // sounds of 10 s: start again those that ended
      state.PauseTiming();
      const auto p = std::chrono::steady_clock::now();
      keepPlaying();
      paused += std::chrono::steady_clock::now() - p;
      state.ResumeTiming();
    }
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started - paused).count();
  state.counters["percent_of_period"] = 100.0 * (seconds / double(n)) / (double(period) / rate);
  tune.setCommand(QStringLiteral("close"));
  for (auto& d : all) d->setCommand(QStringLiteral("close"));
  TestAudio::pull(period * 4);
}
BENCHMARK(mixOnePeriod)
    ->ArgsProduct({{0, 1, 2}, {0, 1}})  // tune: none, for the board, dense
    ->ArgNames({"tune", "sounds"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  TestAudio::useManualOutput(rate, period);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
