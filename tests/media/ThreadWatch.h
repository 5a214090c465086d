#pragma once
// How often the threads of this process whose name starts with `prefix` were switched in
// and out so far (voluntary and not), from /proc; -1 when there is no such thread. A thread
// that sleeps on a lock or a condition is never switched, however loaded the machine.

#include <QDir>
#include <QFile>

inline long threadSwitches(const QByteArray& prefix) {
  long sum = -1;
  const QDir tasks(QStringLiteral("/proc/self/task"));
  for (const QString& tid : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    QFile comm(tasks.filePath(tid + QStringLiteral("/comm")));
    if (!comm.open(QIODevice::ReadOnly) || !comm.readAll().startsWith(prefix)) continue;
    QFile status(tasks.filePath(tid + QStringLiteral("/status")));
    if (!status.open(QIODevice::ReadOnly)) continue;
    sum = std::max(sum, 0L);
    for (const QByteArray& line : status.readAll().split('\n')) {
      if (line.startsWith("voluntary_ctxt_switches") || line.startsWith("nonvoluntary_ctxt_switches")) {
        sum += line.mid(line.indexOf(':') + 1).trimmed().toLong();
      }
    }
  }
  return sum;
}
