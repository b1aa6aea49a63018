/*
 * Turns a list of byte ranges and a speed per cell into a grid, a legend and a curve. Show reduces
 * the ranges to one status per cell and keeps the speeds; paintEvent draws from these two vectors
 * alone. Measure computes the layout afresh from the widget's size, and painting, CellRect and
 * CellAt all use it, so that a tooltip matches the cell drawn under the pointer.
 */
#include "window/surfacepicture.h"

#include <QHelpEvent>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include <algorithm>

#include "scan/progress.h"

namespace zodizede::window {

namespace {

using surface::Status;

// A device of petabytes times the number of cells overflows 64 bits.
__extension__ using Wide = __int128;

constexpr int kMargin = 8;
constexpr int kGap = 10;
// Also keeps a cell's side above zero, by which CellAt divides.
constexpr int kLeastCell = 6;
constexpr int kCurveHeight = 90;

// The worse of two, as a cell shows it: a single bad sector is not hidden
// by the good ones around it, and a cell not read whole is not yet good.
int Rank(Status status) {
  switch (status) {
    case Status::Good: return 0;
    case Status::Untried: return 1;
    case Status::Slow: return 2;
    case Status::Unreadable: return 3;
  }
  // A value outside the enumeration ranks as untried.
  return 1;
}

// Not colour alone: slow is hatched, unreadable crossed.
Qt::BrushStyle Pattern(Status status) {
  switch (status) {
    case Status::Slow: return Qt::BDiagPattern;
    case Status::Unreadable: return Qt::DiagCrossPattern;
    case Status::Good:
    case Status::Untried: break;
  }
  return Qt::NoBrush;
}

QString Name(Status status) {
  switch (status) {
    case Status::Good: return SurfacePicture::tr("Good");
    case Status::Slow: return SurfacePicture::tr("Slow");
    case Status::Unreadable: return SurfacePicture::tr("Unreadable");
    case Status::Untried: break;
  }
  return SurfacePicture::tr("Untried");
}

}  // namespace

SurfacePicture::SurfacePicture(QWidget* parent)
    : QWidget(parent), cells_(kCells, Status::Untried), speeds_(kCells, 0.0) {
  setObjectName(QStringLiteral("SurfacePicture"));
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

QColor SurfacePicture::Colour(Status status) {
  switch (status) {
    case Status::Good: return QColor(0x3c, 0xa5, 0x45);
    case Status::Slow: return QColor(0xf0, 0xc0, 0x1a);
    case Status::Unreadable: return QColor(0xd2, 0x2a, 0x2a);
    case Status::Untried: break;
  }
  return QColor(0xb4, 0xb4, 0xb4);
}

// Rounds down: on 1000 bytes, cell 1 begins at 1000 / 640 = 1 and cell 2 at 2000 / 640 = 3. Cell
// kCells, one past the last, gives the size itself, which CellEnd relies on. On fewer than 640
// bytes some cells are empty.
std::int64_t SurfacePicture::CellBegin(int cell, std::int64_t size) {
  return static_cast<std::int64_t>(static_cast<Wide>(size) * cell / kCells);
}

// On 64000 bytes a cell holds 100, so byte 250 gives 250 * 640 / 64000 = 2. The clamp puts a
// position at or past the end into the last cell, and a negative one into the first.
int SurfacePicture::CellOf(std::int64_t at, std::int64_t size) {
  if (size <= 0) return 0;
  return static_cast<int>(std::clamp<Wide>(static_cast<Wide>(at) * kCells / size, 0, kCells - 1));
}

// Cells start as good, the lowest rank, and each range can only make them worse, so the order of
// the ranges does not matter. Without a size all start untried.
void SurfacePicture::Show(const std::vector<surface::Range>& ranges, std::int64_t size,
                          std::vector<double> speeds) {
  size_ = size;
  std::fill(cells_.begin(), cells_.end(), Status::Good);
  if (size_ <= 0) std::fill(cells_.begin(), cells_.end(), Status::Untried);
  for (const surface::Range& range : ranges) {
    if (range.length <= 0) continue;
    // The last byte, not the end: with cells of 100 bytes, a range of 100 bytes from 100 ends at
    // 199 and stays within cell 1, where 200 would mark cell 2 too.
    const int last = CellOf(range.begin + range.length - 1);
    for (int cell = CellOf(range.begin); cell <= last; ++cell) {
      Status& shown = cells_[static_cast<std::size_t>(cell)];
      if (Rank(range.status) > Rank(shown)) shown = range.status;
    }
  }
  // paintEvent indexes this by cell and takes its maximum, so it must hold exactly kCells values.
  speeds.resize(kCells, 0.0);
  speeds_ = std::move(speeds);
  update();
}

// The side is the smaller of what width and height allow, but at least kLeastCell. At the size of
// sizeHint both divisions give 12. The grid is centred in a wider widget, and legend and curve
// take its left edge and width.
SurfacePicture::Geometry SurfacePicture::Measure() const {
  Geometry g;
  // As wide as the widget allows and as high as the curve below leaves room for.
  const int line = fontMetrics().height();
  const int high = (height() - 3 * kGap - line - 4 - kCurveHeight - 2 * kMargin) / kRows;
  g.cell = std::max(kLeastCell, std::min((width() - 2 * kMargin) / kColumns, high));
  const int left = std::max(kMargin, (width() - g.cell * kColumns) / 2);
  g.grid = QRect(left, kMargin, g.cell * kColumns, g.cell * kRows);
  // QRect::bottom() is the last row inside the rectangle, hence the 1 added.
  g.legend = QRect(left, g.grid.bottom() + 1 + kGap, g.grid.width(), line + 4);
  g.curve = QRect(left, g.legend.bottom() + 1 + kGap, g.grid.width(), kCurveHeight);
  return g;
}

// The same sum that Measure takes apart, with cells of 12 pixels; a change to the layout has to be
// made in both, and in minimumSizeHint.
QSize SurfacePicture::sizeHint() const {
  const int line = fontMetrics().height();
  return {kColumns * 12 + 2 * kMargin, kRows * 12 + 3 * kGap + line + 4 + kCurveHeight + 2 * kMargin};
}

QSize SurfacePicture::minimumSizeHint() const {
  const int line = fontMetrics().height();
  return {kColumns * kLeastCell + 2 * kMargin,
          kRows * kLeastCell + 3 * kGap + line + 4 + kCurveHeight + 2 * kMargin};
}

// Cells run row by row: cell 85 is in column 85 % 40 = 5 and row 85 / 40 = 2. CellAt reverses
// this.
QRect SurfacePicture::CellRect(int cell) const {
  const Geometry g = Measure();
  return {g.grid.left() + cell % kColumns * g.cell, g.grid.top() + cell / kColumns * g.cell, g.cell, g.cell};
}

int SurfacePicture::CellAt(const QPoint& point) const {
  const Geometry g = Measure();
  if (!g.grid.contains(point)) return -1;
  return (point.y() - g.grid.top()) / g.cell * kColumns + (point.x() - g.grid.left()) / g.cell;
}

void SurfacePicture::PaintCell(QPainter& painter, const QRect& rect, Status status) const {
  // A line of the background between cells, so that each can be told apart.
  const QRect inner = rect.adjusted(0, 0, -1, -1);
  painter.fillRect(inner, Colour(status));
  if (const Qt::BrushStyle pattern = Pattern(status); pattern != Qt::NoBrush)
    painter.fillRect(inner, QBrush(Colour(status).darker(170), pattern));
}

void SurfacePicture::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // With WA_OpaquePaintEvent Qt does not clear the widget first, so the gaps and margins have to
  // be filled here.
  painter.fillRect(rect(), palette().base());
  const Geometry g = Measure();
  for (int cell = 0; cell < kCells; ++cell)
    PaintCell(painter, CellRect(cell), cells_[static_cast<std::size_t>(cell)]);

  // The legend: a swatch as the cells are drawn, and its name.
  painter.setPen(palette().color(QPalette::Text));
  int x = g.legend.left();
  const int swatch = std::min(g.legend.height(), 14);
  for (const Status status : {Status::Good, Status::Slow, Status::Unreadable, Status::Untried}) {
    // One pixel more each way, which PaintCell leaves out again as the line between cells.
    const QRect box(x, g.legend.top() + (g.legend.height() - swatch) / 2, swatch + 1, swatch + 1);
    PaintCell(painter, box, status);
    const QString name = Name(status);
    const int textLeft = box.right() + 5;
    painter.drawText(
        QRect(textLeft, g.legend.top(), fontMetrics().horizontalAdvance(name) + 2, g.legend.height()),
        Qt::AlignLeft | Qt::AlignVCenter, name);
    x = textLeft + fontMetrics().horizontalAdvance(name) + 18;
  }

  // The read speed over the position, scaled to the fastest cell.
  const double fastest = *std::max_element(speeds_.begin(), speeds_.end());
  const QLocale locale;
  const QString top = tr("%1 MB/s").arg(locale.toString(fastest / kMegabyte, 'f', 1));
  const int label = fontMetrics().height();
  const QRect plot = g.curve.adjusted(0, label + 2, 0, 0);
  painter.drawText(QRect(g.curve.left(), g.curve.top(), g.curve.width(), label),
                   Qt::AlignLeft | Qt::AlignVCenter, tr("Read speed over the device"));
  painter.drawText(QRect(g.curve.left(), g.curve.top(), g.curve.width(), label),
                   Qt::AlignRight | Qt::AlignVCenter, top);
  painter.setPen(palette().color(QPalette::Mid));
  painter.drawRect(plot.adjusted(0, 0, -1, -1));
  // Nothing timed yet: the frame and captions stand, and the division by the fastest speed below
  // is avoided.
  if (fastest <= 0) return;
  QPainterPath curve;
  const double step = static_cast<double>(plot.width()) / kCells;
  bool drawing = false;
  for (int cell = 0; cell < kCells; ++cell) {
    const double speed = speeds_[static_cast<std::size_t>(cell)];
    if (speed <= 0) {  // not timed yet: the curve stops there
      drawing = false;
      continue;
    }
    // The middle of the cell across, its share of the fastest speed upwards. In a plot 72 pixels
    // high the fastest cell lies 68 above the bottom and one of half its speed 34; the 4 pixels
    // left keep the line off the top of the frame.
    const QPointF point(plot.left() + (cell + 0.5) * step,
                        plot.bottom() - speed / fastest * (plot.height() - 4));
    if (drawing)
      curve.lineTo(point);
    else
      curve.moveTo(point);
    drawing = true;
  }
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
  painter.drawPath(curve);
}

// Asks tip for the text of the cell under the pointer. The cell's rectangle goes along, so that Qt
// hides the text once the pointer leaves that cell. With no cell there or no tip set, a text still
// showing is hidden.
bool SurfacePicture::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    const int cell = CellAt(help->pos());
    if (cell >= 0 && tip)
      QToolTip::showText(help->globalPos(), tip(cell), this, CellRect(cell));
    else
      QToolTip::hideText();
    return true;
  }
  return QWidget::event(event);
}

}  // namespace zodizede::window
