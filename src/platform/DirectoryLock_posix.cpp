// The directory opened and locked with flock(): the lock belongs to the directory's inode,
// and the kernel drops it when the last descriptor closes, at the latest with the process.
#include "platform/DirectoryLock.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

QString systemError(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

}  // namespace

DirectoryLock::DirectoryLock(const QString& directory) {
  const QByteArray name = QFile::encodeName(directory);
  // Looked at by name, so that a directory this user may enter but not list still has one.
  struct stat seen {};
  if (::stat(name.constData(), &seen) == 0) {
    identity_ = QByteArray::number(qulonglong(seen.st_dev)) + ' ' + QByteArray::number(qulonglong(seen.st_ino)) +
                ' ' + QByteArray::number(qulonglong(::getuid()));
  }
  // Close-on-exec: a program started later (the volume control) must not inherit the lock.
  const int fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    reason_ = systemError(errno);
    return;
  }
  int locked;
  do {
    locked = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (locked != 0 && errno == EINTR);
  if (locked == 0) {
    state_ = State::Held;
    handle_ = fd;
    return;
  }
  const int error = errno;
  ::close(fd);
  if (error == EWOULDBLOCK) {
    state_ = State::HeldByAnother;
  } else {
    reason_ = systemError(error);  // a file system without locks (some network ones)
  }
}

DirectoryLock::~DirectoryLock() {
  if (handle_ >= 0) ::close(int(handle_));
}

}  // namespace platform
