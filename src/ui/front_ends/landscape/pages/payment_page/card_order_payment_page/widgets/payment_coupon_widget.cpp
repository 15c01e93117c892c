/*
 * Takes a coupon as a percentage or an amount and hands it to a callback when Enter is pressed.
 * PaymentCouponEntry keeps the mode and one whole number, read as per cent or as cents by that
 * mode, and the widget turns presses into calls on it. A new value just rewrites the display label
 * through _refresh, while a mode switch runs _build again, since the toggle's colours and the
 * suggestion labels depend on the mode. The entry is a member of the widget, not of its layout, so
 * a rebuild for another reason keeps what was typed.
 */
#include "ui/front_ends/landscape/pages/payment_page/card_order_payment_page/widgets/payment_coupon_widget.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <algorithm>
#include <QVBoxLayout>

#include "extensions/int_extension.h"
#include "ui/runtime/layout_utils.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/screen_watch.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/kit_style.h"
#include "ui/shared_widgets/number_entry/money_entry.h"
#include "ui/shared_widgets/number_keyboard.h"
#include "utils/math_utils.h"

namespace landscape {

// The value cannot be carried over, because the same number means something else in the other
// mode: 20 for 20% would read as 20 cents.
void PaymentCouponEntry::setPercentage(bool isPercentage) {
  _isPercentage = isPercentage;
  _value = 0;
}

// Replaces whatever was typed. A suggestion of 15 is stored as 15 in percentage mode and as 1500
// cents in amount mode; the cast comes first so that the multiplication is done in 64 bits.
void PaymentCouponEntry::setInput(int suggestion) { _value = _isPercentage ? suggestion : qint64(suggestion) * 100; }

MoneyEntry::Field PaymentCouponEntry::_field() const {
  return _isPercentage ? MoneyEntry::Field::wholePercent : MoneyEntry::Field::amount;
}

// A MoneyEntry is made from the current value for each key, so _value stays the one place that
// holds state. When key() returns false, the value is left as it was.
void PaymentCouponEntry::inputNumber(const QString& key) {
  MoneyEntry value(_field(), _value);
  if (value.key(key)) _value = value.cents();
}

// Backspace is one more key to the shared entry, so it follows the same path as the digits.
void PaymentCouponEntry::deleteNumber() { inputNumber(QStringLiteral("back")); }

// A suggestion is in whole dollars here, unlike _value, which is in cents when the mode is by
// amount.
QString PaymentCouponEntry::suggestionLabel(int suggestion) const {
  return _isPercentage ? QString::number(suggestion) + "%" : IntExtension::toMoney(suggestion);
}

// With _value at 1500 the amount mode formats 15.0; with _value at 15 the percentage mode gives
// "15%".
QString PaymentCouponEntry::text() const {
  return _isPercentage ? QString::number(_value) + "%" : MathUtils::currencyFormat(double(_value) / 100.0);
}

PaymentCouponWidget::PaymentCouponWidget(std::function<void(CouponPaymentResponse)> onCoupon, QWidget* parent)
    : QWidget(parent), _onCoupon(std::move(onCoupon)) {
  setObjectName("PaymentCouponWidget");
  ScreenWatch::follow(this, {}, [this] { _build(); });
  _build();
}

// The label does not exist until the first _build has made it, hence the check.
void PaymentCouponWidget::_refresh() {
  if (_display) _display->setText(_entry.text());
}

void PaymentCouponWidget::_build() {
  // A mode button calls _build from its own press handler, so the pressed button is among the
  // widgets being replaced while its handler still runs. They go through emptyLater and are not
  // deleted here directly.
  if (QLayout* old = layout()) {
    LayoutUtils::emptyLater(old);
    delete old;
  }
  const AppTheme theme = ThemeScope::current();
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(wi(24), hi(16), wi(24), hi(16));
  column->setSpacing(hi(14));
  auto* title = new QLabel(i18n("payment.couponPage.couponPayment"), this);
  title->setObjectName("PaymentCouponTitle");
  title->setAlignment(Qt::AlignCenter);
  title->setFont(KitStyle::boldFont(theme, spi(36)));
  KitStyle::inkText(title, KitStyle::Ink::primaryDark);
  column->addWidget(title);

  auto* modes = new QHBoxLayout();
  modes->setSpacing(wi(12));
  for (const auto& [key, text, percentage] : {std::tuple{"CouponByPercentage", "By Percentage", true},
                                              std::tuple{"CouponByAmount", "By Amount", false}}) {
    const bool chosen = _entry.isPercentage() == percentage;
    // A plain local for the lambda to capture in place of the structured binding.
    const bool p = percentage;
    auto* button = new Button({.key = key, .height = std::max(36, hi(80)),
                               .onPressed = [this, p] {
                                 // Pressing the mode that is already chosen also clears the value
                                 // to 0, as setPercentage does not compare the modes.
                                 _entry.setPercentage(p);
                                 _build();
                               },
                               .radius = 6, .text = text, .fontSize = spi(28),
                               .fontWeight = chosen ? QFont::Bold : QFont::Normal,
                               .backgroundInk = chosen ? KitStyle::Ink::primary : KitStyle::Ink::cardFill,
                               .borderInk = KitStyle::Ink::primary,
                               .textInk = chosen ? KitStyle::Ink::onPrimary : KitStyle::Ink::primary},
                              this);
    button->setProperty("selected", chosen);
    modes->addWidget(button, 1);
  }
  column->addLayout(modes);

  auto* row = new QHBoxLayout();
  row->setSpacing(wi(20));
  auto* grid = new QGridLayout();
  grid->setSpacing(wi(10));
  const QList<int> suggestions = PaymentCouponEntry::getSuggestions();
  // Fills two columns row by row: index 5, the suggestion 30, lands in row 2, column 1, both
  // counted from 0. The labels follow the current mode, which is one reason a mode switch needs a
  // rebuild.
  for (qsizetype i = 0; i < suggestions.size(); ++i) {
    const int n = suggestions[i];
    grid->addWidget(new Button({.key = "CouponSuggestion" + QString::number(n), .height = std::max(36, hi(90)),
                                .onPressed = [this, n] {
                                  _entry.setInput(n);
                                  _refresh();
                                },
                                .radius = 6, .noBorder = true, .text = _entry.suggestionLabel(n), .fontSize = spi(26),
                                .backgroundInk = KitStyle::Ink::primary},
                               this),
                    int(i / 2), int(i % 2));
  }
  row->addLayout(grid, 2);
  auto* right = new QVBoxLayout();
  right->setSpacing(hi(10));
  // Each build makes a new label and points _display at it, so _refresh writes to the label now on
  // screen and not to the one being removed.
  _display = new QLabel(_entry.text(), this);
  _display->setObjectName("CouponValue");
  _display->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  _display->setFont(KitStyle::boldFont(theme, spi(44)));
  KitStyle::inkText(_display, KitStyle::Ink::primaryDark);
  right->addWidget(_display);
  const int key = std::max(hi(100), 36);
  right->addWidget(new NumberKeyboard(
      [this](const VirtualNumberKey& k) {
        // The key's text is dereferenced just for string keys. A key that is neither text nor
        // backspace changes nothing.
        if (k.isString()) _entry.inputNumber(*k.text);
        else if (k.isAction(VirtualNumberKeyAction::backspace)) _entry.deleteNumber();
        _refresh();
      },
      {.keyHeight = key, .keyWidth = std::max(wi(130), 36), .iconSize = spi(30), .fontSize = spi(30), .margin = wi(4),
       .textInk = KitStyle::Ink::primary, .backgroundInk = KitStyle::Ink::primaryLight},
      this));
  right->addWidget(new Button({.key = "CouponEnter", .height = std::max(40, hi(100)),
                               .onPressed = [this] {
                                 // Both modes are scaled by 0.01: 15 per cent is handed on as
                                 // 0.15, and 1500 cents as 15.0 dollars. The entry is not cleared
                                 // afterwards.
                                 if (_onCoupon) _onCoupon(_entry.response());
                               },
                               .radius = 6, .noBorder = true, .text = i18n("payment.couponPage.enter"),
                               .fontSize = spi(32), .fontWeight = QFont::Bold, .backgroundInk = KitStyle::Ink::primaryDark},
                              this));
  row->addLayout(right, 3);
  column->addLayout(row, 1);
}

}  // namespace landscape
