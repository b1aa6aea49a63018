#pragma once
// The logo above the grid: drawn from its SVG at the screen's pixel density,
// so that it is sharp at any scale, and the way to the window's only menu.
// A left click opens the home page. From the keyboard it is a tab stop that
// opens the menu with Return, Space, Shift+F10 or the Menu key, as the right
// mouse button does.

#include <QWidget>

#include <functional>

class QSvgRenderer;

namespace zodizede::window {

class Logo : public QWidget {
  Q_OBJECT
 public:
  explicit Logo(QWidget* parent = nullptr);

  // What a click does, and what opening the menu does (at a global position).
  std::function<void()> clicked;
  std::function<void(const QPoint&)> menuRequested;

  // The menu's place when it is opened from the keyboard: below the logo.
  QPoint MenuPosition() const;
  // The picture's own size, in device-independent pixels.
  QSize sizeHint() const override;
  QSvgRenderer* Renderer() const { return renderer_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  QSvgRenderer* renderer_;
};

}  // namespace zodizede::window
