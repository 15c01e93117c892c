#pragma once

#include <QList>
#include <QPointer>

#include <optional>

#include "ui/front_ends/handheld/pages/split_check_page/split_mode_content.h"
#include "utils/async/clock.h"

class QLabel;
class QScrollArea;
class QHBoxLayout;

namespace handpos {

// One line of a preview card or of the order panel: quantity and name, the amount at the right,
// the modifiers and combo items under it.
QWidget* splitLineRow(const OrderDetail& line, const QString& lead, double amount, QWidget* parent);

// The even split: a count of checks from 2 to 10, one preview card per check swiped sideways
// (every line at its share of the price), the page dots, and the request for that many checks.
class SplitEvenlyContent : public SplitModeContent {
  Q_OBJECT
 public:
  static constexpr int kMinChecks = 2;
  static constexpr int kMaxChecks = 10;
  static constexpr qint64 kDotChangeMs = 250;

  explicit SplitEvenlyContent(const Order& order, QWidget* parent = nullptr);

  int count() const { return _count; }
  int currentPage() const { return _current; }
  std::optional<int> previousPage() const { return _previous; }
  bool pageChanging() const { return _changing; }
  void minus();
  void plus();
  // Shows that card (as a swipe does).
  void showPage(int index);

  QCoro::Task<SplitAttempt> split() override;
  void orderChanged(const Order& order) override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  // The cards follow the pager's own size, which settles after the page's.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void _buildCards();
  void _buildDots();
  void _onPageChange();
  void _placeCards();

  int _count = kMinChecks;
  int _current = 0;
  std::optional<int> _previous;
  bool _changing = false;
  TimerHandle _changeTimer;
  QLabel* _countLabel = nullptr;
  QWidget* _dots = nullptr;
  QScrollArea* _pager = nullptr;
  QWidget* _strip = nullptr;
  QHBoxLayout* _stripLayout = nullptr;
  QList<QWidget*> _cards;
};

}  // namespace handpos
