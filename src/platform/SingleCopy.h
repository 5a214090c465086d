#pragma once
// One copy of the program for each program directory: a second copy would share the keyboard
// with the first, hidden one, and both would write the same recording. The first copy holds
// a lock on the program directory itself (DirectoryLock), which every path to the directory,
// every runtime directory and every user meet, and listens on a local socket in the user's
// runtime directory, named after the directory's identity. A later copy finds the lock taken,
// asks the first one to come to the front, and ends. Where the system cannot lock the
// directory, a copy looks for a first one on the socket alone and runs without the guard when
// none answers.

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

namespace platform {

class DirectoryLock;
class LocalListener;

class SingleCopy : public QObject {
 public:
  enum class Standing {
    First,      // holds the program directory: whatever an earlier copy left there is stale
    Unguarded,  // runs without the guard: the directory cannot be locked, and no copy answered
    Later,      // another copy holds the directory: this one ends
  };

  // Call once the application object exists. The socket goes into `runtimeDirectory`; the
  // user's runtime directory when it is empty.
  explicit SingleCopy(const QString& programDirectory, const QString& runtimeDirectory = {});
  ~SingleCopy() override;

  Standing standing() const { return standing_; }
  bool mayRun() const { return standing_ != Standing::Later; }
  // A later copy: true when the first one was reached and asked to come to the front.
  bool askedFirstToFront() const { return askedFirstToFront_; }
  // What went wrong, in a few words, when something did: why this copy runs unguarded, why
  // it cannot be reached by later copies, why a later copy could not reach the first. Also
  // logged (category tikko.singlecopy) where this copy runs.
  QString problem() const { return problem_; }
  // Where this copy listens for later ones; empty when it does not.
  QString socketPath() const;

  // In a copy that runs: `bringToFront` runs each time a later copy starts.
  void onLaterCopy(std::function<void()> bringToFront) { bringToFront_ = std::move(bringToFront); }

 private:
  bool askFirstToFront(const QString& socket);
  void listen(const QString& socket);
  void addProblem(const QString& what);

  std::unique_ptr<DirectoryLock> lock_;
  LocalListener* listener_ = nullptr;  // owned by this object
  std::function<void()> bringToFront_;
  Standing standing_ = Standing::First;
  bool askedFirstToFront_ = false;
  QString problem_;
};

}  // namespace platform
