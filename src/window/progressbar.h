#pragma once
// A progress bar that only schedules its paint. QProgressBar::setValue
// repaints at once, which at one display step per 64 KiB block would make
// the window the slowest part of a check; here Qt merges the paints.
// Screen readers see it as a progress bar with its value (accessibility.h).

#include <QWidget>

namespace zodizede::window {

class ProgressBar : public QWidget {
  Q_OBJECT
 public:
  explicit ProgressBar(QWidget* parent = nullptr);

  int minimum() const { return 0; }
  int maximum() const { return 100; }
  int value() const { return value_; }
  // Kept within 0-100, as the bar's position.
  void setValue(int value);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int value_ = 0;
};

}  // namespace zodizede::window
