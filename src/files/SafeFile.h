#pragma once
// The one rule for every file of the program directory the program reads or writes: only a
// regular file is read (a FIFO, a device, a socket or a directory of that name is refused at
// once, without waiting for a writer and without reading a device's endless stream), never
// more than the caller's limit for that kind of file, and a save replaces its file by a
// rename without ever opening the old file or following a link there.

#include <QByteArray>
#include <QString>
#include <optional>

namespace files {

// The longest file of each kind the program reads. The bundled files are a few kilobytes up
// to a few hundred; anything far larger is no file of ours.
inline constexpr qint64 maxPictureBytes = 4 * 1024 * 1024;
inline constexpr qint64 maxTuneBytes = 1024 * 1024;
inline constexpr qint64 maxInstructionsBytes = 128 * 1024;
// A minute of 16-bit stereo at 96 kHz, with room for a header.
inline constexpr qint64 maxSoundBytes = 24 * 1024 * 1024;

// A file descriptor open for reading on a regular file, closed with the object.
class RegularFile {
 public:
  // Opens `path` if it names a regular file (a link to one is followed) of at most `maxBytes`
  // bytes. On failure the object is not open and *error says why ("file: ...").
  RegularFile(const QString& path, qint64 maxBytes, QString* error = nullptr);
  ~RegularFile();
  RegularFile(const RegularFile&) = delete;
  RegularFile& operator=(const RegularFile&) = delete;

  bool isOpen() const { return fd_ >= 0; }
  qint64 size() const { return size_; }  // as the file system reported it at the open
  // Hands the descriptor over to the caller, who closes it; the object is closed then.
  int release();
  // The whole file, read now: nothing when it cannot be read or has grown past the limit.
  std::optional<QByteArray> readAll(QString* error = nullptr);

 private:
  int fd_ = -1;
  qint64 size_ = 0;
  qint64 maxBytes_ = 0;
  QString path_;
};

// The whole of a regular file of at most `maxBytes` bytes; nothing (and *error) otherwise.
std::optional<QByteArray> readRegularFile(const QString& path, qint64 maxBytes, QString* error = nullptr);

// Writes `bytes` into a new file beside `path` ("<name>.XXXXXX"), flushes it to the disk and
// renames it over `path`. Whatever `path` was (a file, a link, missing) is replaced, never
// opened or followed; a save that fails at any point leaves it as it was and no new file
// beside it. A file that may not be written (read-only, or another user's) is refused
// ("read-only"), like a save of any editor.
bool replaceFile(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// Which temporary files of interrupted saves to remove: all of them where this copy of the
// program holds the program directory for itself, else only those not touched for a while
// (a save running in another copy of the program keeps its own).
enum class UnfinishedSaves { All, Old };

// Removes the temporary files an interrupted replaceFile() of `path` left behind.
void removeUnfinishedSaves(const QString& path, UnfinishedSaves which = UnfinishedSaves::Old);

// The program directory (the current directory) as a prefix for its file names: its full
// path where that opens the same files, "." where the folder's name is not text the system
// gives back unchanged (a Latin-1 byte under a UTF-8 system, say).
QString programDirectory();

}  // namespace files
