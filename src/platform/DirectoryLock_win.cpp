// A named mutex of this session, named after the directory's volume and file index: the
// system ends it with the process.
#include "platform/DirectoryLock.h"

#include <QCryptographicHash>
#include <QDir>

#include <windows.h>

namespace platform {

namespace {

QString systemError(DWORD error) {
  wchar_t* text = nullptr;
  // The system allocates the text and stores its address in `text`, hence the cast and the
  // LocalFree.
  FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                 error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  // Without a message `text` stays null and the number serves: 1234 gives "error 1234".
  const QString why = text ? QString::fromWCharArray(text).trimmed() : QStringLiteral("error %1").arg(error);
  LocalFree(text);
  return why;
}

}  // namespace

DirectoryLock::DirectoryLock(const QString& directory) {
  const std::wstring name = QDir::toNativeSeparators(QDir(directory).absolutePath()).toStdWString();
  // Opening a directory takes FILE_FLAG_BACKUP_SEMANTICS; full sharing leaves others free to use,
  // rename or delete it meanwhile.
  const HANDLE folder = CreateFileW(name.c_str(), FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (folder == INVALID_HANDLE_VALUE) {
    reason_ = systemError(GetLastError());
    return;
  }
  BY_HANDLE_FILE_INFORMATION seen {};
  const bool known = GetFileInformationByHandle(folder, &seen);
  // Read before CloseHandle, which may overwrite it.
  const DWORD error = GetLastError();
  CloseHandle(folder);
  if (!known) {
    reason_ = systemError(error);
    return;
  }
  // Widened before the shift, which a 32-bit value could not take: high 1, low 2 gives 4294967298.
  identity_ = QByteArray::number(qulonglong(seen.dwVolumeSerialNumber)) + ' ' +
              QByteArray::number((qulonglong(seen.nFileIndexHigh) << 32) | seen.nFileIndexLow) + ' ' +
              qgetenv("USERNAME");
  // Hashing gives 64 hex digits, so no backslash from the user name, which a mutex name may not
  // hold, gets in.
  const QString mutexName = QStringLiteral("Local\\tikko-") +
                            QString::fromLatin1(QCryptographicHash::hash(identity_, QCryptographicHash::Sha256).toHex());
  // The mutex's existence is the lock; no thread owns or waits for it.
  const HANDLE mutex = CreateMutexW(nullptr, FALSE, mutexName.toStdWString().c_str());
  if (!mutex) {
    reason_ = systemError(GetLastError());
    return;
  }
  if (GetLastError() == ERROR_ALREADY_EXISTS) {
    // This handle too would keep the name alive after the holder has gone.
    CloseHandle(mutex);
    state_ = State::HeldByAnother;
    return;
  }
  state_ = State::Held;
  handle_ = reinterpret_cast<long long>(mutex);
}

DirectoryLock::~DirectoryLock() {
  // Closing the last handle frees the name for the next process.
  if (handle_ != -1) CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

}  // namespace platform
