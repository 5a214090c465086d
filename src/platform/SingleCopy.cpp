/*
 * Settles in the constructor whether this copy may run. The directory lock is tried first, because
 * its identity also gives the socket's name, by which a later copy finds the first. A copy that
 * finds the lock taken sends its request and returns without listening; one that may run goes on
 * to listen under that same name.
 */
#include "platform/SingleCopy.h"
#include "platform/DirectoryLock.h"
#include "platform/LocalChannel.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStandardPaths>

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
  // An absolute path may still contain symbolic links, so in this fallback two routes to one
  // directory give two names.
  const QByteArray identity =
      lock.identity().isEmpty() ? QDir(programDirectory).absolutePath().toUtf8() : lock.identity();
  // Sixteen hex digits are the hash's first 8 bytes: the name adds 30 characters to the directory
  // however long the identity is, which matters as socket paths have a small length limit.
  return runtimeDirectory + QStringLiteral("/tikko-") +
         QString::fromLatin1(QCryptographicHash::hash(identity, QCryptographicHash::Sha256).toHex().left(16)) +
         QStringLiteral(".socket");
}

}  // namespace

SingleCopy::SingleCopy(const QString& programDirectory, const QString& runtimeDirectory)
    : lock_(std::make_unique<DirectoryLock>(programDirectory)) {
  const QString socket =
      socketFor(*lock_, programDirectory, runtimeDirectory.isEmpty() ? userRuntimeDirectory() : runtimeDirectory);
  switch (lock_->state()) {
    case DirectoryLock::State::HeldByAnother:
      // The lock alone decides this: the copy stays Later even when the first does not answer.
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
      // Otherwise addProblem would append its text to the one askFirstToFront just stored.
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

QString SingleCopy::socketPath() const { return listener_ ? listener_->name() : QString(); }

bool SingleCopy::askFirstToFront(const QString& socket) {
  QString why;
  if (tellListener(socket, "front\n", connectWaitMs, &why)) return true;
  problem_ = QStringLiteral("no copy answers at %1 (%2)").arg(socket, why);
  return false;
}

// Failure here leaves standing_ as it is, so the copy still runs.
void SingleCopy::listen(const QString& socket) {
  listener_ = new LocalListener(this);
  if (!listener_->listen(socket)) {
    addProblem(QStringLiteral("cannot listen at %1 (%2): a later copy cannot bring this board to the front")
                   .arg(socket, listener_->why()));
    return;
  }
  // bringToFront_ is read at each connection, so it can be set after construction; until then a
  // connection does nothing.
  listener_->onConnection([this] {
    if (bringToFront_) bringToFront_();
  });
}

void SingleCopy::addProblem(const QString& what) {
  qCWarning(lcSingleCopy, "single copy: %s", qUtf8Printable(what));
  problem_ = problem_.isEmpty() ? what : problem_ + QStringLiteral("; ") + what;
}

}  // namespace platform
