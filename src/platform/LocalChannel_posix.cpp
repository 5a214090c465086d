#include "platform/LocalChannel.h"

#include <QFile>
#include <QSocketNotifier>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace platform {

namespace {

QString systemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// The socket address for `name`; false when the path does not fit in one.
bool addressFor(const QString& name, sockaddr_un& address, QString* why) {
  const QByteArray path = QFile::encodeName(name);
  address = {};
  address.sun_family = AF_UNIX;
  if (path.isEmpty() || std::size_t(path.size()) >= sizeof address.sun_path) {
    if (why) *why = systemReason(ENAMETOOLONG);
    return false;
  }
  std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
  return true;
}

// Closes the descriptor it holds as it goes.
struct Descriptor {
  int fd = -1;
  explicit Descriptor(int d) : fd(d) {}
  ~Descriptor() { if (fd >= 0) ::close(fd); }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
};

}  // namespace

// A connection accepted is read until the other copy hangs up, then closed: the other copy's
// line always finds a reader.
struct LocalListener::Impl {
  int fd = -1;
  QString name;
  std::unique_ptr<QSocketNotifier> accepting;
  struct Peer {
    int fd;
    std::unique_ptr<QSocketNotifier> reading;
  };
  std::vector<Peer> peers;

  ~Impl() {
    for (Peer& p : peers) {
      p.reading.reset();
      ::close(p.fd);
    }
    accepting.reset();
    if (fd >= 0) {
      ::close(fd);
      ::unlink(QFile::encodeName(name).constData());
    }
  }

  void drop(int peer) {
    for (auto it = peers.begin(); it != peers.end(); ++it) {
      if (it->fd != peer) continue;
      // Its own signal is being delivered: it goes later, and watches nothing meanwhile.
      it->reading->setEnabled(false);
      it->reading.release()->deleteLater();
      ::close(peer);
      peers.erase(it);
      return;
    }
  }
};

LocalListener::LocalListener(QObject* parent) : QObject(parent), impl_(std::make_unique<Impl>()) {}

LocalListener::~LocalListener() = default;

bool LocalListener::listen(const QString& name) {
  sockaddr_un address;
  if (!addressFor(name, address, &why_)) return false;
  // A socket left there belongs to nobody running: a copy that listens holds the lock, or
  // has just found nobody answering there.
  struct stat s;
  if (::lstat(address.sun_path, &s) == 0 && S_ISSOCK(s.st_mode)) ::unlink(address.sun_path);
  Descriptor fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  if (fd.fd < 0 || ::bind(fd.fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(fd.fd, 8) != 0) {
    why_ = systemReason(errno);
    return false;
  }
  impl_->fd = fd.fd;
  fd.fd = -1;
  impl_->name = name;
  impl_->accepting = std::make_unique<QSocketNotifier>(impl_->fd, QSocketNotifier::Read);
  connect(impl_->accepting.get(), &QSocketNotifier::activated, this, [this] {
    int peer;
    while ((peer = ::accept4(impl_->fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK)) >= 0) {
      auto reading = std::make_unique<QSocketNotifier>(peer, QSocketNotifier::Read);
      connect(reading.get(), &QSocketNotifier::activated, this, [this, peer] {
        char bytes[256];
        ssize_t n;
        while ((n = ::read(peer, bytes, sizeof bytes)) > 0) {
        }
        if (n == 0 || (errno != EAGAIN && errno != EINTR)) impl_->drop(peer);
      });
      impl_->peers.push_back({peer, std::move(reading)});
      if (connected_) connected_();
    }
  });
  return true;
}

QString LocalListener::name() const { return impl_->fd >= 0 ? impl_->name : QString(); }

bool tellListener(const QString& name, const QByteArray& line, int waitMs, QString* why) {
  sockaddr_un address;
  if (!addressFor(name, address, why)) return false;
  Descriptor fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  // Each step waits at most this long: a listener whose queue is full takes the connection
  // once it has accepted others.
  const timeval wait{waitMs / 1000, (waitMs % 1000) * 1000};
  bool told = fd.fd >= 0 && ::setsockopt(fd.fd, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait) == 0 &&
              ::connect(fd.fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  for (qsizetype sent = 0; told && sent < line.size();) {
    // A listener gone meanwhile makes this fail; it raises no signal.
    const ssize_t n = ::send(fd.fd, line.constData() + sent, std::size_t(line.size() - sent), MSG_NOSIGNAL);
    if (n > 0) sent += n;
    else if (n == 0 || errno != EINTR) told = false;
  }
  if (!told && why) *why = systemReason(errno);
  return told;
}

}  // namespace platform
