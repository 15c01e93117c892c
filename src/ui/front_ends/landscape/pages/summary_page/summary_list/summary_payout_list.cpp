/*
 * Shows the payouts of the summary report as a table in which one payout can be chosen by a tap.
 * Each build empties the column and makes the header and a row for every payout at once, keeping
 * each row together with a copy of its payout. A tap stores that payout as the selection, and a
 * single pass over the kept pairs then repaints all rows. The selection is held as a value and not
 * as a row, so it carries over to the new rows when the table is built again.
 */
#include "ui/front_ends/landscape/pages/summary_page/summary_list/summary_payout_list.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include "extensions/date_time_extension.h"
#include "providers/summary_report_provider/summary_report.h"
#include "services/payment_terminal/payment_type_utils.h"
#include "ui/front_ends/landscape/pages/summary_page/summary_list/summary_table_parts.h"
#include "ui/runtime/layout_utils.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/math_utils.h"

namespace landscape {

// The seven texts are in the order of the titles in build() and are matched to them by position
// only.
QStringList SummaryPayoutList::tableCells(const Payout& payout) {
  QString time;
  if (payout.payoutTime) {
    // A UTC time is shifted to local time before formatting, while a local one is used as it is:
    // 18:30 UTC reads 1:30 in the afternoon at five hours behind. Without a time the cell stays
    // empty.
    const DateTime local = payout.payoutTime->isUtc() ? payout.payoutTime->toLocal() : *payout.payoutTime;
    time = DateTimeExtension::format(local, QStringLiteral("h:mm a"));
  }
  return {payout.payoutBy.value_or(QString()),
          time,
          payout.payoutCategory.value_or(QString()),
          PaymentTypeUtils::getPaymentType(payout.paymentType.value_or(QString())),
          payout.payoutTo.value_or(QString()),
          MathUtils::currencyFormat(payout.amount.value_or(0)),
          payout.isDeleted ? QStringLiteral("Void") : QString()};
}

SummaryPayoutList::SummaryPayoutList(QWidget* parent) : PageBase(parent) {
  setObjectName("SummaryPayoutList");
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  shows({SummaryReport::providerName});
}

void SummaryPayoutList::build() {
  auto* column = static_cast<QVBoxLayout*>(layout());
  LayoutUtils::emptyLater(column);

  auto* header = new QWidget(this);
  header->setObjectName("SummaryPayoutListHeader");
  auto* line = new QHBoxLayout(header);
  line->setContentsMargins(0, 0, 0, 0);
  line->setSpacing(0);
  // The first column, who made the payout, has an empty title, which must stay in the list or
  // every later title would move one column to the left.
  const QStringList titles{QString(),
                           i18n("summaryPage.issueTime"),
                           i18n("summaryPage.category"),
                           i18n("summaryPage.paymentType"),
                           i18n("summaryPage.payTo"),
                           i18n("summaryPage.amount"),
                           i18n("summaryPage.status")};
  for (const QString& title : titles) {
    QLabel* cell = SummaryTableParts::cell(header, title, spi(18), QFont::DemiBold);
    cell->setContentsMargins(wi(10), hi(10), wi(10), hi(10));
    KitStyle::inkText(cell, KitStyle::Ink::primaryDark);
    line->addWidget(cell, 1);
  }
  column->addWidget(header);
  column->addWidget(SummaryTableParts::divider(this, 2, KitStyle::Ink::strongText));

  auto* scroll = new QScrollArea(this);
  scroll->setObjectName("SummaryPayoutListScroll");
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* rows = new QWidget;
  auto* list = new QVBoxLayout(rows);
  list->setContentsMargins(0, 0, 0, 0);
  list->setSpacing(0);
  // A report without payouts is treated as an empty list, leaving the header above an empty scroll
  // area.
  const QList<Payout> payouts = SummaryReport::read()->state().payouts.value_or(QList<Payout>{});
  // The pairs of the previous build refer to rows that were just emptied out, so they are dropped
  // before new ones are added. _selected is left alone on purpose of the pass at the end.
  _rows.clear();
  int index = 0;
  for (const Payout& payout : payouts) {
    // The handler holds its own copy of the payout, because the local list ends with build().
    // Tapping the chosen row again stores the same value, so it stays chosen.
    auto* row = new SummaryTableParts::PressArea(
        [this, payout] {
          _selected = payout;
          _markSelected();
        },
        rows);
    row->setObjectName(QString("SummaryPayoutRow-%1").arg(index++));
    _rows.append({row, payout});
    auto* box = new QVBoxLayout(row);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    auto* cellsRow = new QHBoxLayout;
    cellsRow->setContentsMargins(0, hi(10), 0, hi(10));
    cellsRow->setSpacing(0);
    for (const QString& text : tableCells(payout)) {
      QLabel* cell = SummaryTableParts::cell(row, text, spi(18), QFont::Normal);
      KitStyle::inkText(cell, KitStyle::Ink::text);
      cellsRow->addWidget(cell, 1);
    }
    box->addLayout(cellsRow);
    box->addWidget(SummaryTableParts::divider(row, 1, KitStyle::Ink::disabledFill));
    list->addWidget(row);
  }
  list->addStretch(1);
  scroll->setWidget(rows);
  column->addWidget(scroll, 1);
  // Gives every new row its first frame and marks the earlier selection again if an equal payout
  // is still in the report.
  _markSelected();
}

void SummaryPayoutList::_markSelected() {
  // The selected payout is the one equal in value to a row's.
  for (const auto& [row, payout] : _rows) {
    if (!row) continue;
    // Two payouts equal in value are both marked, whichever was tapped. With no selection this is
    // false for every row.
    const bool selected = _selected && *_selected == payout;
    row->setProperty("selected", selected);
    // The rows that are not selected are framed too, with no fill, so that the previously chosen
    // one loses its colour.
    KitStyle::frame(row, {.fill = selected ? std::optional(KitStyle::Ink::chosenRow) : std::nullopt});
  }
}

}  // namespace landscape
