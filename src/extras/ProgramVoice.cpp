/*
 * Keeps no list in memory: the files in the kept folder are the whole record, so a new object on
 * the same directory finds what an earlier one kept.
 */
#include "extras/ProgramVoice.h"

#include "files/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
constexpr auto keptFolder = "/program-voice";
}

ProgramVoice::ProgramVoice(QString programDir) : programDir_(std::move(programDir)) {}

QString ProgramVoice::keptPath(const QString& file) const {
  // `file` brings its own slash: "." and "/a.WAV" give "./program-voice/a.WAV".
  return programDir_ + QLatin1String(keptFolder) + file;
}

bool ProgramVoice::isKeptAside(const QString& file) const {
  return QFileInfo(keptPath(file)).isFile();
}

bool ProgramVoice::keepAside(const QString& file, QString* why) {
  if (isKeptAside(file)) return true;
  const QString path = programDir_ + file;
  // exists() follows links, so a dangling link counts as missing; isSymLink() sends it on to the
  // read, which fails, instead of reporting nothing to keep.
  if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink()) return true;
  QString error;
  const auto bytes = files::readRegularFile(path, files::maxSoundBytes, &error);
  if (bytes && QDir().mkpath(programDir_ + QLatin1String(keptFolder)) &&
      files::replaceFile(keptPath(file), *bytes, &error))
    return true;
  // Only a failed mkpath() leaves `error` empty.
  if (why) *why = error.isEmpty() ? QStringLiteral("file: the folder program-voice cannot be made") : error;
  return false;
}

bool ProgramVoice::restore(const QString& file, QString* why) {
  QString error;
  const auto bytes = files::readRegularFile(keptPath(file), files::maxSoundBytes, &error);
  if (bytes && files::replaceFile(programDir_ + file, *bytes, &error)) {
    // Dropped only after the write succeeded, so a failed restore can be tried again.
    QFile::remove(keptPath(file));
    return true;
  }
  if (why) *why = error;
  return false;
}

void ProgramVoice::forget(const QString& file) { QFile::remove(keptPath(file)); }

QStringList ProgramVoice::keptAside() const {
  QStringList kept;
  const QDir folder(programDir_ + QLatin1String(keptFolder));
  for (const QString& name : folder.entryList(QDir::Files)) kept << QLatin1Char('/') + name;
  return kept;
}
