/*
 * Moves the process into a temporary directory and back, and fills that directory with files. The
 * constructor notes the old current directory before it switches; the file writers resolve names
 * against the temporary one.
 */
#include "support/ProgramDir.h"

#include "support/Sounds.h"

#include <QDir>
#include <QFile>
#include <QtEndian>
#include <cmath>

ProgramDir::ProgramDir(Seed seed) : previous_(QDir::currentPath()) {
  if (seed == Seed::Assets) {
    const QDir assets(QStringLiteral(TIKKO_ASSETS_DIR));
    for (const QString& name : assets.entryList(QDir::Files)) {
      if (name.contains(QLatin1Char('.'))) QFile::copy(assets.filePath(name), dir_.filePath(name));
    }
  }
  QDir::setCurrent(dir_.path());
}

// Runs before dir_ is destroyed, so the process has left the folder by the time it is removed.
ProgramDir::~ProgramDir() { QDir::setCurrent(previous_); }

bool ProgramDir::remove(const QString& name) const { return QFile::remove(file(name)); }

void ProgramDir::writeBytes(const QString& name, const QByteArray& bytes) const {
  QFile f(file(name));
  if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
}

void ProgramDir::writeTone(const QString& name, double hz, int ms, int rate) const {
  const std::vector<float> tone = toneSamples(hz, ms, rate, 20000.0f / 32768, 200);
  QByteArray data(qsizetype(tone.size()) * 2, Qt::Uninitialized);
  // The peak of 20000 / 32768 scales back to 20000, within a 16-bit sample's range.
  for (std::size_t i = 0; i < tone.size(); ++i)
    qToLittleEndian(qint16(std::lround(32768.0 * tone[i])), data.data() + 2 * i);
  QByteArray wav;
  const auto u32 = [&](quint32 x) { char b[4]; qToLittleEndian(x, b); wav.append(b, 4); };
  const auto u16 = [&](quint16 x) { char b[2]; qToLittleEndian(x, b); wav.append(b, 2); };
  wav.append("RIFF");
  // The RIFF size leaves out its own first 8 bytes: 44 header bytes less 8 is 36.
  u32(quint32(36 + data.size()));
  wav.append("WAVEfmt ");
  u32(16); u16(1); u16(1); u32(quint32(rate)); u32(quint32(rate * 2)); u16(2); u16(16);
  wav.append("data");
  u32(quint32(data.size()));
  wav.append(data);
  writeBytes(name, wav);
}
