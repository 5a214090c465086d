#pragma once
// The engine's log: the category "tikko.media", quiet unless asked for
// (QT_LOGGING_RULES="tikko.media.debug=true"). FluidSynth's and glib's messages are routed
// here too, so the libraries never write to the terminal on their own.

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcMedia)

namespace media {
// Sends FluidSynth's and glib's logging to lcMedia. Safe to call more than once.
void routeLibraryLogs();
}  // namespace media
