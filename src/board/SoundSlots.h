#pragma once
// The board's sound slots: slot n is the device "MMControl<n>", opened at start-up on the
// program directory followed by its file.

#include "media/Sounds.h"

#include <array>

struct SoundSlot {
  const char* deviceType;
  const char* file;  // appended to the program directory; nullptr: opened with no file
};

inline constexpr int soundSlotCount = 42;
inline constexpr int musicSlot = 41;
inline constexpr int recorderSlot = 27;
inline constexpr int goodbyeSlot = 28;
inline constexpr int hiSlot = 29;
inline constexpr int zeroSlot = 40;  // the key "0", which has no tile
inline constexpr int ohOhSlot = 42;

// Slot n in the sound service.
constexpr media::SlotId boardSlot(int n) { return media::SlotId(n); }

inline constexpr std::array<SoundSlot, soundSlotCount> soundSlots{{
    {"WaveAudio", "/a.WAV"},   // 1
    {"WaveAudio", "/b.WAV"},   // 2
    {"WaveAudio", "/c.WAV"},   // 3
    {"WaveAudio", "/d.WAV"},   // 4
    {"WaveAudio", "/e.WAV"},   // 5
    {"WaveAudio", "/f.WAV"},   // 6
    {"WaveAudio", "/g.WAV"},   // 7
    {"WaveAudio", "/h.WAV"},   // 8
    {"WaveAudio", "/i.WAV"},   // 9
    {"WaveAudio", "/j.WAV"},   // 10
    {"WaveAudio", "/k.WAV"},   // 11
    {"WaveAudio", "/l.WAV"},   // 12
    {"WaveAudio", "/m.WAV"},   // 13
    {"WaveAudio", "/n.WAV"},   // 14
    {"WaveAudio", "/o.WAV"},   // 15
    {"WaveAudio", "/p.WAV"},   // 16
    {"WaveAudio", "/q.WAV"},   // 17
    {"WaveAudio", "/r.WAV"},   // 18
    {"WaveAudio", "/s.WAV"},   // 19
    {"WaveAudio", "/t.WAV"},   // 20
    {"WaveAudio", "/u.WAV"},   // 21
    {"WaveAudio", "/v.WAV"},   // 22
    {"WaveAudio", "/w.WAV"},   // 23
    {"WaveAudio", "/x.WAV"},   // 24
    {"WaveAudio", "/y.WAV"},   // 25
    {"WaveAudio", "/z.WAV"},   // 26
    {"WaveAudio", "/voice.wav"},  // 27 the recorder
    {"WaveAudio", "/bye.WAV"},    // 28 goodbye
    {"WaveAudio", "/hi.WAV"},     // 29 "Hi"
    {"WaveAudio", "/c10.WAV"},    // 30 tile "10"
    {"WaveAudio", "/c1.WAV"},     // 31
    {"WaveAudio", "/c2.WAV"},     // 32
    {"WaveAudio", "/c3.WAV"},     // 33
    {"WaveAudio", "/c4.WAV"},     // 34
    {"WaveAudio", "/c5.WAV"},     // 35
    {"WaveAudio", "/c6.WAV"},     // 36
    {"WaveAudio", "/c7.WAV"},     // 37
    {"WaveAudio", "/c8.WAV"},     // 38
    {"WaveAudio", "/c9.WAV"},     // 39
    {"WaveAudio", "/c0.WAV"},     // 40 the key "0"
    {"Sequencer", nullptr},       // 41 the music: its file is the tune chosen last
    {"WaveAudio", "/hono.WAV"},   // 42 "oh oh"
}};
