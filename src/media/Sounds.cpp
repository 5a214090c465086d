/*
 * Turns slot numbers into calls on the devices attached to them, and passes start-up and shutdown
 * requests on to the prefetcher and the shared engine. A playback call first looks its device up,
 * which logs an empty slot and ends the call with UnknownSlot. Otherwise it runs one or more
 * device steps in order and returns the result of one of them. The slot map has no lock of its
 * own.
 */
#include "media/Sounds.h"

#include "media/AudioEngine.h"
#include "media/ClipPrefetch.h"
#include "media/MediaLog.h"
#include "media/SynthPool.h"

namespace media {

void Sounds::prefetch(const QStringList& files) {
  // At the rate the engine will ask of the card; a card that picks another rate costs only
  // the wasted work, as every open then decodes for itself.
  prefetchClips(files, AudioEngine::instance().sampleRate());
}

void Sounds::openCardAhead() { AudioEngine::instance().openOutputAhead(); }

void Sounds::endThreads() {
  stopPrefetching();
  AudioEngine::instance().shutDown();
}

void Sounds::prepareTunes() {
  AudioEngine& engine = AudioEngine::instance();
  engine.ensureOutput();  // the synths are made at the output's rate
  engine.synths()->prepare();
}

void Sounds::attach(SlotId id, MediaDevice* device) { devices_[int(id)] = device; }

// A QPointer clears itself when its device is destroyed, so a leftover entry yields nullptr just
// as a missing one does.
MediaDevice* Sounds::device(SlotId id) const {
  const auto it = devices_.find(int(id));
  return it == devices_.end() ? nullptr : it->second.data();
}

MediaDevice* Sounds::find(SlotId id) const {
  MediaDevice* d = device(id);
  if (!d) qCWarning(lcMedia, "sounds: no device in slot %d", int(id));
  return d;
}

SoundResult Sounds::call(SlotId id, SoundResult (MediaDevice::*step)()) {
  MediaDevice* d = find(id);
  return d ? (d->*step)() : SoundResult::UnknownSlot;
}

// The names shift here: play() runs the device's playWhole(), while the device's own play() is
// reached through resume().
SoundResult Sounds::play(SlotId id) { return call(id, &MediaDevice::playWhole); }
SoundResult Sounds::resume(SlotId id) { return call(id, &MediaDevice::play); }
SoundResult Sounds::stop(SlotId id) { return call(id, &MediaDevice::stop); }
SoundResult Sounds::rewind(SlotId id) { return call(id, &MediaDevice::goToStart); }

// Closing first makes any tune, the playing one included, start from its beginning.
SoundResult Sounds::startTune(SlotId id, const QString& file) {
  MediaDevice* d = find(id);
  if (!d) return SoundResult::UnknownSlot;
  d->close();
  d->setFileName(file);
  const SoundResult opened = d->open();
  // A failed open returns its own result, so the caller learns that rather than what play() would
  // answer.
  if (opened != SoundResult::Done) return opened;
  d->goToStart();
  return d->play();
}

SoundResult Sounds::stopTune(SlotId id) {
  MediaDevice* d = find(id);
  if (!d) return SoundResult::UnknownSlot;
  const SoundResult result = d->stop();
  d->goToStart();
  return result;
}

SoundResult Sounds::restartTune(SlotId id) {
  MediaDevice* d = find(id);
  if (!d) return SoundResult::UnknownSlot;
  d->stop();
  d->goToStart();
  return d->play();
}

SoundResult Sounds::record(SlotId id) {
  MediaDevice* d = find(id);
  if (!d) return SoundResult::UnknownSlot;
  // A device already open keeps the sound it holds; the empty one is made only for a closed
  // device. The caller gets record()'s answer, not that of the steps before it.
  if (!d->isOpen()) d->openEmpty();
  d->goToStart();
  return d->record();
}

SoundResult Sounds::save(SlotId id, QString* why) {
  MediaDevice* d = find(id);
  if (!d) return SoundResult::UnknownSlot;
  return d->save(why);
}

SoundResult Sounds::reopen(SlotId id) {
  MediaDevice* d = find(id);
  if (!d) return SoundResult::UnknownSlot;
  // Unlike startTune(), this sets no file name and does not start playing.
  d->close();
  return d->open();
}

}  // namespace media
