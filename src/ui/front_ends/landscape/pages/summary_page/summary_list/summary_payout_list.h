#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include <QList>
#include <QPointer>

#include <optional>
#include <utility>

#include "models/store/payout/payout.h"
#include "ui/runtime/page_base.h"

namespace landscape {

// The summary's payout table: who paid out, when, the category, the tender, to whom, the amount
// and "Void" for a voided payout, oldest first. A tap marks a row as the selected one.
class SummaryPayoutList : public PageBase {
  Q_OBJECT
 public:
  // The seven texts of a payout's row.
  static QStringList tableCells(const Payout& payout);

  explicit SummaryPayoutList(QWidget* parent = nullptr);
  const std::optional<Payout>& selected() const { return _selected; }

 protected:
  void build() override;

 private:
  void _markSelected();

  std::optional<Payout> _selected;
  QList<std::pair<QPointer<QWidget>, Payout>> _rows;
};

}  // namespace landscape
