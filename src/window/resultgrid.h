#pragma once
// The grid of counts: a heading row (File, Drive) and a heading column
// (Name, Read, Errors) around six cells that the check fills. The headings
// are the table's real headers, so that screen readers announce each cell
// with its row and column. It is shown, not typed into: no tab stop.
//
// Cells are addressed as the window always has: column and row of the whole
// grid, headings included (column 0 and row 0 are the headings).

#include <QTableWidget>

namespace zodizede::window {

class ResultGrid : public QTableWidget {
  Q_OBJECT
 public:
  explicit ResultGrid(QWidget* parent = nullptr);

  QString Cell(int column, int row) const;
  // Changes the cell only when its text differs (most display steps change
  // one cell at most).
  void SetCell(int column, int row, const QString& text);

 private:
  QTableWidgetItem* Item(int column, int row) const;
};

}  // namespace zodizede::window
