/*
 * Decodes a Standard MIDI File in two passes. track() checks each track chunk in turn and gathers
 * events with absolute ticks, tempo changes and system-exclusive bytes into shared members; run()
 * then sorts the events and turns ticks into microseconds. The conversion waits until the tracks
 * are read, because a tempo change in one applies to the events of the others. The first
 * structural error sets the message and ends the reading with no result.
 */
#include "media/MidiFile.h"

#include "files/SafeFile.h"

#include <algorithm>
#include <map>

namespace media {
namespace {

constexpr std::size_t maxEvents = 4 * 1024 * 1024;
constexpr std::int64_t defaultTempo = 500000;  // microseconds per quarter note

// An event while reading, timed in ticks; `order` keeps the file's order at equal ticks.
struct TickEvent {
  std::int64_t tick;
  std::size_t order;
  MidiEvent event;
};

// Good for one run() per object, since its members gather across tracks and are not cleared. It
// refers to the caller's bytes, which must outlive it.
class Reader {
 public:
  Reader(const QByteArray& bytes, QString* error) : data_(bytes), error_(error) {}
  std::optional<MidiFile> run();

 private:
  bool fail(const char* why) {
    if (error_) *error_ = QStringLiteral("midi: ") + QLatin1String(why);
    return false;
  }
  std::nullopt_t refuse(const char* why) {
    fail(why);
    return std::nullopt;
  }
  // Big-endian and without a bounds check: callers make sure of n bytes first. The bytes 07 A1 20
  // give 500000.
  std::uint32_t be(qsizetype at, int n) const {
    std::uint32_t v = 0;
    for (int i = 0; i < n; ++i) v = (v << 8) | std::uint8_t(data_[at + i]);
    return v;
  }
  bool vlq(qsizetype& at, qsizetype end, std::uint32_t& value);
  bool track(qsizetype at, qsizetype end);

  const QByteArray& data_;
  QString* error_;
  std::vector<TickEvent> events_;
  std::map<std::int64_t, std::int64_t> tempos_;  // tick -> microseconds per quarter
  QByteArray sysex_;
  std::int64_t lastTick_ = 0;
};

// Each byte carries seven bits, with the high bit set while more follow: 81 48 is 1 * 128 + 72 =
// 200. A fourth byte that still has the high bit set is refused. On success `at` is left just
// after the number.
bool Reader::vlq(qsizetype& at, qsizetype end, std::uint32_t& value) {
  value = 0;
  for (int i = 0; i < 4; ++i) {
    if (at >= end) return fail("truncated track");
    const auto b = std::uint8_t(data_[at++]);
    value = (value << 7) | (b & 0x7F);
    if (!(b & 0x80)) return true;
  }
  return fail("bad variable-length number");
}

bool Reader::track(qsizetype at, qsizetype end) {
  std::int64_t tick = 0;
  std::uint8_t running = 0;
  while (at < end) {
    std::uint32_t delta = 0;
    if (!vlq(at, end, delta)) return false;
    tick += delta;
    // Counts end-of-track and other meta events too, so silence after the last note is part of the
    // length.
    lastTick_ = std::max(lastTick_, tick);
    if (at >= end) return fail("truncated track");
    std::uint8_t status = std::uint8_t(data_[at]);
    if (status & 0x80) {
      ++at;
    } else if (running) {
      status = running;  // running status: the data byte belongs to the previous status
    } else {
      return fail("data byte without a status");
    }

    if (status == 0xFF) {  // meta event
      running = 0;
      if (at >= end) return fail("truncated track");
      const auto type = std::uint8_t(data_[at++]);
      std::uint32_t len = 0;
      if (!vlq(at, end, len)) return false;
      if (len > std::uint32_t(end - at)) return fail("truncated track");
      if (type == 0x51) {
        if (len != 3) return fail("bad tempo");
        const std::uint32_t tempo = be(at, 3);
        if (tempo == 0) return fail("bad tempo");
        // The tracks share this map; of two tempos at the same tick, the one read last holds.
        tempos_[tick] = tempo;
      }
      at += len;
      if (type == 0x2F) return true;  // end of track: whatever follows is not read
      continue;
    }
    if (status == 0xF0 || status == 0xF7) {  // system exclusive, or its escape
      running = 0;
      std::uint32_t len = 0;
      if (!vlq(at, end, len)) return false;
      if (len > std::uint32_t(end - at)) return fail("truncated track");
      // Only a complete message goes to the synthesizer; split packets are left out.
      if (status == 0xF0 && len >= 1 && std::uint8_t(data_[at + len - 1]) == 0xF7) {
        MidiEvent e;
        e.status = 0xF0;
        e.sysexOffset = std::uint32_t(sysex_.size());
        // The length in the file counts the closing F7, which is not stored: F0 05 7E 7F 09 01 F7
        // keeps four bytes.
        e.sysexLength = len - 1;
        sysex_.append(data_.constData() + at, len - 1);
        events_.push_back({tick, events_.size(), e});
      }
      at += len;
      continue;
    }
    if (status >= 0xF0) return fail("bad status byte");

    running = status;
    // Program change (Cn) and channel pressure (Dn) carry one data byte, the other channel
    // messages two.
    const int dataBytes = (status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0 ? 1 : 2;
    if (end - at < dataBytes) return fail("truncated track");
    MidiEvent e;
    e.status = status;
    e.data1 = std::uint8_t(data_[at]);
    e.data2 = dataBytes == 2 ? std::uint8_t(data_[at + 1]) : 0;
    if ((e.data1 | e.data2) & 0x80) return fail("bad data byte");
    at += dataBytes;
    if (events_.size() >= maxEvents) return fail("too many events");
    events_.push_back({tick, events_.size(), e});
  }
  return true;  // a track without an end-of-track event, but complete: accepted
}

std::optional<MidiFile> Reader::run() {
  const qsizetype size = data_.size();
  if (size < 14 || !data_.startsWith("MThd")) return refuse("not a MIDI file");
  const std::uint32_t headerLength = be(4, 4);
  if (headerLength < 6 || headerLength > std::uint32_t(size - 8)) return refuse("bad header");
  const std::uint32_t format = be(8, 2);
  const std::uint32_t trackCount = be(10, 2);
  const std::uint32_t division = be(12, 2);
  if (format > 2 || trackCount == 0 || division == 0) return refuse("bad header");

  // Microseconds per tick: by tempo (ticks per quarter note) or fixed (SMPTE frames).
  double smpteUsPerTick = 0;
  if (division & 0x8000) {
    // The high byte is the negated frame rate: a division of E728 gives -25, so 25 frames of 40
    // ticks each, or 1000 microseconds per tick.
    const int fps = -std::int8_t(division >> 8);
    const int ticksPerFrame = int(division & 0xFF);
    if ((fps != 24 && fps != 25 && fps != 29 && fps != 30) || ticksPerFrame == 0)
      return refuse("bad time division");
    smpteUsPerTick = 1e6 / ((fps == 29 ? 29.97 : fps) * ticksPerFrame);
  }

  // A header longer than 6 bytes is accepted and its extra bytes are skipped.
  qsizetype at = 8 + qsizetype(headerLength);
  std::uint32_t tracks = 0;
  while (tracks < trackCount && at + 8 <= size) {
    const std::uint32_t length = be(at + 4, 4);
    if (length > std::uint32_t(size - at - 8)) return refuse("truncated track");
    if (data_.mid(at, 4) == "MTrk") {
      if (!track(at + 8, at + 8 + qsizetype(length))) return std::nullopt;
      ++tracks;
    }
    at += 8 + qsizetype(length);  // chunks of other kinds are skipped
  }
  if (tracks < trackCount) return refuse("missing tracks");

  // `order` runs on from track to track, so at equal ticks the events of an earlier track come
  // first.
  std::stable_sort(events_.begin(), events_.end(), [](const TickEvent& a, const TickEvent& b) {
    return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
  });
  const double ticksPerQuarter = double(division);
  // Ticks to microseconds through the tempo map, walked once in time order.
  auto tempo = tempos_.begin();
  std::int64_t segmentTick = 0;
  double segmentUs = 0;
  double usPerTick = defaultTempo / ticksPerQuarter;
  // Ticks must not go backwards from call to call, as `tempo` only moves forward. With 500 ticks
  // per quarter the default tempo gives 1000 microseconds per tick; after a change to 250000 at
  // tick 1000, tick 1500 is 1000 * 1000 + 500 * 500 = 1250000. The running sum stays a double, so
  // rounding to whole microseconds does not build up from segment to segment.
  const auto toUs = [&](std::int64_t tick) {
    if (smpteUsPerTick > 0) return std::int64_t(tick * smpteUsPerTick);
    while (tempo != tempos_.end() && tempo->first <= tick) {
      segmentUs += double(tempo->first - segmentTick) * usPerTick;
      segmentTick = tempo->first;
      usPerTick = double(tempo->second) / ticksPerQuarter;
      ++tempo;
    }
    return std::int64_t(segmentUs + double(tick - segmentTick) * usPerTick);
  };
  MidiFile file;
  file.events.reserve(events_.size());
  for (TickEvent& e : events_) {
    e.event.timeUs = toUs(e.tick);
    file.events.push_back(e.event);
  }
  // Comes after the events, since lastTick_ is at or beyond the tick of every one of them.
  file.lengthUs = toUs(lastTick_);
  file.sysex = sysex_;
  return file;
}

}  // namespace

std::optional<MidiFile> MidiFile::parse(const QByteArray& bytes, QString* error) {
  return Reader(bytes, error).run();
}

std::optional<MidiFile> MidiFile::read(const QString& path, QString* error) {
  QString why;
  const auto bytes = files::readRegularFile(path, files::maxTuneBytes, &why);
  if (!bytes) {
    if (error) *error = QStringLiteral("midi: ") + why;
    return std::nullopt;
  }
  return parse(*bytes, error);
}

}  // namespace media
