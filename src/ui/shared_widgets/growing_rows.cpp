#include "ui/shared_widgets/growing_rows.h"

#include <QEvent>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

#include "ui/runtime/screen_util.h"

GrowingRows::GrowingRows(QScrollArea* area, int rows, std::function<void(int)> makeRow)
    : QObject(area->widget()), _area(area), _rows(rows), _makeRow(std::move(makeRow)) {
  area->viewport()->installEventFilter(this);
  _viewport = area->viewport();
  QScrollBar* bar = area->verticalScrollBar();
  connect(bar, &QScrollBar::valueChanged, this, [this] { _follow(); });
  connect(bar, &QScrollBar::rangeChanged, this, [this] { _follow(); });
  _follow();
}

void GrowingRows::reach(int bottom) {
  if (_making || !_area) return;
  QWidget* content = _area->widget();
  if (!content || !content->layout()) return;
  _making = true;
  while (_made < _rows && content->layout()->sizeHint().height() < bottom) _makeRow(_made++);
  _making = false;
}

void GrowingRows::_follow() {
  if (!_area || _made >= _rows) return;
  // Before its first layout the viewport's height is not yet its own: the screen's is used.
  const int seen = _area->isVisible() && _area->viewport()->height() > 1 ? _area->viewport()->height()
                                                                          : int(ScreenUtil::screenSize().height());
  reach(_area->verticalScrollBar()->value() + seen + seen / 2);
}

bool GrowingRows::eventFilter(QObject* watched, QEvent* event) {
  // The type and the object first: while the area is being taken down its viewport still sends
  // events here, and the area is then no scroll area any more.
  if (event->type() == QEvent::Resize && watched == _viewport) _follow();
  return QObject::eventFilter(watched, event);
}
