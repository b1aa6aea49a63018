#pragma once
// The application title: "Zodizede" at rest, "42% Zodizede" during a check.
// Linux task bars show the main window's title, so that is where it goes;
// every change of the title passes through here.

#include <QString>

class QWidget;

namespace zodizede::window {

class ApplicationTitle {
 public:
  // The window that carries the title; nullptr until it exists.
  static void SetMainWindow(QWidget* window);
  static void Set(const QString& title);
};

}  // namespace zodizede::window
