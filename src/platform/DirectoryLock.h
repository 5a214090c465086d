#pragma once
// A lock on a directory itself, held by one process at a time: the same directory is the
// same lock whatever path leads to it (a link, a bind mount), and the lock ends with the
// process however it ends, a crash included, so it is never left behind.

#include <QByteArray>
#include <QString>

namespace platform {

class DirectoryLock {
 public:
  enum class State {
    Held,           // this process holds the directory
    HeldByAnother,  // another process holds it
    Unavailable,    // the system cannot lock it (why: reason())
  };

  // Tries once, without waiting.
  explicit DirectoryLock(const QString& directory);
  ~DirectoryLock();
  DirectoryLock(const DirectoryLock&) = delete;
  DirectoryLock& operator=(const DirectoryLock&) = delete;

  State state() const { return state_; }
  // Why the lock is unavailable ("" otherwise).
  QString reason() const { return reason_; }
  // The directory's identity and the user's, as bytes: the same for every path that leads to
  // the directory, for this user; empty when the directory cannot be looked at.
  QByteArray identity() const { return identity_; }

 private:
  State state_ = State::Unavailable;
  QString reason_;
  QByteArray identity_;
  long long handle_ = -1;  // the system's handle of the open directory, -1 when none
};

}  // namespace platform
