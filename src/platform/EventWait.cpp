#include "platform/EventWait.h"

#include "platform/Clock.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

namespace platform {

namespace {
constexpr int pollMs = 10;
}

bool waitHandlingEvents(const std::function<bool()>& done, int ms) {
  if (done()) return true;
  QEventLoop loop;
  QTimer poll;
  poll.setInterval(pollMs);
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    if (done()) loop.quit();
  });
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  poll.start();
  loop.exec();
  return done();
}

void waitHandlingEventsFor(std::int64_t ms) {
  // Wakes the event loop so that the wait ends on time when nothing else happens, without
  // spinning a core meanwhile.
  QTimer wake;
  wake.start(pollMs);
  const std::int64_t start = steadyMs();
  while (steadyMs() < start + ms)
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

}  // namespace platform
