#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

#include "models/store/payout/payout.h"
#include "models/store/summary/summary.h"
#include "ui/runtime/page_base.h"

namespace landscape {

// The summary page's footer: the order counts (by type or by status, as the toggle says) on a
// band of the primary colour, and the money totals with the guests below. In the payout view it
// counts and sums the payouts that are not voided. A figure shows only when it is above zero and
// belongs to the view (the guests always show).
class SummaryFooter : public PageBase {
  Q_OBJECT
 public:
  static inline const QString kByType = QStringLiteral("type");
  static inline const QString kByStatus = QStringLiteral("status");

  struct Figure {
    QString key;  // the translation key (the first group of the type counts: "dineInGroup")
    QString text;
    bool lightRed = false;
  };
  static QList<Figure> counts(const QString& view, const QString& mode, const std::optional<Summary>& summary,
                              const std::optional<QList<Payout>>& payouts);
  static QList<Figure> totals(const QString& view, const std::optional<Summary>& summary,
                              const std::optional<QList<Payout>>& payouts);
  static bool showOrderTotals(const QString& view, const std::optional<Summary>& summary);
  static bool showTotalPaid(const QString& view, const std::optional<Summary>& summary);
  static bool showTotalTip(const QString& view, const std::optional<Summary>& summary);
  static double getPayoutCashPaymentAmount(const std::optional<QList<Payout>>& payouts);
  static double getPayoutOtherPaymentAmount(const std::optional<QList<Payout>>& payouts);
  static double getPayoutTotal(const std::optional<QList<Payout>>& payouts);

  explicit SummaryFooter(QString view, QWidget* parent = nullptr);
  void setView(const QString& view);
  const QString& mode() const { return _mode; }
  void setMode(const QString& mode);

 protected:
  void build() override;

 private:
  QString _view;
  QString _mode = kByType;
  QWidget* _top = nullptr;
  QWidget* _bottom = nullptr;
};

}  // namespace landscape
