#include "files/SafeFile.h"
#include "files/SafeFileSystem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {
namespace {

// A temporary file older than this belongs to no save still running.
constexpr time_t unfinishedSaveSeconds = 10;

QString systemError() { return QString::fromLocal8Bit(std::strerror(errno)); }

// "voice.wav.XXXXXX": the name replaceFile() gives its temporary file (so did earlier
// releases, through Qt's save).
bool isUnfinishedSaveOf(const char* entry, const QByteArray& name) {
  const std::size_t n = std::size_t(name.size());
  if (std::strlen(entry) != n + 7 || std::memcmp(entry, name.constData(), n) != 0 || entry[n] != '.') return false;
  for (std::size_t i = n + 1; i < n + 7; ++i) {
    const char c = entry[i];
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

constexpr char suffixLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

QByteArray randomSuffix() {
  QByteArray suffix(6, 'x');
  for (char& c : suffix) c = suffixLetters[QRandomGenerator::global()->bounded(int(sizeof suffixLetters) - 1)];
  return suffix;
}

}  // namespace

RegularFile::RegularFile(const QString& path, qint64 maxBytes, QString* error) : maxBytes_(maxBytes), path_(path) {
  if (path.isEmpty()) {
    fail(error, QStringLiteral("no file name"), path);
    return;
  }
  const QByteArray name = QFile::encodeName(path);
  // Looked at before opening, so that no device is ever opened (some act on an open alone);
  // checked again on what was opened, in case the name changed in between. O_NONBLOCK keeps
  // the open of a FIFO from waiting for a writer.
  struct stat seen {};
  if (::stat(name.constData(), &seen) != 0) {
    fail(error, systemError(), path);
    return;
  }
  if (!S_ISREG(seen.st_mode)) {
    fail(error, QStringLiteral("not a regular file"), path);
    return;
  }
  const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    fail(error, systemError(), path);
    return;
  }
  struct stat opened {};
  if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
    ::close(fd);
    fail(error, QStringLiteral("not a regular file"), path);
    return;
  }
  if (opened.st_size > maxBytes) {
    ::close(fd);
    fail(error, QStringLiteral("too large"), path);
    return;
  }
  // Reads of a regular file never wait; a plain descriptor is what the libraries expect.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  fd_ = fd;
  size_ = opened.st_size;
}

namespace system {

qint64 readSome(int fd, char* to, qint64 bytes, QString* why) {
  for (;;) {
    const ssize_t n = ::read(fd, to, std::size_t(bytes));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) *why = systemError();
    return n;
  }
}

void closeFile(int fd) { ::close(fd); }

}  // namespace system

bool replaceFile(const QString& path, const QByteArray& bytes, QString* error) {
  if (path.isEmpty()) return fail(error, QStringLiteral("no file name"), path);
  // A rename replaces the file whatever its mode: a file that may not be written is refused
  // here, as editors refuse it. One that nobody may write (0444) is refused also for the
  // superuser, whose access check always passes: its mode is what its owner wants.
  struct stat existing {};
  const QByteArray target = QFile::encodeName(path);
  if (::stat(target.constData(), &existing) == 0 && S_ISREG(existing.st_mode)) {
    const bool nobodyWrites = (existing.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
    if (nobodyWrites || ::faccessat(AT_FDCWD, target.constData(), W_OK, AT_EACCESS) != 0)
      return fail(error, QStringLiteral("read-only"), path);
  }
  // A fresh name beside the file, created here (O_EXCL): a link put at that name is never
  // followed. The system's mask applies to its permissions, as to any new file.
  const QByteArray base = QFile::encodeName(path) + '.';
  QByteArray temporary;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temporary = base + randomSuffix();
    fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) return fail(error, systemError(), path);
  const auto abandon = [&](const QString& why) {
    ::close(fd);
    ::unlink(temporary.constData());
    return fail(error, why, path);
  };
  for (qsizetype done = 0; done < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.constData() + done, std::size_t(bytes.size() - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return abandon(systemError());
    done += n;
  }
  // On the disk before the rename, so that a crash leaves the old file or the whole new one.
  if (::fsync(fd) != 0) return abandon(systemError());
  if (::close(fd) != 0) {
    ::unlink(temporary.constData());
    return fail(error, systemError(), path);
  }
  if (::rename(temporary.constData(), target.constData()) != 0) {
    const QString why = systemError();
    ::unlink(temporary.constData());
    return fail(error, why, path);
  }
  return true;
}

void removeUnfinishedSaves(const QString& path, UnfinishedSaves which) {
  const QFileInfo target(path);
  const QByteArray folder = QFile::encodeName(target.path());
  const QByteArray name = QFile::encodeName(target.fileName());
  const int dirFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) return;
  DIR* dir = ::fdopendir(dirFd);
  if (!dir) {
    ::close(dirFd);
    return;
  }
  const time_t now = std::time(nullptr);
  while (const dirent* entry = ::readdir(dir)) {
    if (!isUnfinishedSaveOf(entry->d_name, name)) continue;
    struct stat s {};
    // Only our own kind of leftover: a regular file, not followed if it is a link.
    if (::fstatat(dirFd, entry->d_name, &s, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(s.st_mode)) continue;
    if (which == UnfinishedSaves::Old && now - s.st_mtime < unfinishedSaveSeconds) continue;
    ::unlinkat(dirFd, entry->d_name, 0);
  }
  ::closedir(dir);
}

QString programDirectory() {
  const QString path = QDir::currentPath();
  char here[4096];
  if (!::getcwd(here, sizeof here) || QFile::encodeName(path) != QByteArray(here)) return QStringLiteral(".");
  return path;
}

}  // namespace files
