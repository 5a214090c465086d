// The part of the file rule that is the same on every system: reading an open file whole
// within its limit.
#include "files/SafeFile.h"
#include "files/SafeFileSystem.h"

#include <algorithm>

namespace files {

bool fail(QString* error, const QString& why, const QString& path) {
  if (error) *error = QStringLiteral("file: ") + why + QStringLiteral(": ") + path;
  return false;
}

RegularFile::~RegularFile() {
  if (fd_ >= 0) system::closeFile(fd_);
}

int RegularFile::release() {
  const int fd = fd_;
  fd_ = -1;
  return fd;
}

std::optional<QByteArray> RegularFile::readAll(QString* error) {
  if (fd_ < 0) return std::nullopt;
  // The size the file system reported may be stale or none at all (files of /proc say 0):
  // read up to one byte past the limit, and refuse the file if that byte comes.
  QByteArray bytes;
  bytes.resize(qsizetype(std::min(size_, maxBytes_)) + 1);
  qsizetype got = 0;
  for (;;) {
    if (got == bytes.size()) {
      if (got > maxBytes_) {
        fail(error, QStringLiteral("too large"), path_);
        return std::nullopt;
      }
      bytes.resize(qsizetype(std::min<qint64>(qint64(got) * 2, maxBytes_ + 1)));
    }
    QString why;
    const qint64 n = system::readSome(fd_, bytes.data() + got, bytes.size() - got, &why);
    if (n < 0) {
      fail(error, why, path_);
      return std::nullopt;
    }
    if (n == 0) break;
    got += qsizetype(n);
  }
  bytes.truncate(got);
  return bytes;
}

std::optional<QByteArray> readRegularFile(const QString& path, qint64 maxBytes, QString* error) {
  RegularFile file(path, maxBytes, error);
  return file.readAll(error);
}

}  // namespace files
