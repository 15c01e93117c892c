#pragma once

#include <QString>

#include <optional>

#include "ui/runtime/page_base.h"
#include "utils/async/clock.h"

namespace tablet {

// "/order-complete": the end of a checkout. The thanks, the order number and how the receipt
// went ("print": the printed line; "sent": the line naming `destination` as the guest typed it;
// anything else: no line). 5 s after it opens, on the program's clock, the home page is put alone
// on the stack; a page that goes before then never navigates.
class TabletOrderOrderCompletePage : public PageBase {
  Q_OBJECT
 public:
  static constexpr qint64 kReturnMs = 5000;
  static inline const QString kSmile = QStringLiteral("assets/icons/smile.svg");

  TabletOrderOrderCompletePage(std::optional<QString> title, std::optional<QString> destination,
                               QWidget* parent = nullptr);
  ~TabletOrderOrderCompletePage() override;

  // The receipt line for the record ("" for none).
  QString receiptLine() const;
  bool isReturnPending() const { return _timer.isActive(); }

 protected:
  void build() override;

 private:
  std::optional<QString> _title;
  std::optional<QString> _destination;
  TimerHandle _timer;
};

}  // namespace tablet
