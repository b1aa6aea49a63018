/*
 * Builds a table of three rows and two columns with real header items, and translates coordinates
 * of the whole grid into those items. The constructor creates all items up front; Cell and SetCell
 * both find theirs through Item and then only read or change its text.
 */
#include "window/resultgrid.h"

#include <QHeaderView>

namespace zodizede::window {

namespace {
constexpr int kHeadingWidth = 96;
// Indexed by column in the constructor, so it needs an entry for each of the table's columns.
constexpr int kColumnWidths[] = {130, 96};
constexpr int kRowHeight = 20;
}  // namespace

ResultGrid::ResultGrid(QWidget* parent) : QTableWidget(3, 2, parent) {
  setObjectName(QStringLiteral("Grid"));
  setFocusPolicy(Qt::ClickFocus);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::ContiguousSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setWordWrap(false);
  setShowGrid(true);
  setCornerButtonEnabled(false);

  for (QHeaderView* header : {horizontalHeader(), verticalHeader()}) {
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setSectionsClickable(false);
    header->setHighlightSections(false);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // A style's own minimum may be larger than kRowHeight and would then stretch the rows.
    header->setMinimumSectionSize(1);
  }
  horizontalHeader()->setFixedHeight(kRowHeight);
  verticalHeader()->setFixedWidth(kHeadingWidth);
  verticalHeader()->setDefaultSectionSize(kRowHeight);
  for (int column = 0; column < columnCount(); ++column) {
    setColumnWidth(column, kColumnWidths[column]);
    setHorizontalHeaderItem(column, new QTableWidgetItem);
  }
  for (int row = 0; row < rowCount(); ++row) {
    setRowHeight(row, kRowHeight);
    setVerticalHeaderItem(row, new QTableWidgetItem);
    for (int column = 0; column < columnCount(); ++column) {
      auto* item = new QTableWidgetItem;
      item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
      setItem(row, column, item);
    }
  }
  // The columns share what the window gives beyond the design's widths; the
  // height stays the headings' row and three rows.
  horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  // Raised again from 1 now that the columns stretch: neither gets narrower than 96.
  horizontalHeader()->setMinimumSectionSize(kColumnWidths[1]);
  setMinimumWidth(kHeadingWidth + kColumnWidths[0] + kColumnWidths[1] + 2 * frameWidth());
  // Three rows and the heading row make 20 * 4 = 80 pixels, plus the frame above and below.
  setFixedHeight(kRowHeight * (rowCount() + 1) + 2 * frameWidth());
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // Nothing is selected until someone selects something to copy.
  setCurrentItem(nullptr);
}

// Takes one off each coordinate to skip the headings: column 2, row 3 is item(2, 1), the last
// cell, and column 0, row 1 is the first row's heading. Outside the grid Qt finds no item, so Cell
// gives an empty text and SetCell does nothing.
QTableWidgetItem* ResultGrid::Item(int column, int row) const {
  if (column == 0 && row == 0) return nullptr;  // the empty corner
  if (row == 0) return horizontalHeaderItem(column - 1);
  if (column == 0) return verticalHeaderItem(row - 1);
  return item(row - 1, column - 1);
}

QString ResultGrid::Cell(int column, int row) const {
  const QTableWidgetItem* cell = Item(column, row);
  return cell ? cell->text() : QString();
}

void ResultGrid::SetCell(int column, int row, const QString& text) {
  QTableWidgetItem* cell = Item(column, row);
  if (cell && cell->text() != text) cell->setText(text);
}

}  // namespace zodizede::window
