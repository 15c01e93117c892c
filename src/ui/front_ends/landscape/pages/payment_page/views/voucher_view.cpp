/*
 * Builds the whole voucher pane once, in the constructor, from a copy of the order; a changed
 * order needs a new view. The search glyph and the Return key both trigger one guarded action,
 * which checks the typed code, sends it through `TakingOrder` and runs the owner's after-payment
 * step on success. Each listed voucher gets its own guarded removal. The pane may redraw the view
 * while a payment is under way, so the payment work reaches the view only through a guarded
 * pointer, and the typed text is stored outside the view.
 */
#include "ui/front_ends/landscape/pages/payment_page/views/voucher_view.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <exception>

#include "providers/order_provider/taking_order.h"
#include "ui/front_ends/landscape/pages/payment_page/views/tender_view_parts.h"
#include "ui/runtime/icons.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/icon_button.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"
#include "utils/math_utils.h"

namespace landscape {

// `actions` is moved into the member here, so the body must use `_actions`; the parameter is no
// longer usable.
VoucherView::VoucherView(const Order& order, PaymentPageRight::TenderViewActions actions, QWidget* parent)
    : QWidget(parent), _order(order), _actions(std::move(actions)) {
  setObjectName("PaymentVoucherView");
  const AppTheme theme = ThemeScope::current();
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(wi(24), hi(16), wi(24), hi(16));
  column->setSpacing(hi(16));
  column->addWidget(TenderViewParts::titleRow(this, "VoucherView", i18n("payment.voucherPage.voucherPayment"),
                                              [close = _actions.close] {
                                                if (close) close();
                                              }));
  column->addWidget(TenderViewParts::amountLine(this, "VoucherViewAmountDue", i18n("payment.voucherPage.amountDue"),
                                                _order.balanceAmount));
  column->addWidget(TenderViewParts::amountLine(this, "VoucherViewVoucherAmount",
                                                i18n("payment.voucherPage.voucherAmount"), voucherTotal(_order)));

  QWidget* frame = TenderViewParts::box(this, "VoucherViewBox");
  auto* inner = new QVBoxLayout(frame);
  inner->setContentsMargins(wi(24), hi(20), wi(24), hi(20));
  inner->setSpacing(hi(10));
  auto* entry = new QHBoxLayout();
  _field = new QLineEdit(frame);
  _field->setObjectName("VoucherCodeInput");
  _field->setAlignment(Qt::AlignCenter);
  _field->setPlaceholderText(i18n("payment.voucherPage.enterVoucher"));
  _field->setFont(KitStyle::font(theme, spi(30)));
  _field->setFixedHeight(std::max(hi(80), 28));
  KitStyle::frame(_field, {.fill = KitStyle::Ink::cardFill, .border = KitStyle::Ink::primary, .radius = 6,
                           .text = KitStyle::Ink::text});
  // The text is restored before the signal is connected, so that filling the field does not write
  // the same text straight back.
  if (_actions.kept) _field->setText(_actions.kept->value(kCodeKept).toString());
  // Every change is stored at once, since a redraw can replace the view at any moment. Clearing
  // the field stores an empty text too.
  connect(_field, &QLineEdit::textChanged, this, [this](const QString& text) {
    if (_actions.kept) _actions.kept->insert(kCodeKept, text);
  });
  // Return takes the same guarded action as the glyph, so a payment cannot start by a second,
  // unguarded way.
  connect(_field, &QLineEdit::returnPressed, this, [this] { applyVoucher(); });
  entry->addWidget(_field, 1);
  auto* search = new IconButton({.key = "VoucherSearchButton",
                                 .glyph = AppIcons::search,
                                 .size = std::max(hi(80), 28),
                                 .iconSize = std::max(hi(56), 20),
                                 .ink = KitStyle::Ink::primary},
                                frame);
  entry->addWidget(search);
  // The action can belong to the pane and so outlive the view. This pointer turns null when the
  // view is destroyed, where a captured `this` would dangle.
  QPointer<VoucherView> self(this);
  // The pane's after-payment step outlives this view, which the new order redraws.
  _payAction = TenderViewParts::guardPayment(
      _actions, this, search,
      {.name = "VoucherPay",
       .work = [self](GuardedRun&) -> QCoro::Task<ActionAnswer> {
         if (!self) return TenderViewParts::nothingAsked();
         // Everything needed from the view is read before the store call starts. Nothing touches
         // the view afterwards, so it may be redrawn while the call runs.
         const QString code = self->_field->text();
         const bool valid = isValidCode(code);
         // The message is updated only by an attempt, not while typing: a field of three blanks
         // shows it, and the next attempt with "A1" hides it again.
         self->_error->setVisible(!valid);
         if (!valid) return TenderViewParts::nothingAsked();
         // The code goes out untrimmed: " A1 " passes the check and is sent with its blanks.
         return TenderViewParts::storeAnswer(TakingOrder::read()->payVoucher(code), QStringLiteral("voucher"));
       },
       .onAccepted = TenderViewParts::road(_actions.afterPayment)});
  inner->addLayout(entry);
  // The label is created after the action that uses it. That holds because the work runs only when
  // triggered, after the constructor has finished.
  _error = new QLabel(i18n(kRequiredKey), frame);
  _error->setObjectName("VoucherCodeError");
  _error->setFont(KitStyle::font(theme, spi(22)));
  KitStyle::inkText(_error, KitStyle::Ink::danger);
  _error->setVisible(false);
  inner->addWidget(_error);

  auto* table = new QGridLayout();
  table->setHorizontalSpacing(wi(16));
  table->setVerticalSpacing(hi(8));
  // Captures by reference are fine here, as the helper is called only inside this constructor and
  // is not stored.
  const auto cell = [&](const QString& text, const QString& key, int row, int col, bool bold) {
    auto* label = new QLabel(text, frame);
    label->setObjectName(key);
    label->setFont(bold ? KitStyle::boldFont(theme, spi(26)) : KitStyle::font(theme, spi(26)));
    KitStyle::inkText(label, bold ? KitStyle::Ink::secondaryText : KitStyle::Ink::text);
    table->addWidget(label, row, col);
  };
  cell(i18n("payment.voucherPage.voucherNumber"), "VoucherHeaderNumber", 0, 0, true);
  cell(i18n("amount"), "VoucherHeaderAmount", 0, 1, true);
  // For payments of cash 20, voucher 5 and voucher 10 the list holds two entries, shown in rows 1
  // and 2, and the total above reads 15.
  const QList<PaymentDetail> vouchers = voucherPayments(_order);
  for (qsizetype i = 0; i < vouchers.size(); ++i) {
    // Row 0 holds the headers, so entry 0 goes to row 1. The object names keep the zero-based
    // index.
    const int row = int(i) + 1;
    // The payment's note serves as the voucher code, both for display and for the removal. The
    // removal captures its own copy, because `vouchers` is gone once the constructor returns.
    const QString code = vouchers[i].paymentTypeNote;
    cell(code, "VoucherRowCode-" + QString::number(i), row, 0, false);
    cell(MathUtils::currencyFormat(vouchers[i].paidAmount), "VoucherRowAmount-" + QString::number(i), row, 1, false);
    auto* remove = new IconButton({.key = "VoucherRowDelete-" + QString::number(i),
                                   .glyph = AppIcons::deleteOutlined,
                                   .size = std::max(hi(48), 20),
                                   .ink = KitStyle::Ink::danger},
                                  frame);
    // No success road is given, so the after-payment step is not run for a removal. The work uses
    // nothing of the view and needs no guarded pointer.
    TenderViewParts::guardPayment(_actions, this, remove,
                                  {.name = "VoucherRemove",
                                   .work = [code](GuardedRun&) -> QCoro::Task<ActionAnswer> {
                                     return TenderViewParts::storeAnswer(TakingOrder::read()->removeVoucher(code),
                                                                         QStringLiteral("voucher removal"));
                                   }});
    table->addWidget(remove, row, 2, Qt::AlignRight);
  }
  // Spare width is shared 3 to 2 between code and amount; the delete column has no stretch and
  // stays narrow.
  table->setColumnStretch(0, 3);
  table->setColumnStretch(1, 2);
  inner->addLayout(table);
  inner->addStretch();
  column->addWidget(frame, 1);
}

// The comparison is case-sensitive, so a type of "Voucher" is left out. The entries are copies and
// stay valid without the order.
QList<PaymentDetail> VoucherView::voucherPayments(const Order& order) {
  QList<PaymentDetail> out;
  for (const PaymentDetail& payment : order.paymentList)
    if (payment.paymentType == QLatin1String("voucher")) out.append(payment);
  return out;
}

// Uses the same filter as the table, so the amount shown at the top matches the listed rows.
// Without vouchers it is 0.
double VoucherView::voucherTotal(const Order& order) {
  double total = 0;
  for (const PaymentDetail& payment : voucherPayments(order)) total += payment.paidAmount;
  return total;
}

// Trimming serves the test only; the caller's text is unchanged. Empty text, blanks and tabs alone
// all fail.
bool VoucherView::isValidCode(const QString& code) { return !code.trimmed().isEmpty(); }

void VoucherView::applyVoucher() {
  // The check of the code sits in the action's work, not here. The pointer is null once the action
  // has been destroyed, and the call then does nothing.
  if (_payAction) _payAction->trigger();
}

}  // namespace landscape
