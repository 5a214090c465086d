#pragma once
// The engine's log: the category "tikko.media". Its warnings, one line for each sound, tune
// or save that failed and why, are on by default, so that a bug report carries the reason;
// the rest is asked for (QT_LOGGING_RULES="tikko.media.debug=true"). FluidSynth's and
// glib's messages are routed here too, so the libraries never write to the terminal on their
// own.

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcMedia)

namespace media {
struct SynthLibrary;

// Sends glib's logging to lcMedia: FluidSynth's SoundFont loader logs through it, with no
// domain, which only glib's default handler catches. That handler is the whole process's, so
// the program sets it (main), never the library on its own. Safe to call more than once.
void routeLibraryLogs();
// Sends the logging of a FluidSynth just loaded to lcMedia: call it before anything is made
// from the library, so that not even its first message reaches the terminal.
void routeSynthLogs(const SynthLibrary& synth);
}  // namespace media
