#pragma once
// A named channel on this computer between copies of the program: one copy listens, a later
// one connects and says one line. A Unix domain socket where there are such (the name is the
// socket's path), a named pipe on Windows.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

namespace platform {

class LocalListener : public QObject {
 public:
  explicit LocalListener(QObject* parent = nullptr);
  ~LocalListener() override;

  // Listens at `name`, in place of a listener a crashed copy left there (nothing else there
  // is removed). False when it cannot: why() then gives the system's reason.
  bool listen(const QString& name);
  // The name listened at; empty when not listening.
  QString name() const;
  QString why() const { return why_; }
  // Runs on the UI thread each time another copy connects.
  void onConnection(std::function<void()> connected) { connected_ = std::move(connected); }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::function<void()> connected_;
  QString why_;
};

// Connects to the listener at `name` and sends `line`, waiting at most `waitMs` for each
// step. False when nobody took it; `why` then says what went wrong, in the system's words.
bool tellListener(const QString& name, const QByteArray& line, int waitMs, QString* why);

}  // namespace platform
