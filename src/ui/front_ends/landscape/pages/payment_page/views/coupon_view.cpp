/*
 * Builds a coupon as a percentage or a dollar amount from keypad presses and suggestions, and
 * sends it to the store server. CouponEntry holds the value as the very text on display and knows
 * nothing of widgets; CouponView passes it key presses and copies its text back into a read-only
 * field. Changing the mode replaces the entry and rebuilds the view, because the suggestions'
 * labels and the segments depend on it. Enter reads the entry at the time of the press: above zero
 * it is paid, otherwise the view just closes.
 */
#include "ui/front_ends/landscape/pages/payment_page/views/coupon_view.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include <exception>

#include "providers/order_provider/taking_order.h"
#include "ui/front_ends/landscape/pages/payment_page/views/tender_view_parts.h"
#include "ui/runtime/layout_utils.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/kit_style.h"
#include "ui/shared_widgets/number_keyboard.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"
#include "utils/math_utils.h"

namespace landscape {

namespace {

// Strips signs, separators and the " %", so "12 %" gives "12".
QString _couponDigits(const QString& text) {
  QString digits;
  for (const QChar c : text)
    if (c.isDigit()) digits.append(c);
  return digits;
}

}  // namespace

// In amount mode the first text comes from the mask, so it has the same format as later entries.
CouponEntry::CouponEntry(Mode mode) : _mode(mode) {
  if (_mode == Mode::amount) {
    _money.setCents(0);
    _text = _money.text();
  } else {
    _text = QStringLiteral("0 %");
  }
}

// A percentage comes back as shown, 15 for "15 %"; the division by 100 happens only when the
// coupon is sent.
double CouponEntry::value() const {
  if (_mode == Mode::amount) return _money.value();
  const QString digits = _couponDigits(_text);
  return digits.isEmpty() ? 0.0 : digits.toDouble();
}

// Takes the full text as it would stand after an edit and brings it back to the mode's form. On a
// refused value it returns without touching _text, so the entry keeps its last accepted state.
void CouponEntry::_read(const QString& edited) {
  if (_mode == Mode::amount) {
    // No digits: the text is left alone and counts as 0.
    if (_couponDigits(edited).isEmpty()) {
      _text = edited;
      // The mask has to be reset along with the text, because value() reads the mask in amount
      // mode and would still give the old amount.
      _money.setCents(0);
      return;
    }
    // The mask may refuse the text; then both the mask's text and _text are left out of the
    // update.
    if (_money.setText(edited)) _text = _money.text();
    return;
  }
  QString digits = _couponDigits(edited);
  if (digits.isEmpty()) {
    // This happens when backspace removes the last digit: the text becomes empty and value() gives
    // 0.
    _text = edited;
    return;
  }
  while (digits.size() > 1 && digits.startsWith(u'0')) digits.remove(0, 1);
  // A whole number of 13 characters or more is refused; the previous value stays.
  if (digits.size() >= MoneyMask::kRefusedWholeDigits) return;
  // The suffix is put back after the leading zeros are gone, so pressing 5 on "0 %" goes through
  // "05" and ends as "5 %".
  _text = digits + QStringLiteral(" %");
}

void CouponEntry::press(const QString& key) {
  // The test for an empty key is needed because all_of is true for an empty range.
  const bool digits = !key.isEmpty() && std::all_of(key.begin(), key.end(), [](QChar c) { return c.isDigit(); });
  if (digits) {
    // Digits go in before the " %" of a percentage.
    const QString base = _mode == Mode::percentage && _text.endsWith(QStringLiteral(" %")) ? _text.chopped(2) : _text;
    _read(base + key);
    // Checked after the digit went in: "10 %" and 5 make 105, which becomes "99 %", while "10 %"
    // and 0 make 100, which stays.
    if (_mode == Mode::percentage && value() > 100) _text = QStringLiteral("99 %");
    return;
  }
  if (key == QLatin1String("backspace")) {
    if (_text.isEmpty()) return;
    // In percentage mode three characters go, the digit and the two of " %": "15 %" leaves "1",
    // which is read back as "1 %". The floor at 0 matters because QString::left returns the whole
    // string for a negative count.
    _read(_text.left(std::max<qsizetype>(_text.size() - (_mode == Mode::amount ? 1 : 3), 0)));
  }
}

// Replaces what was typed instead of adding to it. In amount mode n is in dollars and the mask in
// cents, so 5 is set as 500.
void CouponEntry::suggest(qint64 n) {
  if (_mode == Mode::amount) {
    _money.setCents(n * 100);
    _text = _money.text();
  } else {
    _text = QString::number(n) + QStringLiteral(" %");
  }
}

CouponView::CouponView(PaymentPageRight::TenderViewActions actions, QWidget* parent)
    : QWidget(parent), _actions(std::move(actions)) {
  setObjectName("PaymentCouponView");
  _build();
}

// Runs from the constructor and again after a mode change. The old layout goes first, since a
// widget holds only one.
void CouponView::_build() {
  if (QLayout* old = layout()) {
    LayoutUtils::emptyLater(old);
    delete old;
  }
  const AppTheme theme = ThemeScope::current();
  const bool percentage = _entry.mode() == CouponEntry::Mode::percentage;
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(wi(24), hi(16), wi(24), hi(16));
  column->setSpacing(hi(16));
  column->addWidget(TenderViewParts::titleRow(this, "CouponView", i18n("payment.couponPage.couponPayment"),
                                              [close = _actions.close] {
                                                if (close) close();
                                              }));
  auto* columns = new QHBoxLayout();
  columns->setSpacing(wi(24));
  const int rowHeight = std::max(hi(90), 30);

  auto* left = new QVBoxLayout();
  left->setSpacing(hi(16));
  left->addWidget(TenderViewParts::segment(this, "CouponByPercentage", i18n("payment.couponPage.byPercentage"),
                                           percentage, [this] { _setMode(CouponEntry::Mode::percentage); }, rowHeight));
  auto* grid = new QGridLayout();
  grid->setSpacing(wi(12));
  int i = 0;
  // Placed two to a row by i / 2 and i % 2, so the fourth value, 20, lands in row 1, column 1. The
  // same numbers serve both modes and only their labels differ.
  for (const qint64 n : kSuggestions) {
    const QString label = percentage ? QString::number(n) + QStringLiteral(" %") : MathUtils::currencyFormat(double(n));
    grid->addWidget(new Button({.key = "CouponSuggestionButton-" + QString::number(n),
                                .height = std::max(hi(110), 34),
                                .onPressed = [this, n] { _suggestionOnClicked(n); },
                                .radius = 6,
                                .noBorder = true,
                                .elevation = 0,
                                .text = label,
                                .fontSize = spi(30),
                                .backgroundInk = KitStyle::Ink::primaryLight,
                                .textInk = KitStyle::Ink::primaryDark},
                               this),
                    i / 2, i % 2);
    ++i;
  }
  left->addLayout(grid);
  left->addStretch();
  columns->addLayout(left, 1);

  auto* right = new QVBoxLayout();
  right->setSpacing(hi(16));
  right->addWidget(TenderViewParts::segment(this, "CouponByAmount", i18n("payment.couponPage.byAmount"), !percentage,
                                            [this] { _setMode(CouponEntry::Mode::amount); }, rowHeight));
  // Each rebuild points _field at the new line edit, so _showEntry must come after this to fill
  // it.
  _field = new QLineEdit(this);
  _field->setObjectName("CouponInput");
  _field->setFont(KitStyle::boldFont(theme, spi(40)));
  KitStyle::readOnlyField(_field, {.borderWidth = 1, .radius = 6, .text = KitStyle::Ink::primaryDark});
  _field->setFixedHeight(rowHeight);
  right->addWidget(_field);
  _showEntry();
  const int key = std::max(hi(100), 36);
  right->addWidget(new NumberKeyboard([this](const VirtualNumberKey& k) { _numberPadOnClicked(k); },
                                      {.keyHeight = key, .keyWidth = std::max(wi(130), 36), .iconSize = spi(34),
                                       .fontSize = spi(34), .margin = wi(5), .textInk = KitStyle::Ink::primary,
                                       .backgroundInk = KitStyle::Ink::primaryLight},
                                      this),
                   0, Qt::AlignHCenter);
  auto* enter = new Button({.key = "CouponViewEnterButton",
                               .height = rowHeight,
                               .onPressed = [] {},  // the guarded action below takes the click
                               .radius = 6,
                               .noBorder = true,
                               .text = i18n("payment.couponPage.enter"),
                               .fontSize = spi(32),
                               .fontWeight = QFont::Bold,
                               .backgroundInk = KitStyle::Ink::primaryDark},
                              this);
  right->addWidget(enter);
  QPointer<CouponView> self(this);
  TenderViewParts::guardPayment(
      _actions, this, enter,
      {.name = "CouponPay",
       .work = [self](GuardedRun&) -> QCoro::Task<ActionAnswer> {
         if (!self) return TenderViewParts::nothingAsked();
         // Read through self when the work runs, so the entry is the one on screen at that moment.
         const double v = self->_entry.value();
         // Written as a negation so that a value that is not a number is turned away too. Closing
         // may take this view down, which is why nothing of self is used afterwards.
         if (!(v > 0)) {
           if (self->_actions.close) self->_actions.close();
           return TenderViewParts::nothingAsked();
         }
         const bool percentage = self->_entry.mode() == CouponEntry::Mode::percentage;
         // The server call takes a percentage as a fraction, 15 % as 0.15, and an amount in
         // dollars as it stands.
         return TenderViewParts::storeAnswer(
             TakingOrder::read()->payCoupon(percentage ? QStringLiteral("percent") : QStringLiteral("amount"),
                                            percentage ? v / 100.0 : v),
             QStringLiteral("coupon"));
       },
       .onAccepted = TenderViewParts::road(_actions.payAndClose)});
  right->addStretch();
  columns->addLayout(right, 1);
  column->addLayout(columns, 1);
}

void CouponView::_setMode(CouponEntry::Mode mode) {
  // Pressing the segment already chosen keeps what was typed; only a real change starts again from
  // 0.
  if (_entry.mode() == mode) return;
  _entry = CouponEntry(mode);
  // The press that led here finishes before its button goes.
  QMetaObject::invokeMethod(this, [this] { _build(); }, Qt::QueuedConnection);
}

void CouponView::_showEntry() {
  if (_field) _field->setText(_entry.text());
}

// Digits and backspace reach the entry; other actions of the pad change nothing, and the field is
// simply shown again.
void CouponView::_numberPadOnClicked(const VirtualNumberKey& key) {
  if (key.isString()) _entry.press(*key.text);
  else if (key.isAction(VirtualNumberKeyAction::backspace)) _entry.press(QStringLiteral("backspace"));
  _showEntry();
}

void CouponView::_suggestionOnClicked(qint64 value) {
  _entry.suggest(value);
  _showEntry();
}

}  // namespace landscape
