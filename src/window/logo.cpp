/*
 * Renders an SVG resource over the whole widget and turns key, mouse and context menu events into
 * calls of two callbacks, either of which may be left unset. Keyboard requests pass MenuPosition,
 * while a right click passes the pointer's place. Key presses and button releases not used here go
 * on to QWidget.
 */
#include "window/logo.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QSvgRenderer>

namespace zodizede::window {

Logo::Logo(QWidget* parent)
    : QWidget(parent), renderer_(new QSvgRenderer(QStringLiteral(":/zodizede/logo.svg"), this)) {
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::PointingHandCursor);
}

QSize Logo::sizeHint() const { return renderer_->defaultSize(); }

QPoint Logo::MenuPosition() const { return mapToGlobal(rect().bottomLeft()); }

void Logo::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // Vector drawing straight onto the window's backing store, which has the
  // screen's device pixel ratio: no pixmap in between to blur.
  painter.setRenderHint(QPainter::Antialiasing);
  renderer_->render(&painter, QRectF(rect()));
  if (hasFocus()) {
    QStyleOptionFocusRect option;
    option.initFrom(this);
    option.backgroundColor = palette().color(QPalette::Window);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
  }
}

void Logo::keyPressEvent(QKeyEvent* event) {
  const bool menuKey = event->key() == Qt::Key_Menu ||
                       (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier);
  // Enter on the number pad carries KeypadModifier, which is masked out so that it counts;
  // Ctrl+Return does not.
  const bool activate =
      (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
      (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space);
  // Taken here, so that Qt does not make a second menu request of them.
  if ((menuKey || activate) && !event->isAutoRepeat()) {
    // Auto-repeat is excluded above, so holding the key down asks for the menu once.
    if (menuRequested) menuRequested(MenuPosition());
    event->accept();
    return;
  }
  QWidget::keyPressEvent(event);
}

void Logo::mouseReleaseEvent(QMouseEvent* event) {
  // Dragging off the logo before letting go cancels the click.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
    if (clicked) clicked();
    event->accept();
    return;
  }
  QWidget::mouseReleaseEvent(event);
}

void Logo::contextMenuEvent(QContextMenuEvent* event) {
  // A request from the keyboard has no pointer position to go by, so the menu opens below the
  // logo.
  if (menuRequested)
    menuRequested(event->reason() == QContextMenuEvent::Mouse ? event->globalPos() : MenuPosition());
  event->accept();
}

}  // namespace zodizede::window
