#pragma once
// What each system's variant of SafeFile gives the portable part (SafeFile.cpp).

#include <QString>

namespace files::system {

// Reads up to `bytes` into `to` from the descriptor: the count read, 0 at the end of the
// file, -1 on an error (and *why).
qint64 readSome(int fd, char* to, qint64 bytes, QString* why);
void closeFile(int fd);

}  // namespace files::system

namespace files {

// Fills *error (where asked for) with "file: <why>: <path>"; false, for the caller to return.
bool fail(QString* error, const QString& why, const QString& path);

}  // namespace files
