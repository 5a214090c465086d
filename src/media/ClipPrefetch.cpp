#include "media/ClipPrefetch.h"

#include <QDateTime>
#include <QFileInfo>

#include <algorithm>
#include <condition_variable>
#include <list>
#include <mutex>
#include <thread>

#include "media/HeapTrim.h"
#include "media/ThreadName.h"

namespace media {
namespace {

struct Stamp {
  qint64 size = -1;
  QDateTime modified;
  bool operator==(const Stamp&) const = default;
};

Stamp stampOf(const QString& path) {
  const QFileInfo file(path);
  return file.exists() ? Stamp{file.size(), file.lastModified()} : Stamp{};
}

struct Job {
  QString path;
  bool started = false;
  bool done = false;
  bool unwanted = false;  // dropped while a worker decodes it: the worker throws it away
  Stamp stamp;            // of the file as its decoding began
  Decoded result;
};

class Prefetcher {
 public:
  ~Prefetcher() { stop(); }

  // Drops every job and waits for the worker to end: it finishes the file it decodes.
  void stop() {
    {
      const std::lock_guard lock(mutex_);
      dropLocked();
    }
    if (worker_.joinable()) worker_.join();
  }

  void start(const QStringList& paths, int rate) {
    const std::lock_guard lock(mutex_);
    dropLocked();
    rate_ = rate;
    for (const QString& path : paths) {
      jobs_.emplace_back();
      jobs_.back().path = path;
    }
    // One worker: it decodes the board's sounds in less time than the window system takes to
    // come up, and more would only add their memory pools and compete with the UI thread.
    if (!working_ && !paths.isEmpty()) {
      // The last worker has taken its last job: it only trims its memory and ends.
      if (worker_.joinable()) worker_.join();
      working_ = true;
      worker_ = std::thread([this] {
        nameThisThread("tikko-decode");  // so a profile names it
        work();
      });
    }
  }

  std::optional<Decoded> take(const QString& path, int rate) {
    std::unique_lock lock(mutex_);
    if (rate != rate_) {
      dropLocked();
      return std::nullopt;
    }
    const auto job = std::find_if(jobs_.begin(), jobs_.end(),
                                  [&](const Job& j) { return j.path == path && !j.unwanted; });
    if (job == jobs_.end()) return std::nullopt;
    if (!job->started) {
      jobs_.erase(job);
      return std::nullopt;
    }
    changed_.wait(lock, [&] { return job->done; });
    const Job taken = std::move(*job);
    jobs_.erase(job);
    lock.unlock();
    if (stampOf(path) != taken.stamp) return std::nullopt;
    return taken.result;
  }

 private:
  void work() {
    std::unique_lock lock(mutex_);
    for (;;) {
      const auto job = std::find_if(jobs_.begin(), jobs_.end(), [](const Job& j) { return !j.started; });
      if (job == jobs_.end()) {
        working_ = false;
        break;
      }
      job->started = true;
      const QString path = job->path;
      const int rate = rate_;
      lock.unlock();
      // A std::list keeps `job` valid meanwhile: only this worker removes a started job
      // before it is done, and take() waits for it to be done.
      Stamp stamp = stampOf(path);
      Decoded result;
      result.clip = decodeClip(path, rate, &result.error);
      lock.lock();
      if (job->unwanted) {
        jobs_.erase(job);
      } else {
        job->stamp = std::move(stamp);
        job->result = std::move(result);
        job->done = true;
      }
      changed_.notify_all();
    }
    lock.unlock();
    // The worker's memory pool keeps the decoding's scratch buffers otherwise.
    giveBackFreedHeap();
  }

  void dropLocked() {
    rate_ = 0;
    for (auto job = jobs_.begin(); job != jobs_.end();) {
      if (job->started && !job->done) {
        job->unwanted = true;
        ++job;
      } else {
        job = jobs_.erase(job);
      }
    }
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  std::list<Job> jobs_;
  int rate_ = 0;
  bool working_ = false;  // the worker takes jobs; once false it only ends
  std::thread worker_;    // joined by the next start() or by stop()
};

Prefetcher& prefetcher() {
  static Prefetcher instance;
  return instance;
}

}  // namespace

void prefetchClips(const QStringList& paths, int rate) { prefetcher().start(paths, rate); }

std::optional<Decoded> takePrefetched(const QString& path, int rate) {
  return prefetcher().take(path, rate);
}

void stopPrefetching() { prefetcher().stop(); }

}  // namespace media
