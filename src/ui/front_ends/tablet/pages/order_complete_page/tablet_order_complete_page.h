#pragma once

#include <QString>

#include <optional>

#include "ui/shared_pages/guest/closing_page.h"

namespace tablet {

// "/order-complete": the end of a checkout. The thanks, the order number and how the receipt
// went ("print": the printed line; "sent": the line naming `destination` as the guest typed it;
// anything else: no line). 5 s after it opens, on the program's clock, the home page is put alone
// on the stack; a page that goes before then never navigates.
class TabletOrderOrderCompletePage : public guest::ClosingPage {
  Q_OBJECT
 public:
  static constexpr qint64 kReturnMs = 5000;
  static inline const QString kSmile = QStringLiteral("assets/icons/smile.svg");

  TabletOrderOrderCompletePage(std::optional<QString> title, std::optional<QString> destination,
                               QWidget* parent = nullptr);

  // The receipt line for the record ("" for none).
  QString receiptLine() const { return receiptLine(_title, _destination); }
  static QString receiptLine(const std::optional<QString>& title, const std::optional<QString>& destination);
  bool isReturnPending() const { return returnPending(); }

 private:
  std::optional<QString> _title;
  std::optional<QString> _destination;
};

}  // namespace tablet
