#pragma once
// The picture of a surface scan: a grid of cells over the whole device, each
// an equal share of it in the colour and pattern of the worst it holds
// (unreadable, slow, untried, good), a legend that names both, and the read
// speed over the position below. Drawn with QPainter from values the view
// hands it; it reads nothing itself.

#include <QWidget>

#include <cstdint>
#include <functional>
#include <vector>

#include "surface/map.h"

namespace zodizede::window {

class SurfacePicture : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kColumns = 40;
  static constexpr int kRows = 16;
  static constexpr int kCells = kColumns * kRows;

  explicit SurfacePicture(QWidget* parent = nullptr);

  // The map as it is now (ascending, covering the device) and the read
  // speed in bytes per second of each cell, 0 where nothing was timed.
  void Show(const std::vector<surface::Range>& ranges, std::int64_t size, std::vector<double> speeds);

  surface::Status CellStatus(int cell) const { return cells_.at(static_cast<std::size_t>(cell)); }
  // The device bytes [CellBegin, CellEnd) a cell stands for, and the cell
  // that holds byte `at`, on a device of `size` bytes (any thread).
  static std::int64_t CellBegin(int cell, std::int64_t size);
  static int CellOf(std::int64_t at, std::int64_t size);
  std::int64_t CellBegin(int cell) const { return CellBegin(cell, size_); }
  std::int64_t CellEnd(int cell) const { return CellBegin(cell + 1, size_); }
  int CellOf(std::int64_t at) const { return CellOf(at, size_); }
  // Where a cell is drawn; the cell under a point, -1 where there is none.
  QRect CellRect(int cell) const;
  int CellAt(const QPoint& point) const;

  // The text shown when the pointer rests on a cell.
  std::function<QString(int cell)> tip;

  static QColor Colour(surface::Status status);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool event(QEvent* event) override;

 private:
  struct Geometry {
    int cell = 0;  // a cell's side
    QRect grid, legend, curve;
  };
  Geometry Measure() const;
  void PaintCell(QPainter& painter, const QRect& rect, surface::Status status) const;

  std::int64_t size_ = 0;
  std::vector<surface::Status> cells_;
  std::vector<double> speeds_;
};

}  // namespace zodizede::window
