#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include <memory>

#include "ui/front_ends/landscape/pages/split_check_page/split_check_rules.h"

class QScrollArea;

namespace landscape {

// The view of a split by item. The order on screen is broken into units (one per piece of a
// line, one for a line that is already shared); the cashier selects units in the original-order
// panel and taps a check card to give them to it. A unit may go to several checks, which then
// share it ("1/2"). Deleted lines and break lines give no unit (a break line is a rule in the
// panel). Every change publishes the checks into the page's parameters.
class SplitDishView : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kCardWidth = 500;  // design units; one step of the check row's scrolling
  static constexpr int kScrollMs = 100;

  explicit SplitDishView(std::shared_ptr<SplitCheckParams> params, QWidget* parent = nullptr);

  const QList<SplitUnitRow>& unitRows() const { return _rows; }
  const QList<SplitOrderTrackerDto>& checks() const { return _checks; }
  const QList<SplitItemTrackerDto::Ptr>& selectedUnits() const { return _selected; }

  // The cashier's actions, as the taps run them.
  void newCheck();
  void originalItemOnClicked(const SplitItemTrackerDto::Ptr& unit);
  void addSelectedItemsToOrder(qsizetype check);
  void removeSplitItemFromOrder(qsizetype check, const SplitItemTrackerDto::Ptr& unit);
  void deleteSplitedInvoice(qsizetype check);
  void scrollTo(qsizetype check);

 private:
  void _publish();
  void _build();
  QWidget* _originalOrderView();
  QWidget* _splitItemsView(qsizetype check);

  std::shared_ptr<SplitCheckParams> _params;
  QList<SplitUnitRow> _rows;
  QList<SplitOrderTrackerDto> _checks;
  QList<SplitItemTrackerDto::Ptr> _selected;
  QPointer<QScrollArea> _checksArea;
  int _checksScroll = 0;
};

}  // namespace landscape
