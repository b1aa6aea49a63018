#pragma once
// Keeps the machine from suspending or idling out while a check runs: a
// logind inhibitor lock ("sleep:idle", mode "block"), which logind holds for
// as long as the file descriptor it hands out stays open. The desktop shows
// the reason given, so the user knows what keeps the machine up.
//
// Without a system bus or without logind there is no lock, and nothing is
// said about it: the check runs the same.

#include <QDBusUnixFileDescriptor>
#include <QObject>
#include <QString>

class QDBusPendingCallWatcher;

namespace zodizede::desktop {

class SleepInhibitor : public QObject {
  Q_OBJECT
 public:
  // who: the program's name as logind lists it.
  explicit SleepInhibitor(QString who, QObject* parent = nullptr);
  ~SleepInhibitor() override;  // releases a lock still held

  // Asks logind for the lock, without waiting for its answer: the answer
  // comes through the event loop (or WaitForAnswer). A lock asked for or
  // held already is kept.
  void Acquire(const QString& why);
  // Closes the lock, or drops the answer still to come. Any number of calls.
  void Release();
  // Blocks until logind has answered the request in flight, if any; for a
  // program whose thread runs no event loop.
  void WaitForAnswer();

  bool Held() const { return lock_.isValid(); }

 private:
  void Answered(QDBusPendingCallWatcher* watcher);

  QString who_;
  QDBusPendingCallWatcher* pending_ = nullptr;
  QDBusUnixFileDescriptor lock_;
};

// The reason the programs give while a check runs, in the user's language.
QString CheckReason();

}  // namespace zodizede::desktop
