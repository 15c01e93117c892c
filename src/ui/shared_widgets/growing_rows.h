#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QScrollArea;

// The rows of a long list of cards in a scroll area, made as they come into sight: the rows that
// fill the screen (and half a screen more) when the list opens, the next ones as the guest
// scrolls near the end of what is made. A row costs nothing until it can be seen, so a category
// of 2,000 items opens as fast as one of 20; the scroll range grows with the rows made.
class GrowingRows : public QObject {
  Q_OBJECT
 public:
  // `makeRow(i)` adds row `i` (of `rows`) to the layout of the area's content widget, which is
  // set before; the rows go with that widget (another content set in its place makes its own).
  GrowingRows(QScrollArea* area, int rows, std::function<void(int)> makeRow);
  int made() const { return _made; }
  int rows() const { return _rows; }
  // Makes rows until the content is at least `bottom` pixels high or all rows are made.
  void reach(int bottom);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Makes the rows down to a screen and a half below the top of what shows.
  void _follow();

  QPointer<QScrollArea> _area;
  const QObject* _viewport = nullptr;  // compared only, never used: the filter's own object
  int _rows;
  int _made = 0;
  std::function<void(int)> _makeRow;
  bool _making = false;
};
