#pragma once
// Decoding the program's sounds ahead of their "open": the start-up names the files it is
// going to open, a worker thread decodes them while the window system comes up, and
// loadClip() then takes each one ready (or waits for the one being decoded) instead of
// decoding it on the UI thread.

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "media/Clip.h"

namespace media {

struct Decoded {
  std::shared_ptr<const Clip> clip;  // nullptr when the file could not be used
  QString error;                     // then: why, as loadClip() words it
};

// Starts decoding `paths` at `rate`, in that order, on one worker thread. Replaces whatever
// an earlier call left untaken. These functions are called from one thread (the UI thread).
void prefetchClips(const QStringList& paths, int rate);

// What was decoded for `path` at `rate`, waiting for it if a worker is still at it; each
// result is handed out once. Nothing when the path was not asked for, is not started yet
// (the caller is quicker decoding it itself), or the file changed since its decoding began.
// A different rate means the card chose its own: everything not yet taken is dropped.
std::optional<Decoded> takePrefetched(const QString& path, int rate);

// Drops everything not yet taken and waits for the worker to end (it finishes the file it
// is decoding first). A later prefetchClips() starts a new one.
void stopPrefetching();

}  // namespace media
