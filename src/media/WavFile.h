#pragma once
// Writing a sound as a 16-bit PCM WAV file, atomically: the bytes go to a temporary file in
// the same folder, which then replaces the old file in one rename. A save that fails at any
// point leaves the old file as it was.

#include <QString>

namespace media {

struct Clip;

bool saveWav(const QString& path, const Clip& clip, QString* error = nullptr);

}  // namespace media
