#pragma once
// Small Standard MIDI Files made by the tests, byte by byte.

#include <QByteArray>
#include <initializer_list>

namespace smallmidi {

inline QByteArray be(quint32 v, int n) {
  QByteArray b;
  for (int i = n - 1; i >= 0; --i) b.append(char((v >> (8 * i)) & 0xFF));
  return b;
}

inline QByteArray vlq(quint32 v) {
  QByteArray b(1, char(v & 0x7F));
  while (v >>= 7) b.prepend(char(0x80 | (v & 0x7F)));
  return b;
}

inline QByteArray bytes(std::initializer_list<int> list) {
  QByteArray b;
  for (int x : list) b.append(char(x));
  return b;
}

inline QByteArray tempo(quint32 usPerQuarter) { return bytes({0xFF, 0x51, 0x03}) + be(usPerQuarter, 3); }
inline QByteArray endOfTrack() { return bytes({0xFF, 0x2F, 0x00}); }

// An "MTrk" chunk holding `body` (delta times and events).
inline QByteArray track(const QByteArray& body) { return "MTrk" + be(quint32(body.size()), 4) + body; }

inline QByteArray header(int format, int tracks, int division) {
  return "MThd" + be(6, 4) + be(quint32(format), 2) + be(quint32(tracks), 2) + be(quint32(division), 2);
}

// One track at 480 ticks per quarter, 120 beats a minute: notes of one quarter each
// (500 ms), one after the other, then the end of the track.
inline QByteArray tune(int notes, int program = 0) {
  QByteArray body = vlq(0) + bytes({0xC0, program});
  for (int i = 0; i < notes; ++i) {
    body += vlq(0) + bytes({0x90, 60 + 2 * i, 100});
    body += vlq(480) + bytes({0x80, 60 + 2 * i, 0});
  }
  body += vlq(0) + endOfTrack();
  return header(0, 1, 480) + track(body);
}

}  // namespace smallmidi
