#pragma once
// A program directory made for one test: a temporary folder, seeded with the bundled assets
// when asked, made the current directory while the fixture lives.

#include <QString>
#include <QTemporaryDir>

class ProgramDir {
 public:
  enum class Seed { Assets, Empty };
  explicit ProgramDir(Seed seed = Seed::Assets);
  ~ProgramDir();
  ProgramDir(const ProgramDir&) = delete;
  ProgramDir& operator=(const ProgramDir&) = delete;

  QString path() const { return dir_.path(); }
  QString file(const QString& name) const { return dir_.filePath(name); }
  bool remove(const QString& name) const;
  // Writes a 16-bit mono PCM WAV holding a sine tone, so that a test can tell sounds apart
  // by pitch and find them in the mix.
  void writeTone(const QString& name, double hz, int ms = 300, int rate = 22050) const;
  void writeBytes(const QString& name, const QByteArray& bytes) const;

 private:
  QTemporaryDir dir_;
  QString previous_;
};
