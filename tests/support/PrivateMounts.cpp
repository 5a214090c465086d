/*
 * Moves the process into its own mount namespace, inside a new user namespace if it may not do so
 * directly.
 */
#include "support/PrivateMounts.h"

#include <QByteArray>
#include <QFile>

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {

bool writeText(const char* path, const QByteArray& text) {
  QFile f(QString::fromLatin1(path));
  return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
}

}  // namespace

bool enterPrivateMounts() {
  // Read before unshare: in a new user namespace without maps both ids would read as the overflow
  // id.
  const uid_t uid = geteuid();
  const gid_t gid = getegid();
  if (unshare(CLONE_NEWNS) != 0) {
    if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
    // An unprivileged process may write gid_map only after setgroups is denied.
    if (!writeText("/proc/self/setgroups", "deny") ||
        !writeText("/proc/self/uid_map", QByteArray("0 ") + QByteArray::number(uid) + " 1") ||
        !writeText("/proc/self/gid_map", QByteArray("0 ") + QByteArray::number(gid) + " 1"))
      return false;
  }
  return mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;  // nothing leaks out
}
