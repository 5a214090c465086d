#pragma once
// One copy of the program for each user and program directory: a second copy would share
// the keyboard with the first, hidden one, and both would write the same recording. The
// first copy holds a lock file in the user's runtime directory and listens on a local
// socket beside it; a later copy finds the lock taken, asks the first one to come to the
// front, and ends.

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QLocalServer;
class QLockFile;

namespace platform {

class SingleCopy : public QObject {
 public:
  // Call once the application object exists.
  explicit SingleCopy(const QString& programDirectory);
  ~SingleCopy() override;

  // False when another copy runs for this user and directory; it has been asked to come to
  // the front.
  bool isFirst() const { return first_; }

  // In the first copy: `bringToFront` runs each time a later copy starts.
  void onLaterCopy(std::function<void()> bringToFront) { bringToFront_ = std::move(bringToFront); }

 private:
  std::unique_ptr<QLockFile> lock_;
  QLocalServer* server_ = nullptr;  // owned by this object
  std::function<void()> bringToFront_;
  bool first_ = true;
};

}  // namespace platform
