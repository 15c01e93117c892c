/*
 * Builds the cash panel around one shared amount, held by the money text controller passed in.
 * Keys and one-touch buttons write to that controller, its changed signal copies the text into the
 * displayed field, and the pay buttons call the owner's callback. The static functions work out
 * the one-touch amounts in whole cents without touching a widget, and _build turns them into
 * buttons. A redraw replaces the widgets but keeps the typed amount and the replace flag, since
 * neither lives in a widget.
 */
#include "ui/front_ends/landscape/pages/payment_page/widgets/cash_view.h"

#include "extensions/double_extension.h"
#include "models/order/cash_price.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "models/store/data/data.h"
#include "services/store/data/data_service.h"
#include "ui/runtime/layout_utils.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/screen_watch.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/kit_style.h"
#include "ui/shared_widgets/money_text_controller.h"
#include "ui/shared_widgets/number_keyboard.h"
#include "utils/math_utils.h"

namespace landscape {

namespace {

// Whole cents of a dollar amount, rounded as the money rounding does (halves away from zero).

QString _cashViewMoney(qint64 cents) { return MathUtils::currencyFormat(double(cents) / 100.0); }

// One of the note amounts the quick-cash buttons offer, in dollars.
constexpr qint64 _cashViewNotes[] = {1, 5, 10, 20, 50, 100};

}  // namespace

CashView::CashView(const Order& order, MoneyTextController* tendered, std::function<void()> payCash,
                   bool replaceOnNextKey, QWidget* parent)
    : QWidget(parent), _order(order), _tendered(tendered), _payCash(std::move(payCash)),
      _replaceOnNextKey(replaceOnNextKey) {
  setObjectName("CashView");
  ScreenWatch::follow(this, {.holders = {DataService::providerName}}, [this] { _build(); });
  // With this view as the context, the connection ends with the view while the controller may live
  // on. An amount changed elsewhere on the page reaches the field the same way as a key pressed
  // here.
  if (_tendered) connect(_tendered, &MoneyTextController::changed, this, [this] { _showAmount(); });
  _build();
}

qint64 CashView::cashPriceCents(const Order& order, const std::optional<TipsSetting>& tips) {
  const qint64 price = tips && tips->paymentAdjustmentType == 1 ? CashPrice::discountedTotalCents(order, *tips) : 0;
  // The cap keeps the offer within what is owed: a discounted total of 1900 cents against a
  // balance of 1500 gives 1500. A negative balance gives a negative result, which showsCashPrice
  // turns down.
  return std::min(price, DoubleExtension::toCents(order.balanceAmount));
}

bool CashView::showsCashPrice(const Order& order, qint64 cashPriceCents) {
  // The cash price is worked out from the whole order, so it is offered only before the first
  // payment.
  return order.paymentList.isEmpty() && cashPriceCents > 0;
}

QList<qint64> CashView::quickCashCents(qint64 balanceCents, bool cashPriceShown) {
  // The size is tested after an amount is added, so the loop ends at limit + 1 amounts.
  const qsizetype limit = cashPriceShown ? 3 : 4;
  QList<qint64> amounts;
  for (const qint64 note : _cashViewNotes) {
    const qint64 step = note * 100;
    // The balance rounded up to a multiple of the note (a negative balance is cut toward zero).
    qint64 m = step * (balanceCents / step);
    // A remainder adds one step. For a balance of 1234 and the 5 note, step is 500, the division
    // leaves 1000, and one more step makes 1500. An exact multiple stays as it is, so the balance
    // itself can be offered.
    if (m < balanceCents) m += step;
    // Several notes can round to the same amount. A balance of 1234 gives 1300, 1500, 2000, 2000
    // again for the 20 note, 5000 and 10000, so five remain; with the cash price shown the loop
    // stops at 5000.
    if (amounts.contains(m)) continue;
    amounts.append(m);
    if (amounts.size() > limit) break;
  }
  return amounts;
}

void CashView::pressKey(const VirtualNumberKey& key) {
  if (!_tendered) return;
  // The first key of any kind clears the amount, a backspace included. The flag then stays off,
  // also through redraws, so later keys add to what was typed.
  if (_replaceOnNextKey) {
    _tendered->setCents(0);
    _replaceOnNextKey = false;
  }
  if (key.isString()) {
    const QString digits = *key.text;
    // A key may carry several digits, which are appended together; a text with any other character
    // is ignored. The empty test is needed because all_of is true for an empty range.
    if (digits.isEmpty() || !std::all_of(digits.begin(), digits.end(), [](QChar c) { return c.isDigit(); })) return;
    _tendered->setText(_tendered->text() + digits);
  } else if (key.isAction(VirtualNumberKeyAction::backspace)) {
    const QString text = _tendered->text();
    if (!text.isEmpty()) _tendered->setText(text.left(text.size() - 1));
  }
}

void CashView::_payWith(qint64 cents) {
  // The amount must be in the controller before the callback runs, since the callback is given
  // none; the other order would pay the previous amount.
  if (_tendered) _tendered->setCents(cents);
  if (_payCash) _payCash();
}

void CashView::_showAmount() {
  // Either end can be missing: _field is null while _build is replacing it, and the QPointer turns
  // null when the controller is deleted first.
  if (_field && _tendered) _field->setText(_tendered->text());
}

void CashView::_build() {
  // Everything is made again: the texts, the lengths and the store's cash discount.
  if (QLayout* old = layout()) {
    LayoutUtils::emptyLater(old);
    // A widget holds one layout at a time, so the old one must be gone before the new column is
    // set on this view; Qt would refuse the second.
    delete old;
  }
  _field = nullptr;
  const AppTheme theme = ThemeScope::current();
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(wi(24), hi(16), wi(24), hi(16));
  column->setSpacing(hi(14));

  // Total and balance.
  auto* totals = new QWidget(this);
  totals->setObjectName("CashViewTotals");
  KitStyle::paintedFrame(totals, {.fill = KitStyle::Ink::totalsFill, .border = KitStyle::Ink::divider, .radius = 6});
  auto* totalsColumn = new QVBoxLayout(totals);
  totalsColumn->setContentsMargins(wi(20), hi(10), wi(20), hi(10));
  // Adds one line to the totals frame. The name is a prefix: CashViewTotal gives
  // CashViewTotalLabel and CashViewTotalAmount.
  const auto row = [&](const QString& name, const QString& key, double amount, int size) {
    auto* line = new QHBoxLayout();
    auto* label = new QLabel(i18n(key), totals);
    label->setObjectName(name + "Label");
    label->setFont(KitStyle::font(theme, spi(size)));
    KitStyle::paletteText(label, KitStyle::Ink::text);
    auto* value = new QLabel(MathUtils::currencyFormat(amount), totals);
    value->setObjectName(name + "Amount");
    value->setFont(KitStyle::boldFont(theme, spi(size)));
    KitStyle::paletteText(value, KitStyle::Ink::primaryDark);
    line->addWidget(label);
    line->addStretch();
    line->addWidget(value);
    totalsColumn->addLayout(line);
  };
  row("CashViewTotal", "total", _order.totalAmount, 40);
  row("CashViewBalance", "balance", _order.balanceAmount, 30);
  column->addWidget(totals);

  // The tendered amount.
  auto* bar = new QWidget(this);
  bar->setObjectName("CashViewTenderedBar");
  KitStyle::paintedFrame(bar, {.fill = KitStyle::Ink::primaryLight, .radius = 6});
  auto* barRow = new QHBoxLayout(bar);
  barRow->setContentsMargins(wi(20), hi(8), wi(12), hi(8));
  auto* tenderedLabel = new QLabel(i18n("amountTendered"), bar);
  tenderedLabel->setObjectName("CashViewTenderedLabel");
  tenderedLabel->setFont(KitStyle::font(theme, spi(30)));
  KitStyle::paletteText(tenderedLabel, KitStyle::Ink::primaryDark);
  _field = new QLineEdit(bar);
  _field->setObjectName("TenderedInput");
  _field->setFont(KitStyle::boldFont(theme, spi(40)));
  // The field keeps its sheet: under a sheeted ancestor (a pane placed in its page) the toolkit
  // draws a field's own opaque panel over a frame painted under it.
  KitStyle::readOnlyField(_field, {.borderWidth = 1, .radius = 4, .text = KitStyle::Ink::primaryDark});
  _field->setFixedHeight(hi(80));
  _field->setMinimumWidth(wi(300));
  barRow->addWidget(tenderedLabel);
  barRow->addStretch();
  barRow->addWidget(_field, 1);
  column->addWidget(bar);
  // A new field starts empty and a redraw does not change the controller, so the current amount is
  // copied in here.
  _showAmount();

  // One-touch amounts beside the keypad.
  auto* padRow = new QHBoxLayout();
  padRow->setSpacing(wi(20));
  auto* scroll = new QScrollArea(this);
  scroll->setObjectName("CashViewQuickPay");
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  KitStyle::bareScroll(scroll);
  auto* quick = new QWidget(scroll->viewport());  // where it is shown (no move, no second restyle)
  quick->setObjectName("CashViewQuickPayColumn");
  auto* quickColumn = new QVBoxLayout(quick);
  quickColumn->setContentsMargins(0, 0, 0, 0);
  quickColumn->setSpacing(hi(10));
  const std::shared_ptr<const Data> data = DataService::storeData();
  // Without store data the settings count as absent, so the price cannot exceed 0 and no
  // cash-price button is made.
  const qint64 cashPrice = cashPriceCents(_order, data ? data->tipsSetting : std::nullopt);
  const bool priceShown = showsCashPrice(_order, cashPrice);
  const int quickHeight = hi(90);
  if (priceShown) {
    auto* face = new QWidget;
    auto* faceColumn = new QVBoxLayout(face);
    faceColumn->setContentsMargins(0, 0, 0, 0);
    faceColumn->setSpacing(0);
    for (const auto& [text, size] : {std::pair{i18n("cashDiscount"), 18}, std::pair{_cashViewMoney(cashPrice), 24}}) {
      auto* label = new QLabel(text, face);
      label->setAlignment(Qt::AlignCenter);
      label->setFont(KitStyle::boldFont(theme, spi(size)));
      KitStyle::paletteText(label, KitStyle::Ink::onPrimary);
      label->setAttribute(Qt::WA_TransparentForMouseEvents);
      faceColumn->addWidget(label);
    }
    // Mouse events pass through the face and its labels, so a press on the text reaches the
    // button.
    face->setAttribute(Qt::WA_TransparentForMouseEvents);
    quickColumn->addWidget(new Button({.key = "CashViewCashPrice", .height = quickHeight, .child = face,
                                       .onPressed = [this, cashPrice] { _payWith(cashPrice); }, .radius = 6,
                                       .noBorder = true, .backgroundInk = KitStyle::Ink::primaryDark},
                                      quick));
  }
  const QList<qint64> amounts = quickCashCents(DoubleExtension::toCents(_order.balanceAmount), priceShown);
  for (qsizetype i = 0; i < amounts.size(); ++i) {
    // The button's action captures this by value, because amounts is gone when _build returns
    // while the button lives on.
    const qint64 cents = amounts[i];
    quickColumn->addWidget(new Button({.key = "CashViewQuickCash" + QString::number(i), .height = quickHeight,
                                       .onPressed = [this, cents] { _payWith(cents); }, .radius = 6, .noBorder = true,
                                       .text = _cashViewMoney(cents), .fontSize = spi(26),
                                       .backgroundInk = KitStyle::Ink::primary},
                                      quick));
  }
  quickColumn->addStretch();
  scroll->setWidget(quick);
  // This must follow setWidget, which switches the background filling of its widget on.
  quick->setAutoFillBackground(false);  // what is behind the column shows through
  scroll->setFixedWidth(wi(260));
  padRow->addWidget(scroll);
  const int key = std::max(hi(110), 40);
  padRow->addWidget(new NumberKeyboard([this](const VirtualNumberKey& k) { pressKey(k); },
                                       {.keyHeight = key, .keyWidth = std::max(wi(150), 40), .iconSize = spi(34),
                                        .fontSize = spi(34), .margin = wi(5), .textInk = KitStyle::Ink::primary,
                                        .backgroundInk = KitStyle::Ink::primaryLight},
                                       this),
                    1, Qt::AlignTop);
  column->addLayout(padRow, 1);

  // Unlike the one-touch buttons, this one writes nothing first: it pays the amount as typed or
  // prefilled.
  column->addWidget(new Button({.key = "payCash", .height = hi(100), .onPressed = [this] {
                                  if (_payCash) _payCash();
                                },
                                .radius = 6, .noBorder = true, .text = i18n("payCash"), .fontSize = spi(34),
                                .fontWeight = QFont::Bold, .backgroundInk = KitStyle::Ink::primaryDark},
                               this));
}

}  // namespace landscape
