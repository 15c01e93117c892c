#pragma once

#include <QString>

#include <optional>

#include "ui/shared_pages/guest/signature_page.h"

namespace tablet {

// "/signature": after the terminal approved the card sale, the guest signs and presses Done. The
// signature (a PNG on a transparent background, Base64) completes the card payment; a completed
// payment goes on to the receipt choice. The approval is already in the card-approval journal
// before this page opens, so a completion that fails loses nothing: the journal sends the
// approval again, the receipt prints, and the guest is told that the card was approved and to
// show the order number at the counter, never to pay again. Done shows the black mask at once
// and runs 500 ms after the last press; an empty pad asks for a signature and sends nothing.
class TabletOrderSignaturePage : public guest::SignaturePage {
  Q_OBJECT
 public:
  static inline const QString kDoneTag = QStringLiteral("doneSignature");
  static constexpr qint64 kDoneDebounceMs = 500;
  static constexpr int kPenWidth = 5;

  explicit TabletOrderSignaturePage(std::optional<double> tips, QWidget* parent = nullptr);
  // A Done still waiting takes its mask with it.
  ~TabletOrderSignaturePage() override;

  const std::optional<double>& tips() const { return _tips; }
  GuardedAction* action() const { return confirmAction(); }
  // What the amount line shows: the order's total, the card surcharge and the tip.
  static double amountPaid(std::optional<double> tips);
  double amountPaid() const { return amountPaid(_tips); }
  // The footer's Done.
  void donePressed();

 private:
  void _onDone();

  std::optional<double> _tips;
};

}  // namespace tablet
