#pragma once
// Writing a sound as a 16-bit PCM WAV file, atomically: the bytes go to a new temporary file
// in the same folder, which then replaces the old name in one rename. The old file is never
// opened, nor a link there followed. A save that fails at any point leaves it as it was.

#include <QString>

namespace media {

struct Clip;

bool saveWav(const QString& path, const Clip& clip, QString* error = nullptr);

}  // namespace media
