/*
 * Runs the sequencer's own reader over the file and keeps only its length, capped at INT32_MAX.
 */
#include "media/MidiValidator.h"

#include "media/MidiFile.h"

bool validateMidi(const QString& path, int* lengthMs, QString* error) {
  const auto file = media::MidiFile::read(path, error);
  if (!file) return false;
  if (lengthMs) *lengthMs = int(std::min<std::int64_t>(file->lengthUs / 1000, INT32_MAX));
  return true;
}
