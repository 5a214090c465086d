#pragma once
// The board's test world: a program directory where each sound slot's file is a tone of its
// own pitch and each teddy picture a colour of its own, the engine's manual output to hear
// what was played, and the windows unloaded again afterwards.

#include "media/SmallMidi.h"
#include "support/ProgramDir.h"
#include "support/Windows.h"

#include <QString>
#include <vector>

class BoardWindow;

// The file of sound slot n as the board names it: "/a.WAV" ... "/z.WAV", "/voice.wav",
// "/bye.WAV", "/hi.WAV", "/c10.WAV", "/c1.WAV" ... "/c9.WAV", "/c0.WAV", "" (41), "/hono.WAV".
QString slotFile(int slot);

class BoardDir : public ProgramDir {
 public:
  BoardDir();  // every slot's tone and the three teddy pictures

  QString wav(int slot) const { return path() + slotFile(slot); }
  QString picture(const char* name) const { return path() + QLatin1String(name); }
};

// Call once per test program, before any device opens.
void useManualAudio();

// What the engine mixes over the next `ms` milliseconds.
std::vector<float> listen(int ms);

// The slots of the board that are playing now.
std::vector<int> playingSlots(const BoardWindow& board);

// Writes a tune of `notes` quarter notes at 120 beats a minute (500 ms a note) under `name`.
inline void writeTune(const ProgramDir& dir, const char* name, int notes) {
  dir.writeBytes(QString::fromLatin1(name), smallmidi::tune(notes));
}
