#pragma once
// Check progress on the task bar or dock, for desktops that show it (KDE
// Plasma, Dash to Dock and others that listen for the
// com.canonical.Unity.LauncherEntry Update signal on the session bus).
// Without a session bus every call does nothing, quietly: the window works
// the same everywhere.

#include <QString>

namespace zodizede::window {

class TaskbarProgress {
 public:
  // desktopId: the desktop entry's name without ".desktop", as given to
  // QGuiApplication::setDesktopFileName; it ties the progress to our icon.
  // Empty (a program that set none): nothing is ever sent.
  explicit TaskbarProgress(const QString& desktopId);
  // Hides progress still shown, so that a window closed mid-check does not
  // leave a stale bar behind.
  ~TaskbarProgress();
  TaskbarProgress(const TaskbarProgress&) = delete;
  TaskbarProgress& operator=(const TaskbarProgress&) = delete;

  // Shows the bar at percent (kept within 0-100). A signal goes out only
  // when the value or the visibility changes, so this may be called at every
  // display step.
  void Show(int percent);
  // Hides the bar; nothing is sent when it is hidden already.
  void Hide();

  // The signal's object path (any valid path will do for the listeners).
  static constexpr const char* kObjectPath = "/zodizede/LauncherEntry";

 private:
  void Send(bool visible);

  QString appUri_;
  bool visible_ = false;
  int percent_ = -1;
};

}  // namespace zodizede::window
