#include "platform/EventWait.h"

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

}  // namespace platform
