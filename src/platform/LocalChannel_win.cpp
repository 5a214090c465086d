#include "platform/LocalChannel.h"

#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryFile>

namespace platform {

struct LocalListener::Impl {
  QLocalServer* server = nullptr;  // owned by the listener
};

LocalListener::LocalListener(QObject* parent) : QObject(parent), impl_(std::make_unique<Impl>()) {}

LocalListener::~LocalListener() = default;

bool LocalListener::listen(const QString& name) {
  impl_->server = new QLocalServer(this);
  QLocalServer::removeServer(name);
  if (!impl_->server->listen(name)) {
    // Qt calls most of the system's reasons "Name error" or "Unknown error": a file made in
    // the same place tells it.
    QTemporaryFile probe(QFileInfo(name).path() + QStringLiteral("/tikko-XXXXXX.probe"));
    why_ = probe.open() ? impl_->server->errorString() : probe.errorString();
    return false;
  }
  connect(impl_->server, &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket* other = impl_->server->nextPendingConnection()) {
      connect(other, &QLocalSocket::disconnected, other, &QObject::deleteLater);
      if (connected_) connected_();
    }
  });
  return true;
}

QString LocalListener::name() const {
  return impl_->server && impl_->server->isListening() ? impl_->server->fullServerName() : QString();
}

bool tellListener(const QString& name, const QByteArray& line, int waitMs, QString* why) {
  QLocalSocket listener;
  listener.connectToServer(name);
  bool told = listener.waitForConnected(waitMs);
  if (told) {
    listener.write(line);
    told = listener.waitForBytesWritten(waitMs);
  }
  if (!told && why) *why = listener.errorString();
  listener.disconnectFromServer();
  return told;
}

}  // namespace platform
