#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

#include "models/staff/staff_permission.h"
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/taking_order_page_middle.h"

namespace landscape {

// The dialogs behind five buttons of the line-action column: discount, surcharge, price
// override, note and transfer. Each asks what it needs (a right, a discount, a price, a text),
// then makes one change of the order on screen, on the whole order when nothing is selected and
// on the selected lines otherwise. The column runs its own guards first (the paid-order check,
// and for transfer the order check and the transfer right).
//
// How the taking-order page uses it: `LineEditDialogs::install(middle)` gives the column these
// dialogs (it keeps the column's other dialogs). UI thread only.
class LineEditDialogs {
 public:
  using Context = TakingOrderPageMiddle::Context;
  // The highest price a line takes by an override: the most the order column shows in full.
  static constexpr double kMaxPrice = 99999.99;

  // Gives the column the five dialogs, opened on its navigator.
  static void install(TakingOrderPageMiddle* middle);

  explicit LineEditDialogs(QWidget* context, QWidget* focusTarget = nullptr);

  QCoro::Task<> _discountDialog(Context context);
  QCoro::Task<> _surchargeDialog(Context context);
  QCoro::Task<> _priceOverrideDialog(Context context);
  QCoro::Task<> _showPriceOverrideDialog(Context context, std::optional<double> minValue = std::nullopt);
  QCoro::Task<> _showNoteDialog(Context context);
  QCoro::Task<> _showTransferItemDialog(Context context);

  // The current price of the one selected line, by its kind, used as the lowest price allowed
  // to a staff member who may only raise prices; none when the line is not found.
  static std::optional<double> currentPriceOf(const Context& context);
  // The note of the one selected line, by its kind; the order's own note for other kinds.
  static QString currentNoteOf(const Context& context);

 private:
  QCoro::Task<bool> _checkPermission(StaffPermission right, bool skipPopup = false);

  QPointer<QWidget> _context;
  QPointer<QWidget> _focusTarget;
};

}  // namespace landscape
