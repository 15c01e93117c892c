/*
 * Shows an order's total, balance and tendered cash, and turns presses on the keypad, the
 * quick-cash buttons and "Pay Cash" into calls on the given Actions. The amounts are written into
 * labels once, in the constructor, and nothing here updates them, so a changed tendered amount
 * appears when the widget is made anew. A quick-cash press sets the tendered amount and then pays,
 * while "Pay Cash" pays with what the owner already holds. An action left empty is skipped.
 */
#include "ui/front_ends/landscape/pages/payment_page/card_order_payment_page/widgets/payment_input_and_cash_widget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>


#include <cmath>

#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/kit_style.h"
#include "ui/shared_widgets/number_keyboard.h"
#include "utils/math_utils.h"

namespace landscape {

namespace {

// Keep these ascending: the loop below keeps an amount just when it is above the last one kept, so
// a small note placed late would be lost.
constexpr qint64 _quickCashNotes[] = {1, 5, 10, 20, 50, 100};

// The labels become children of the parent given, but the returned layout has no owner until the
// caller adds it to another layout. The key is the stem of both object names, as in
// "CardCashTotalLabel" and "CardCashTotalAmount".
QHBoxLayout* _cashRow(QWidget* parent, const QString& key, const QString& label, double amount, int size, bool bold) {
  const AppTheme theme = ThemeScope::current();
  auto* row = new QHBoxLayout();
  auto* name = new QLabel(label, parent);
  name->setObjectName(key + "Label");
  name->setFont(KitStyle::font(theme, spi(size)));
  KitStyle::inkText(name, KitStyle::Ink::text);
  auto* value = new QLabel(MathUtils::currencyFormat(amount), parent);
  value->setObjectName(key + "Amount");
  // The bold flag affects the amount alone; the name beside it stays in the regular weight.
  value->setFont(bold ? KitStyle::boldFont(theme, spi(size)) : KitStyle::font(theme, spi(size)));
  KitStyle::inkText(value, KitStyle::Ink::primaryDark);
  row->addWidget(name);
  row->addStretch();
  row->addWidget(value);
  return row;
}

}  // namespace

// For 23.40 the whole amount is 24, and the notes give 24, 25, 30, 40 and 50; the limit of five is
// then reached, so 100 is not tried.
QList<double> PaymentQuickCashWidget::getQuickPayButtons(double amount) {
  // The small subtraction absorbs floating-point noise: a sum that comes out as 20.0000000001
  // stays 20 instead of being rounded up to 21.
  const qint64 a = qint64(std::ceil(amount - 1e-9));
  QList<double> out;
  // Lower than any possible amount, so the first note's result is always kept.
  qint64 last = -1;
  for (const qint64 n : _quickCashNotes) {
    if (out.size() >= 5) break;
    // Integer division rounded up: for 24 and a note of 5, 28 / 5 is 5, which makes 25. The
    // minimum of 1 covers an amount of zero or less, where the result is the plain notes 1, 5, 10,
    // 20 and 50.
    const qint64 multiple = std::max<qint64>(1, (a + n - 1) / n);
    const qint64 m = n * multiple;
    // Drops repeats. For exactly 100 each note gives 100, so a single button remains.
    if (m > last) {
      out.append(double(m));
      last = m;
    }
  }
  return out;
}

PaymentQuickCashWidget::PaymentQuickCashWidget(double amount, std::function<void(double)> onSelect, QWidget* parent)
    : QWidget(parent) {
  setObjectName("PaymentQuickCashWidget");
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(hi(10));
  const QList<double> amounts = getQuickPayButtons(amount);
  for (qsizetype i = 0; i < amounts.size(); ++i) {
    const double m = amounts[i];
    // The key carries the position and not the amount: "CardQuickCash0" is the smallest amount
    // offered. The callback and the amount are captured by value, as the constructor's variables
    // are gone by the time of a press.
    column->addWidget(new Button({.key = "CardQuickCash" + QString::number(i), .height = std::max(36, hi(90)),
                                  .onPressed = [onSelect, m] {
                                    if (onSelect) onSelect(m);
                                  },
                                  .radius = 6, .noBorder = true, .text = MathUtils::currencyFormat(m), .fontSize = spi(26),
                                  .backgroundInk = KitStyle::Ink::primary},
                                 this));
  }
  column->addStretch();
}

PaymentInputAndCashWidget::PaymentInputAndCashWidget(double total, double balance, double tendered, Actions actions,
                                                     QWidget* parent)
    : QWidget(parent), _actions(std::move(actions)) {
  setObjectName("PaymentInputAndCashWidget");
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(wi(24), hi(16), wi(24), hi(16));
  column->setSpacing(hi(14));
  column->addLayout(_cashRow(this, "CardCashTotal", "Total", total, 40, true));
  column->addLayout(_cashRow(this, "CardCashBalance", "Balance", balance, 30, true));

  auto* bar = new QWidget(this);
  bar->setObjectName("CardCashTenderedBar");
  KitStyle::paintedFrame(bar, {.fill = KitStyle::Ink::primaryLight, .radius = 6});
  auto* barRow = new QVBoxLayout(bar);
  barRow->setContentsMargins(wi(20), hi(8), wi(20), hi(8));
  barRow->addLayout(_cashRow(bar, "CardCashTendered", "Amount Tendered", tendered, 34, true));
  column->addWidget(bar);

  auto* padRow = new QHBoxLayout();
  padRow->setSpacing(wi(20));
  // The suggestions are worked out from the balance still due, not from the total.
  auto* quick = new PaymentQuickCashWidget(balance, [this](double m) { quickPay(m); }, this);
  quick->setFixedWidth(std::max(100, wi(260)));
  padRow->addWidget(quick);
  const int key = std::max(hi(110), 40);
  padRow->addWidget(new NumberKeyboard(
                        [this](const VirtualNumberKey& k) {
                          if (k.isString()) inputNumber(*k.text);
                          else if (k.isAction(VirtualNumberKeyAction::backspace)) deleteNumber();
                        },
                        {.keyHeight = key, .keyWidth = std::max(wi(150), 40), .iconSize = spi(34), .fontSize = spi(34),
                         .margin = wi(5), .textInk = KitStyle::Ink::primary, .backgroundInk = KitStyle::Ink::primaryLight},
                        this),
                    1, Qt::AlignTop);
  column->addLayout(padRow, 1);
  column->addWidget(new Button({.key = "CardPayCash", .height = std::max(40, hi(100)),
                                .onPressed = [this] {
                                  // No amount is passed: the owner pays with the tendered amount
                                  // it holds.
                                  if (_actions.payCash) _actions.payCash();
                                },
                                .radius = 6, .noBorder = true, .text = "Pay Cash", .fontSize = spi(34),
                                .fontWeight = QFont::Bold, .backgroundInk = KitStyle::Ink::primaryDark},
                               this));
}

void PaymentInputAndCashWidget::inputNumber(const QString& key) {
  if (_actions.inputKey) _actions.inputKey(key);
}

void PaymentInputAndCashWidget::deleteNumber() {
  if (_actions.deleteDigit) _actions.deleteDigit();
}

// The order matters: payCash takes no amount, so the tendered amount must be set before it, or the
// payment would go by the earlier one.
void PaymentInputAndCashWidget::quickPay(double amount) {
  if (_actions.setTendered) _actions.setTendered(amount);
  if (_actions.payCash) _actions.payCash();
}

}  // namespace landscape
