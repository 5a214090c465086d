/*
 * Settles which copy is the first through a lock file and carries a later copy's request over a
 * local socket. Both names come from one key, so copies of the same user and directory meet. The
 * constructor either takes the lock and then listens, or connects to the holder, sends a line and
 * returns with first_ false.
 */
#include "platform/SingleCopy.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace platform {

namespace {

constexpr int connectWaitMs = 2000;

// The lock's and the socket's name: the user and the program directory, hashed.
QString keyFor(const QString& programDirectory) {
  // Links and relative spellings resolve to one path, so one directory gives one key.
  QByteArray who = QDir(programDirectory).canonicalPath().toUtf8();
#ifdef Q_OS_UNIX
  who += '\n' + QByteArray::number(qulonglong(::getuid()));
#else
  who += '\n' + qgetenv("USERNAME");
#endif
  return QStringLiteral("tikko-") +
         QString::fromLatin1(QCryptographicHash::hash(who, QCryptographicHash::Sha256).toHex().left(16));
}

QString runtimeDirectory() {
  const QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  return dir.isEmpty() ? QDir::tempPath() : dir;
}

}  // namespace

SingleCopy::SingleCopy(const QString& programDirectory) {
  const QString key = keyFor(programDirectory);
  const QString base = runtimeDirectory() + QLatin1Char('/') + key;
  lock_ = std::make_unique<QLockFile>(base + QStringLiteral(".lock"));
  lock_->setStaleLockTime(0);  // stale only when its process is gone, however old
  if (!lock_->tryLock(0)) {
    first_ = false;
    QLocalSocket first;
    first.connectToServer(base + QStringLiteral(".socket"));
    if (first.waitForConnected(connectWaitMs)) {
      first.write("front\n");
      first.waitForBytesWritten(connectWaitMs);
      first.disconnectFromServer();
    }
    return;
  }
  server_ = new QLocalServer(this);
  // This runs only with the lock held, so the socket removed is not one that another lock holder
  // listens on.
  QLocalServer::removeServer(base + QStringLiteral(".socket"));  // left by a copy that crashed
  server_->listen(base + QStringLiteral(".socket"));
  connect(server_, &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket* later = server_->nextPendingConnection()) {
      connect(later, &QLocalSocket::disconnected, later, &QObject::deleteLater);
      // The connection itself is the request: the bytes sent are not read, and a request that
      // comes before onLaterCopy is dropped.
      if (bringToFront_) bringToFront_();
    }
  });
}

SingleCopy::~SingleCopy() = default;

}  // namespace platform
