#include "media/Sounds.h"

#include "media/MediaLog.h"

namespace media {

void Sounds::attach(SlotId id, MediaDevice* device) { devices_[int(id)] = device; }

MediaDevice* Sounds::device(SlotId id) const {
  const auto it = devices_.find(int(id));
  return it == devices_.end() ? nullptr : it->second.data();
}

MediaDevice* Sounds::find(SlotId id) const {
  MediaDevice* d = device(id);
  if (!d) qCWarning(lcMedia, "sounds: no device in slot %d", int(id));
  return d;
}

SoundResult Sounds::play(SlotId id) {
  MediaDevice* d = find(id);
  return d ? d->playWhole() : SoundResult::UnknownSlot;
}

SoundResult Sounds::resume(SlotId id) {
  MediaDevice* d = find(id);
  return d ? d->play() : SoundResult::UnknownSlot;
}

SoundResult Sounds::stop(SlotId id) {
  MediaDevice* d = find(id);
  return d ? d->stop() : SoundResult::UnknownSlot;
}

SoundResult Sounds::rewind(SlotId id) {
  MediaDevice* d = find(id);
  return d ? d->goToStart() : SoundResult::UnknownSlot;
}

// Closing first makes any tune, the playing one included, start from its beginning.
SoundResult Sounds::startTune(SlotId id, const QString& file) {
  MediaDevice* d = find(id);
  if (!d) return SoundResult::UnknownSlot;
  d->close();
  d->setFileName(file);
  const SoundResult opened = d->open();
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
  d->close();
  return d->open();
}

}  // namespace media
