/*
 * Builds the transaction history dialog of one gift card and turns its entries into table text.
 * The constructor lays out the title band, the issue date and balance line, and then the table.
 * createHistoryTable takes its cells from getHistoryDataRows, which sorts and formats a copy of
 * the entries without touching any widget. The five columns are tied together only by position, so
 * headings, stretches, alignment and row strings must keep the same order.
 */
#include "ui/front_ends/landscape/pages/card_order_page/gift_card_history_dialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

#include "extensions/date_time_extension.h"
#include "ui/shared_widgets/dialogs/dialog_parts.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/kit_dialog.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/math_utils.h"

namespace landscape {

namespace {

// A number of four characters or fewer is shown whole.
QString _lastFour(const QString& number) { return number.size() > 4 ? number.right(4) : number; }

// Picks the column an amount goes into; the sign of the amount plays no part.
bool _isExpense(qint64 tranType) { return tranType == 3 || tranType == 5; }

}  // namespace

// The list is taken by value, so sorting it leaves the caller's list, here the dialog's _history,
// in its own order.
QList<QStringList> GiftCardHistoryDialog::getHistoryDataRows(QList<GiftCardTransactionHistory> history) {
  // An entry without a date sorts first.
  std::stable_sort(history.begin(), history.end(), [](const auto& a, const auto& b) {
    // Two undated entries compare as equal, as a sort needs, and the stable sort then keeps them
    // in the order they came. Past this line both dates are present, so the next one may
    // dereference them.
    if (!a.tranDate || !b.tranDate) return !a.tranDate && b.tranDate;
    return a.tranDate->epochMicros() < b.tranDate->epochMicros();
  });
  QList<QStringList> rows;
  for (const GiftCardTransactionHistory& entry : history) {
    const QString money = MathUtils::currencyFormat(entry.amt);
    const bool expense = _isExpense(entry.tranType);
    // For example, an entry of type 3 over 12.50 gives "-" under credit and the formatted 12.50
    // under expense; type 1 gives the reverse. A missing date leaves an empty cell, while a
    // missing branch or branch name reads "N/A".
    rows.append({entry.tranDate ? DateTimeExtension::format(entry.tranDate->toLocal(), "M/d/yy hh:mm a") : QString(),
                 entry.branch && entry.branch->name ? *entry.branch->name : QStringLiteral("N/A"),
                 expense ? QStringLiteral("-") : money, expense ? money : QStringLiteral("-"),
                 MathUtils::currencyFormat(entry.balance)});
  }
  return rows;
}

// The title may read card.cardNumber although card is moved from further down: the base class is
// initialised before the members. The body must read _card instead, because card is moved from by
// then.
GiftCardHistoryDialog::GiftCardHistoryDialog(GiftCard card, QList<GiftCardTransactionHistory> history, QWidget* parent)
    : DialogCard(DialogParts::bandCard("GiftCardHistoryDialog",
                                       i18n("cardOrderPage.giftCardHistory") + " ****" + _lastFour(card.cardNumber), 800,
                                       [this] { closeDialog(this); }, 12, QMargins(24, 16, 24, 16)),
                 parent),
      _card(std::move(card)),
      _history(std::move(history)) {
  setFixedHeight(400);
  auto* info = new QHBoxLayout;
  QLabel* issued = nullptr;
  info->addWidget(issued = DialogParts::label(
      this, "GiftCardHistoryIssueDate",
      i18n("cardOrderPage.issueDate") + ": " +
          (_card.issuedDate ? DateTimeExtension::format(_card.issuedDate->toLocal(), "MM/dd/yyyy hh:mm a") : QString()),
      18, QFont::Normal, KitStyle::Ink::text, Qt::AlignLeft));
  issued->setWordWrap(false);
  info->addStretch(1);
  info->addWidget(DialogParts::label(this, "GiftCardHistoryBalance",
                                     i18n("cardOrderPage.currentBalance") + ": " + MathUtils::currencyFormat(_card.balance),
                                     18, QFont::DemiBold, KitStyle::Ink::primaryDark, Qt::AlignRight));
  body()->addLayout(info);
  // The table gets all the height the info line leaves and scrolls within it.
  body()->addWidget(createHistoryTable(), 1);
}

QWidget* GiftCardHistoryDialog::createHistoryTable() {
  auto* scroll = new QScrollArea(this);
  scroll->setObjectName("GiftCardHistoryTable");
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto* table = new QWidget;
  auto* grid = new QGridLayout(table);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setHorizontalSpacing(12);
  grid->setVerticalSpacing(6);
  // Shares of the width: of 13 parts the branch gets 4, the date 3 and each money column 2.
  const int stretch[] = {3, 4, 2, 2, 2};
  const char* heads[] = {"cardOrderPage.date", "cardOrderPage.branch", "cardOrderPage.credit", "cardOrderPage.expense",
                         "cardOrderPage.balance"};
  for (int c = 0; c < 5; ++c) {
    grid->setColumnStretch(c, stretch[c]);
    const Qt::Alignment align = c >= 2 ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter;
    grid->addWidget(DialogParts::label(table, QString("GiftCardHistoryHead%1").arg(c), i18n(heads[c]), 16, QFont::DemiBold,
                                       KitStyle::Ink::primary, align),
                    0, c);
  }
  const QList<QStringList> rows = getHistoryDataRows(_history);
  for (qsizetype r = 0; r < rows.size(); ++r)
    for (int c = 0; c < 5; ++c) {
      const Qt::Alignment align = c >= 2 ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter;
      QLabel* cell = DialogParts::label(table, QString("GiftCardHistoryCell%1_%2").arg(r).arg(c), rows[r][c], 16,
                                        QFont::Normal, KitStyle::Ink::text, align);
      cell->setWordWrap(false);
      // Row 0 holds the headings, so entry r sits in grid row r + 1.
      grid->addWidget(cell, int(r) + 1, c);
    }
  // An empty row below the last entry takes the spare height and keeps the entries at the top.
  // With 3 entries that is row 4; with none it is row 1, right under the headings.
  grid->setRowStretch(int(rows.size()) + 1, 1);
  // The table was made without a parent; the scroll area owns it from here.
  scroll->setWidget(table);
  return scroll;
}

}  // namespace landscape
