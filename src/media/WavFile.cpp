/*
 * Builds the whole file in memory, a 44-byte header and then the samples, all little-endian
 * whatever the machine, and hands it over for writing only once it is complete.
 */
#include "media/WavFile.h"

#include <QtEndian>
#include <algorithm>
#include <cmath>

#include "media/Clip.h"
#include "files/SafeFile.h"

namespace media {
namespace {

void put32(QByteArray& b, quint32 v) {
  char x[4];
  qToLittleEndian(v, x);
  b.append(x, 4);
}
void put16(QByteArray& b, quint16 v) {
  char x[2];
  qToLittleEndian(v, x);
  b.append(x, 2);
}

}  // namespace

bool saveWav(const QString& path, const Clip& clip, QString* error) {
  const auto fail = [&](const QString& why) {
    if (error) *error = QStringLiteral("wav: ") + why;
    return false;
  };
  const qint64 samples = qint64(clip.samples.size());
  const qint64 dataBytes = samples * 2;
  if (clip.channels <= 0 || clip.rate <= 0 || dataBytes > 0x7FFFFFFF - 36) return fail(QStringLiteral("nothing to save"));

  QByteArray bytes;
  bytes.reserve(int(44 + dataBytes));
  bytes.append("RIFF");
  // Counts the bytes after this field: 36 of header plus the data, so 100 mono samples give 236.
  put32(bytes, quint32(36 + dataBytes));
  bytes.append("WAVEfmt ");
  put32(bytes, 16);
  put16(bytes, 1);  // PCM
  put16(bytes, quint16(clip.channels));
  put32(bytes, quint32(clip.rate));
  put32(bytes, quint32(clip.rate * clip.channels * 2));
  put16(bytes, quint16(clip.channels * 2));
  put16(bytes, 16);
  bytes.append("data");
  put32(bytes, quint32(dataBytes));
  for (std::size_t i = 0; i < clip.samples.size(); ++i) {
    // A value of 1.0 scales to 32768, one more than 16 bits can hold, and is clamped to 32767;
    // -1.0 fits exactly.
    const auto v = qint16(std::clamp(std::lround(clip.at(i) * 32768.0f), -32768L, 32767L));
    put16(bytes, quint16(v));
  }

  QString why;
  if (!files::replaceFile(path, bytes, &why)) return fail(why);
  return true;
}

}  // namespace media
