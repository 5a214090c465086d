#pragma once
// The program's own voice, kept aside while a grown-up's recording speaks in its place. The
// first time a recording replaces a sound file of the program directory ("/a.WAV"), the file
// that was there is copied to the folder "program-voice" beside it; later recordings of the
// same sound keep that first copy. Restoring puts it back (by the same safe rename as every
// save) and removes it from the folder, so the file is again exactly as installed.

#include <QString>
#include <QStringList>

class ProgramVoice {
 public:
  explicit ProgramVoice(QString programDir);

  // Before `file` ("/a.WAV") is replaced: copies it aside unless a copy is kept already. True
  // when the copy is there, or when there was no file to keep; false (and *why) when a file
  // is there that could not be copied, so replacing it would lose it.
  bool keepAside(const QString& file, QString* why = nullptr);
  bool isKeptAside(const QString& file) const;
  // Puts the copy of `file` back in its place; false (and *why) when none is kept or it could
  // not be written, and then the file stays as it was.
  bool restore(const QString& file, QString* why = nullptr);
  // Drops the copy of `file` (a save after keepAside() failed, so the file is still the one
  // copied).
  void forget(const QString& file);
  // The files ("/a.WAV") whose copies are kept, in no particular order.
  QStringList keptAside() const;

 private:
  QString keptPath(const QString& file) const;

  QString programDir_;
};
