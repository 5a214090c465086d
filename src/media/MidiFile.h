#pragma once
// A Standard MIDI File read into memory: the channel messages and system-exclusive messages
// of all its tracks, merged into one list in time order, with times in microseconds (tempo
// changes applied). Our own reader, strict about structure, so that a broken file is
// refused at "open" and never reaches the synthesizer.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace media {

struct MidiEvent {
  std::int64_t timeUs = 0;
  std::uint8_t status = 0;  // 0x80..0xEF, or 0xF0 for a system-exclusive message
  std::uint8_t data1 = 0;
  std::uint8_t data2 = 0;
  std::uint32_t sysexOffset = 0;  // system exclusive: its bytes (without F0 and F7) in sysex
  std::uint32_t sysexLength = 0;
};

struct MidiFile {
  std::vector<MidiEvent> events;
  QByteArray sysex;
  std::int64_t lengthUs = 0;  // up to the last event or end of track, whichever is later

  // Reads the file; on failure returns nothing and sets *error ("midi: ...").
  static std::optional<MidiFile> read(const QString& path, QString* error = nullptr);
  static std::optional<MidiFile> parse(const QByteArray& bytes, QString* error = nullptr);
};

}  // namespace media
