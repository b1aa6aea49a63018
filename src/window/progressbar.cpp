/*
 * Holds a position from 0 to 100, asks Qt for a paint when it changes, and lets the widget's style
 * draw the bar.
 */
#include "window/progressbar.h"

#include <QAccessible>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionProgressBar>

#include <algorithm>

namespace zodizede::window {

ProgressBar::ProgressBar(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void ProgressBar::setValue(int value) {
  value = std::clamp(value, minimum(), maximum());
  // Compared after the clamp: 150 and then 200 both become 100, so the second call causes neither
  // a paint nor an event.
  if (value == value_) return;
  value_ = value;
  update();
  // Only when an assistive tool listens: a step costs nothing otherwise.
  if (QAccessible::isActive()) {
    QAccessibleValueChangeEvent event(this, value_);
    QAccessible::updateAccessibility(&event);
  }
}

void ProgressBar::paintEvent(QPaintEvent*) {
  QStyleOptionProgressBar option;
  option.initFrom(this);
  option.minimum = minimum();
  option.maximum = maximum();
  option.progress = value_;
  option.textVisible = false;
  // initFrom does not set the direction.
  option.state |= QStyle::State_Horizontal;
  QPainter painter(this);
  style()->drawControl(QStyle::CE_ProgressBar, &option, &painter, this);
}

}  // namespace zodizede::window
