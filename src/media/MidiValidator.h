#pragma once
// Checks that a MIDI file is one the sequencer plays: a well-formed Standard MIDI File.
// On success gives its length in milliseconds (tempo changes included); on failure a reason
// starting "midi: ". This is the same reader the sequencer opens files with, so a file that
// passes here opens, and one that fails here never reaches the synthesizer.

#include <QString>

bool validateMidi(const QString& path, int* lengthMs = nullptr, QString* error = nullptr);
