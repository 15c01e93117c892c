/*
 * Lets the user set a tip by percentage button or keypad and hands the amount to a callback. Both
 * ways of entry write the same _value in cents and then call _show(), which formats it for the
 * label. The callback is run only by the Add button, so closing the card with its glyph reports
 * nothing.
 */
#include "ui/front_ends/handheld/dialogs/credit_card_tips.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

#include "ui/front_ends/handheld/widgets/pay_kit/pay_kit.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/shared_widgets/dialog_card.h"
#include "ui/shared_widgets/number_entry/money_entry.h"

namespace handpos {

namespace {

// The locale is fixed to US English, so the format does not follow the device's settings: 1234
// cents reads $12.34.
QString _usd(qint64 cents) { return QLocale(QLocale::English, QLocale::UnitedStates).toCurrencyString(double(cents) / 100.0, "$"); }

}  // namespace

qint64 CreditCardTips::keyOn(qint64 cents, const QString& key) {
  // A fresh MoneyEntry is made from the current value for each key, so nothing but the cents
  // carries over between presses.
  MoneyEntry tip(MoneyEntry::Field::tip, cents);
  return tip.key(key) ? tip.cents() : cents;
}

qint64 CreditCardTips::percentOf(qint64 subtotalCents, int percent) {
  // Rounds once, at the end, with halves going away from zero: 15 % of 1999 is 299.85, which gives
  // 300 cents.
  return qint64(std::llround(double(subtotalCents) * percent / 100.0));
}

CreditCardTips::CreditCardTips(qint64 startCents, qint64 subtotalCents, std::function<void(qint64)> onAdd, QWidget* parent)
    : QWidget(parent), _value(startCents), _subtotal(subtotalCents), _onAdd(std::move(onAdd)) {
  setObjectName("CreditCardTips");
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  QPointer<CreditCardTips> self(this);
  auto* card = new DialogCard({.key = "CreditCardTipsCard",
                               .titleLook = DialogCard::TitleLook::band,
                               .title = QStringLiteral("Add Tips"),
                               .titleHeight = hi(48),
                               .titleFontSize = spi(18),
                               .onClose = [self] { if (self) PayKit::closePage(self); },
                               .radius = 8,
                               .width = wi(330),
                               .padding = QMargins(wi(14), hi(12), wi(14), hi(14)),
                               .spacing = hi(10)},
                              this);
  outer->addWidget(card);
  auto* valueRow = new QHBoxLayout;
  valueRow->addWidget(PayKit::label(QStringLiteral("Amount"), "CreditCardTipsAmountLabel", 16, false,
                                    KitStyle::Ink::secondaryText, card));
  _amount = PayKit::label(QString(), "CreditCardTipsAmount", 22, true, KitStyle::Ink::text, card);
  _amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  valueRow->addWidget(_amount, 1);
  card->body()->addLayout(valueRow);
  auto* percents = new QHBoxLayout;
  percents->setSpacing(wi(6));
  for (const int p : {10, 15, 18, 20}) {
    // The caption uses the same percentOf() as the click below, so the sum on the button is
    // exactly the one it sets.
    auto* b = PayKit::button(QStringLiteral("%1%\n%2").arg(p).arg(_usd(percentOf(_subtotal, p))),
                             "CreditCardTipsPercent-" + QString::number(p), PayKit::Look::outlined, 13, 52, card);
    percents->addWidget(b, 1);
    connect(b, &QPushButton::clicked, this, [this, p] {
      // A percentage replaces what was typed, and later keys go on from it: after 300 cents, the
      // key "5" makes 3005 if the tip's limit allows it.
      _value = percentOf(_subtotal, p);
      _show();
    });
  }
  card->body()->addLayout(percents);
  card->body()->addLayout(PayKit::keypad(PayKit::kAmountKeys, "CreditCardTipsKey-", 20, 48, 6, card,
                                         [this](const QString& key) { press(key); }));
  auto* add = PayKit::button(QStringLiteral("Add"), "CreditCardTipsAdd", PayKit::Look::filled, 17, 46, card);
  card->body()->addWidget(add);
  connect(add, &QPushButton::clicked, this, [this] {
    // The value is handed over before the page is asked to close, while this widget is certain to
    // exist. An empty callback is skipped, since calling one would throw.
    if (_onAdd) _onAdd(_value);
    PayKit::closePage(this);
  });
  // The label was created without text; this shows the starting value.
  _show();
}

void CreditCardTips::press(const QString& key) {
  _value = keyOn(_value, key);
  _show();
}

// The label does not follow _value by itself, so every change of _value has to be followed by this
// call.
void CreditCardTips::_show() { _amount->setText(_usd(_value)); }

}  // namespace handpos
