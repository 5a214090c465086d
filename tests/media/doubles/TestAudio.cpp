/*
 * Puts a test output and a TestInput into the engine and keeps plain pointers to them, so that
 * pull() can drive both by hand. At most one of `manual` and `stepped` is set, and that one
 * decides where pull() gets its frames.
 */
#include "media/doubles/TestAudio.h"

#include <algorithm>
#include <memory>

#include "media/AudioEngine.h"
#include "media/HeadlessOutput.h"
#include "media/doubles/ManualOutput.h"
#include "media/doubles/TestInput.h"

namespace {

// Owned by the engine; the engine keeps them until another use...() replaces them.
media::ManualOutput* manual = nullptr;
media::HeadlessOutput* stepped = nullptr;
media::TestInput* input = nullptr;

void useInput() {
  auto in = std::make_unique<media::TestInput>();
  // Taken before the move, which leaves `in` empty.
  input = in.get();
  AudioEngine::instance().useInput(std::move(in));
}

}  // namespace

void TestAudio::useManualOutput(int sampleRate, int periodFrames) {
  auto out = std::make_unique<media::ManualOutput>(sampleRate, periodFrames);
  manual = out.get();
  // Cleared because the engine gives up the earlier output when it takes the new one.
  stepped = nullptr;
  AudioEngine::instance().useOutput(std::move(out));
  useInput();
}

void TestAudio::useRestingOutput(int sampleRate, int periodFrames) {
  auto out = std::make_unique<media::HeadlessOutput>(sampleRate, periodFrames, media::HeadlessOutput::Pace::Stepped);
  stepped = out.get();
  manual = nullptr;
  AudioEngine::instance().useOutput(std::move(out));
  useInput();
}

std::vector<float> TestAudio::pull(int frames) {
  std::vector<float> out = manual ? manual->pull(frames)
                           : stepped ? stepped->step(frames)
                                     : std::vector<float>(std::size_t(std::max(frames, 0)) * 2, 0.0f);
  // Moves by the same count as the output, keeping recordings in step with the mix.
  if (input) input->advance(frames);
  AudioEngine::instance().collect();
  return out;
}

void TestAudio::setInput(std::vector<float> mono) {
  if (input) input->setSamples(std::move(mono));
}
