#pragma once

#include <QWidget>

namespace landscape {

// The view of a split by seat: a read-only preview with one card per guest seat ("Guest " and
// its position among the seats by number), each holding the lines of the shared seat (the
// lowest seat number) with their share of the guest seats, then the seat's own lines, and the
// seat's subtotal. The store server forms the seat checks itself; nothing here is sent.
class SplitSeatView : public QWidget {
  Q_OBJECT
 public:
  explicit SplitSeatView(QWidget* parent = nullptr);

 private:
  void _build();
};

}  // namespace landscape
