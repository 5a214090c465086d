#include "platform/BackBuffer.h"

#include <QBackingStore>
#include <QGuiApplication>
#include <QImage>
#include <QWidget>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

namespace {

// Started on the UI thread and joined there; a way out that skipped the end still waits.
struct Preparations {
  std::mutex lock;
  std::vector<std::thread> threads;
  ~Preparations() { join(); }
  void join() {
    std::vector<std::thread> running;
    {
      const std::lock_guard<std::mutex> held(lock);
      running.swap(threads);
    }
    for (std::thread& t : running) t.join();
  }
} preparations;

}  // namespace

void prepareBackBuffer(QWidget& window) {
  window.winId();
  // Only X11's back buffer is an image made with the window's size, in memory shared with
  // the server; Wayland's are made as frames begin, and asking for one before is not safe.
  QBackingStore* store = window.backingStore();
  if (!store || QGuiApplication::platformName() != QLatin1String("xcb")) return;
  // The size the first frame will be drawn at: the buffer is made once, here.
  if (store->size() != window.size()) store->resize(window.size());
  const QImage* image = dynamic_cast<QImage*>(store->paintDevice());
  if (!image || image->isNull()) return;
  const auto page = std::uintptr_t(::sysconf(_SC_PAGESIZE));
  const auto first = std::uintptr_t(image->constBits()) & ~(page - 1);
  const auto end = std::uintptr_t(image->constBits()) + std::uintptr_t(image->sizeInBytes());
  // Provides the pages, writable, without touching what they hold; should the buffer go
  // meanwhile, the call fails, harmlessly. Kernels before 5.14 refuse the request.
  const std::lock_guard<std::mutex> held(preparations.lock);
  preparations.threads.emplace_back([first, end] {
    ::madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE);
  });
}

void endBackBufferPreparation() { preparations.join(); }

}  // namespace platform
