#include "files/SafeFile.h"
#include "files/DeviceName_win.h"
#include "files/SafeFileSystem.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <windows.h>
#include <fcntl.h>
#include <io.h>

namespace files {
namespace {

constexpr qint64 unfinishedSaveSeconds = 10;

QString systemError() { return QStringLiteral("system error %1").arg(GetLastError()); }

std::wstring nativeName(const QString& path) { return QDir::toNativeSeparators(path).toStdWString(); }

constexpr char suffixLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

QString randomSuffix() {
  QString suffix(6, u'x');
  // sizeof counts the closing zero too: 63 - 1 = 62, so the index runs from 0 to 61.
  for (QChar& c : suffix) c = QLatin1Char(suffixLetters[QRandomGenerator::global()->bounded(int(sizeof suffixLetters) - 1)]);
  return suffix;
}

}  // namespace

RegularFile::RegularFile(const QString& path, qint64 maxBytes, QString* error) : maxBytes_(maxBytes), path_(path) {
  if (path.isEmpty()) {
    fail(error, QStringLiteral("no file name"), path);
    return;
  }
  // What the name is, asked before anything opens it: devices ("CON", "COM1", "NUL") and pipes
  // open as files too, and opening one may wait for a writer or start an endless stream.
  const std::wstring name = nativeName(path);
  if (namesDevice(name)) {
    fail(error, QStringLiteral("not a regular file"), path);
    return;
  }
  WIN32_FILE_ATTRIBUTE_DATA found{};
  if (!GetFileAttributesExW(name.c_str(), GetFileExInfoStandard, &found)) {
    fail(error, systemError(), path);
    return;
  }
  if (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) {
    fail(error, QStringLiteral("not a regular file"), path);
    return;
  }
  // A link's own size says nothing of its target's: the open file's size is checked below.
  const bool link = found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT;
  if (!link && (qint64(found.nFileSizeHigh) << 32 | found.nFileSizeLow) > maxBytes) {
    fail(error, QStringLiteral("too large"), path);
    return;
  }
  HANDLE h = CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    fail(error, systemError(), path);
    return;
  }
  // Checked again on what was opened: the target of a link, or a file replaced meanwhile.
  BY_HANDLE_FILE_INFORMATION info{};
  LARGE_INTEGER size{};
  if (GetFileType(h) != FILE_TYPE_DISK || !GetFileInformationByHandle(h, &info) ||
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || !GetFileSizeEx(h, &size)) {
    CloseHandle(h);
    fail(error, QStringLiteral("not a regular file"), path);
    return;
  }
  if (size.QuadPart > maxBytes) {
    CloseHandle(h);
    fail(error, QStringLiteral("too large"), path);
    return;
  }
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), _O_RDONLY | _O_BINARY);
  if (fd < 0) {
    CloseHandle(h);
    fail(error, QStringLiteral("cannot open"), path);
    return;
  }
  fd_ = fd;
  size_ = size.QuadPart;
}

namespace system {

qint64 readSome(int fd, char* to, qint64 bytes, QString* why) {
  // _read() returns an int, so one call asks for at most 1 GiB; readAll() loops until it gets 0,
  // so a short count loses nothing.
  const int n = _read(fd, to, unsigned(std::min<qint64>(bytes, 1 << 30)));
  if (n < 0) *why = QStringLiteral("cannot read");
  return n;
}

void closeFile(int fd) { _close(fd); }

}  // namespace system

bool replaceFile(const QString& path, const QByteArray& bytes, QString* error) {
  if (path.isEmpty()) return fail(error, QStringLiteral("no file name"), path);
  // A file its owner made read-only is kept, as the system's editors keep it.
  const DWORD attributes = GetFileAttributesW(nativeName(path).c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY) &&
      (attributes & FILE_ATTRIBUTE_READONLY))
    return fail(error, QStringLiteral("read-only"), path);
  QString temporary;
  HANDLE h = INVALID_HANDLE_VALUE;
  for (int attempt = 0; attempt < 100 && h == INVALID_HANDLE_VALUE; ++attempt) {
    temporary = path + u'.' + randomSuffix();
    h = CreateFileW(nativeName(temporary).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) break;
  }
  if (h == INVALID_HANDLE_VALUE) return fail(error, systemError(), path);
  DWORD written = 0;
  const bool ok = WriteFile(h, bytes.constData(), DWORD(bytes.size()), &written, nullptr) &&
                  written == DWORD(bytes.size()) && FlushFileBuffers(h);
  CloseHandle(h);
  // A link at `path` is replaced itself, not its target.
  if (!ok || !MoveFileExW(nativeName(temporary).c_str(), nativeName(path).c_str(),
                          MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    const QString why = systemError();
    DeleteFileW(nativeName(temporary).c_str());
    return fail(error, why, path);
  }
  return true;
}

void removeUnfinishedSaves(const QString& path, UnfinishedSaves which) {
  const QFileInfo target(path);
  const QDir folder = target.dir();
  const QString pattern = target.fileName() + QStringLiteral(".??????");
  for (const QFileInfo& left : folder.entryInfoList({pattern}, QDir::Files | QDir::Hidden | QDir::System)) {
    if (left.isSymLink()) continue;
    if (which == UnfinishedSaves::Old && left.lastModified().secsTo(QDateTime::currentDateTime()) < unfinishedSaveSeconds)
      continue;
    DeleteFileW(nativeName(left.filePath()).c_str());
  }
}

QString programDirectory() { return QDir::currentPath(); }  // names are UTF-16 there: any works

}  // namespace files
