#include "platform/SingleCopy.h"
#include "platform/DirectoryLock.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace platform {

namespace {

Q_LOGGING_CATEGORY(lcSingleCopy, "tikko.singlecopy")

constexpr int connectWaitMs = 2000;

QString userRuntimeDirectory() {
  const QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  return dir.isEmpty() ? QDir::tempPath() : dir;
}

// The socket's name: the program directory's identity, hashed (its path where the directory
// cannot be looked at).
QString socketFor(const DirectoryLock& lock, const QString& programDirectory, const QString& runtimeDirectory) {
  const QByteArray identity =
      lock.identity().isEmpty() ? QDir(programDirectory).absolutePath().toUtf8() : lock.identity();
  return runtimeDirectory + QStringLiteral("/tikko-") +
         QString::fromLatin1(QCryptographicHash::hash(identity, QCryptographicHash::Sha256).toHex().left(16)) +
         QStringLiteral(".socket");
}

// Why the socket could not be made. Qt calls most of the system's reasons "Name error" (a
// read-only or missing directory) or "Unknown error": a file made in the same place tells it.
QString whyNoSocket(const QLocalServer& server, const QString& socket) {
  QTemporaryFile probe(QFileInfo(socket).path() + QStringLiteral("/tikko-XXXXXX.probe"));
  return probe.open() ? server.errorString() : probe.errorString();
}

}  // namespace

SingleCopy::SingleCopy(const QString& programDirectory, const QString& runtimeDirectory)
    : lock_(std::make_unique<DirectoryLock>(programDirectory)) {
  const QString socket =
      socketFor(*lock_, programDirectory, runtimeDirectory.isEmpty() ? userRuntimeDirectory() : runtimeDirectory);
  switch (lock_->state()) {
    case DirectoryLock::State::HeldByAnother:
      standing_ = Standing::Later;
      askedFirstToFront_ = askFirstToFront(socket);
      return;
    case DirectoryLock::State::Unavailable:
      // Without the lock only the socket tells whether a first copy runs.
      if (askFirstToFront(socket)) {
        standing_ = Standing::Later;
        askedFirstToFront_ = true;
        return;
      }
      problem_.clear();  // nobody answered: no first copy to speak of
      standing_ = Standing::Unguarded;
      addProblem(QStringLiteral("the program directory %1 cannot be locked (%2): this copy runs without the "
                                "single-copy guard")
                     .arg(QDir::toNativeSeparators(programDirectory), lock_->reason()));
      break;
    case DirectoryLock::State::Held:
      standing_ = Standing::First;
      break;
  }
  listen(socket);
}

SingleCopy::~SingleCopy() = default;

QString SingleCopy::socketPath() const { return server_ && server_->isListening() ? server_->fullServerName() : QString(); }

bool SingleCopy::askFirstToFront(const QString& socket) {
  QLocalSocket first;
  first.connectToServer(socket);
  if (!first.waitForConnected(connectWaitMs)) {
    problem_ = QStringLiteral("no copy answers at %1 (%2)").arg(socket, first.errorString());
    return false;
  }
  first.write("front\n");
  const bool sent = first.waitForBytesWritten(connectWaitMs);
  if (!sent) problem_ = QStringLiteral("the copy at %1 took no request (%2)").arg(socket, first.errorString());
  first.disconnectFromServer();
  return sent;
}

void SingleCopy::listen(const QString& socket) {
  server_ = new QLocalServer(this);
  // A socket there now is one a copy that crashed left behind: no running copy has it (the
  // first holds the lock; one without the lock has just found nobody answering on it).
  QLocalServer::removeServer(socket);
  if (!server_->listen(socket)) {
    addProblem(QStringLiteral("cannot listen at %1 (%2): a later copy cannot bring this board to the front")
                   .arg(socket, whyNoSocket(*server_, socket)));
    return;
  }
  connect(server_, &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket* later = server_->nextPendingConnection()) {
      connect(later, &QLocalSocket::disconnected, later, &QObject::deleteLater);
      if (bringToFront_) bringToFront_();
    }
  });
}

void SingleCopy::addProblem(const QString& what) {
  qCWarning(lcSingleCopy, "single copy: %s", qUtf8Printable(what));
  problem_ = problem_.isEmpty() ? what : problem_ + QStringLiteral("; ") + what;
}

}  // namespace platform
