/*
 * Takes a card payment on the guest's tablet: the guest picks a tip, the terminal charges the
 * card, and the result leads to a signature, a receipt, a retry or the cashier. The tip buttons,
 * the custom field and the number pad all write one tip value, which the total and the charge both
 * read. Pay starts _payWork(), a coroutine that shows the card prompt, waits for the terminal and
 * then chooses the next screen. A flag for a charged but not yet recorded card lasts across
 * presses, so a further press records instead of charging. Two dialogs cover the failures: one to
 * try again, one that sends the order to the counter.
 */
#include "ui/front_ends/tablet/pages/credit_card_page/tablet_credit_card_page.h"
#include "ui/runtime/status_alert.h"
#include "providers/order_provider/order_session.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

#include "hooks/use_keyboard_visible.h"
#include "ui/shared_widgets/number_keyboard.h"
#include "local_storage/local_storage.h"
#include "models/pos_setting/device_setting.h"
#include "models/store/data/data.h"
#include "platform/app_theme.h"
#include "platform/asset_paths.h"
#include "platform/firebase_analytics_utils.h"
#include "providers/surcharge_discount_provider/surcharge_discount_notifier.h"
#include "services/http/log/log_service.h"
#include "services/store/data/data_service.h"
#include "services/store/order/order_service.h"
#include "services/store/payment/payment_printer.h"
#include "services/store/payment/card_sale.h"
#include "services/store/payment/payment_service.h"
#include "services/store/payment/tender_gate.h"
#include "ui/front_ends/tablet/pages/payment_page/checkout_countdown.h"
#include "ui/front_ends/tablet/tablet_routes.h"
#include "ui/front_ends/tablet/tablet_texts.h"
#include "ui/front_ends/tablet/widgets/cash_view/cash_view.h"
#include "ui/front_ends/tablet/widgets/header/page_headers.h"
#include "ui/runtime/guarded_action.h"
#include "ui/runtime/loading_widget.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/credit_card_page_swipe_alert.h"
#include "ui/shared_widgets/dialog_card.h"
#include "ui/shared_widgets/kit_dialog.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/async/debouncer.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"
#include "utils/math_utils.h"

namespace tablet {
namespace {

// Rounds to the nearest cent instead of cutting off, because a decimal amount is often stored
// slightly low: 4.35 * 100 comes out as 434.99999999999994, which rounds to 435 but would be cut
// to 434.
qint64 _cents(double dollars) { return std::llround(dollars * 100.0); }

// The size is given unscaled and goes through spi() here, so callers must not scale it themselves.
QLabel* _label(QWidget* parent, const QString& key, const QString& text, int size, int weight, KitStyle::Ink ink) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(key);
  label->setAlignment(Qt::AlignCenter);
  label->setWordWrap(true);
  label->setFont(KitStyle::font(ThemeScope::current(), spi(size), weight));
  KitStyle::inkText(label, ink);
  return label;
}

// The side is a bounding box, since the proportions are kept: a 200 by 100 picture with side 160
// becomes 160 by 80. When the file cannot be loaded the label stays empty and the dialog still
// opens.
QLabel* _picture(QWidget* parent, const QString& asset, int side) {
  auto* picture = new QLabel(parent);
  picture->setObjectName("CreditCardPagePicture");
  const QPixmap pixmap(AssetPaths::path(asset));
  if (!pixmap.isNull()) picture->setPixmap(pixmap.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation));
  picture->setAlignment(Qt::AlignCenter);
  return picture;
}

// Installs a layout on the owner, so call it once, on a widget that has none yet. The caller fills
// the returned card through its body().
DialogCard* _card(QWidget* owner, const char* key) {
  auto* outer = new QVBoxLayout(owner);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* card = new DialogCard({.key = QString::fromLatin1(key),
                               .titleLook = DialogCard::TitleLook::none,
                               .radius = ri(20),
                               .width = wi(900),
                               .padding = QMargins(wi(50), hi(50), wi(50), hi(50)),
                               .spacing = hi(30)},
                              owner);
  outer->addWidget(card);
  return card;
}

// The message of the terminal, translated when it is a key.
QString _shown(const QString& message) {
  return Translations::instance().contains(message) ? i18n(message) : message;
}

// Answers false when no device setting or no terminal setting is stored. _payWork() asks twice:
// before the charge, to decide whether the sale is recorded straight away, and after it, to decide
// whether the signature page comes next.
bool _signatureAsked() {
  const std::optional<DeviceSetting> setting = LocalStorage::tabletOrderDeviceSetting();
  return setting && setting->creditCardTerminal && setting->creditCardTerminal->requestSignature;
}

// Closes a dialog route if it is still on its navigator.
void _close(QPointer<Navigator> nav, QPointer<Route> route) {
  if (!nav || !route) return;
  // Removes this exact route instead of popping the top one, because another dialog may have been
  // opened above it in the meantime. A route that has already left the stack is left alone, so
  // closing twice does no harm.
  if (nav->stack().contains(route.data())) nav->removeRoute(route);
}

}  // namespace

// --- CreditCardPageErrorAlert ---

CreditCardPageErrorAlert::CreditCardPageErrorAlert(const QString& iconName, const QString& message, std::function<void()> onOk,
                                                   QWidget* parent)
    : QWidget(parent) {
  setObjectName("CreditCardPageErrorAlert");
  // The action is moved into the countdown, and the OK button below is given the countdown instead
  // of the action itself.
  _countdown = new CheckoutCountdown(this, std::move(onOk));
  DialogCard* card = _card(this, "CreditCardPageErrorAlertCard");
  // The icon name is the bare file name: "warning" becomes assets/images/warning.png.
  card->body()->addWidget(_picture(card, QStringLiteral("assets/images/") + iconName + QStringLiteral(".png"), wi(160)));
  card->body()->addWidget(_label(card, QStringLiteral("CreditCardPageErrorAlertMessage"), _shown(message), 36, QFont::Normal,
                                 KitStyle::Ink::text));
  card->body()->addWidget(countdownOkButton(QStringLiteral("CreditCardPageErrorAlertOk"), _countdown, card), 0, Qt::AlignHCenter);
}

// --- CreditCardPageChange2Cash ---

CreditCardPageChange2Cash::CreditCardPageChange2Cash(std::function<void()> onClose, bool atCounter, QWidget* parent)
    : QWidget(parent), _handOverState(std::make_shared<CounterHandOver>()) {
  setObjectName("CreditCardPageChange2Cash");
  const Order::Ptr onScreen = OrderService::read()->state();
  // The lease is kept in the shared state and not in the widget, because the hand-over may still
  // be running after the dialog has closed and needs the lease at its end.
  _handOverState->lease = OrderSession::read()->adopt(onScreen);
  // Here the order has already gone to the counter. Marking the state done makes a later
  // _handOver() return at its first line, so closing the dialog does not hold the order a second
  // time.
  if (atCounter) {
    _handOverState->done = true;
    _handOverState->lease.handOver();
  }
  // OK and the countdown close it after the order has gone to the counter (not awaited: the
  // guest is not kept waiting for the store).
  const std::shared_ptr<CounterHandOver> handOver = _handOverState;
  _onClose = [handOver, onClose = std::move(onClose)] {
    // The lambda captures the shared state and not the dialog, so the task can outlive it. A QCoro
    // task runs at once up to its first wait, so done is already set when onClose() takes the
    // dialog away.
    spawn(_handOver(handOver, false), nullptr);
    if (onClose) onClose();
  };
  _countdown = new CheckoutCountdown(this, _onClose);
  DialogCard* card = _card(this, "CreditCardPageChange2CashCard");
  card->body()->addWidget(_label(card, QStringLiteral("CreditCardPageChange2CashTitle"),
                                 say("kiosk.creditCard.paymentFailed", "Payment failed"), 44, QFont::Bold, KitStyle::Ink::text));
  card->body()->addWidget(_picture(card, QStringLiteral("assets/images/warning.png"), wi(160)));
  const Order::Ptr order = OrderService::read()->state();
  // Without an order or a number the line is left out, so the guest does not see a bare "Order #".
  if (order && !order->orderNumber.isEmpty())
    card->body()->addWidget(_label(card, QStringLiteral("CreditCardPageChange2CashOrder"),
                                   say("kiosk.payment.order", "Order #") + order->orderNumber, 44, QFont::Bold,
                                   KitStyle::Ink::primaryDark));
  card->body()->addWidget(_label(card, QStringLiteral("CreditCardPageChange2CashText"),
                                 say("kiosk.creditCard.proceedToCashier", "Please proceed to the cashier to pay."), 34,
                                 QFont::Normal, KitStyle::Ink::secondaryText));
  auto* row = new QHBoxLayout;
  const std::shared_ptr<const Data> data = DataService::storeData();
  // The print button needs the store data, its self-order setting and the flag in it; if one is
  // missing, there is no button.
  const bool print = data && data->selfOrderSetting && data->selfOrderSetting->printUnpaidReceiptOnFail;
  // Without printing, OK stands between two stretches and is centred. With printing, the single
  // stretch lies between the buttons and pushes them to opposite sides.
  if (!print) row->addStretch(1);
  row->addWidget(countdownOkButton(QStringLiteral("CreditCardPageChange2CashOk"), _countdown, card));
  if (print) {
    row->addStretch(1);
    _printAction = new GuardedAction(this, {.name = QStringLiteral("CreditCardPageChange2CashPrint"),
                                            .work = [this](GuardedRun& run) { return _print(run); },
                                            .mask = false});
    QPointer<CreditCardPageChange2Cash> self(this);
    auto* printButton = new Button({.key = QStringLiteral("CreditCardPageChange2CashPrint"),
                                    .height = hi(100),
                                    .width = wi(320),
                                    .onPressed =
                                        [self] {
                                          // The dialog can be gone by the time the debounced call
                                          // runs, so self is tested again inside it.
                                          Debouncer::debounce(kPrintTag, kPrintDebounceMs, self, [self] {
                                            if (self) self->_printAction->trigger();
                                          });
                                        },
                                    .radius = ri(12),
                                    .elevation = 0,
                                    .text = say("kiosk.creditCard.printOrder", "Print Order"),
                                    .fontSize = spi(34),
                                    .textInk = KitStyle::Ink::onPrimary},
                                   card);
    waitWhileRunning(printButton, {_printAction});
    row->addWidget(printButton);
  } else {
    row->addStretch(1);
  }
  card->body()->addLayout(row);
}

// Holds the order for the counter, prints it if asked, then gives up the lease; the result tells
// whether it was printed. It works on the shared state and not on the dialog, and the pointer is
// passed by value so that the coroutine keeps the state alive across its waits.
QCoro::Task<bool> CreditCardPageChange2Cash::_handOver(std::shared_ptr<CounterHandOver> handOver, bool print) {
  if (handOver->done) co_return false;
  // Set before the first wait. OK, the countdown and Print can all lead here, and whichever comes
  // second finds the flag and returns without holding or printing again.
  handOver->done = true;
  const std::shared_ptr<OrderService> orders = OrderService::read();
  const Order::Ptr order = orders->state();
  bool printed = false;
  if (order && !order->id.isEmpty()) {
    try {
      const bool held = co_await orders->holdOrder();
      // Printing depends on a successful hold: an order the store did not take is not printed as
      // one waiting at the counter.
      if (held && print) {
        // Read again without a lock: the tablet lets the order go.
        const Order::Ptr reloaded = co_await orders->getOrderById(order->id, false);
        if (reloaded) printed = co_await PaymentPrinter::installed()->printOrder(reloaded);
      }
    } catch (const std::exception& e) {
      qCWarning(lcUi) << "tablet: the order was not handed to the counter:" << e.what();
    }
  }
  // Outside the try and the order check, so the lease is given up also when there was no order to
  // hold or when holding, reloading or printing threw.
  const Left left = co_await handOver->lease.leave(Road::cashFallBack);
  if (left != Left::released) qCWarning(lcUi) << "tablet: the order sent to the counter was not released";
  co_return printed;
}

QCoro::Task<ActionAnswer> CreditCardPageChange2Cash::_print(GuardedRun& run) {
  // Stopped first, or the countdown could close the dialog while the printer is still working.
  _countdown->stop();
  const bool printed = co_await _handOver(_handOverState, true);
  if (!printed) qCWarning(lcUi) << "tablet: the unpaid receipt was not printed";
  // pageGone() is tested before the member is read, as the dialog may have been destroyed during
  // the wait. _onClose calls _handOver() once more, which returns at once because done is set, so
  // what remains is the caller's own closing step.
  if (!run.pageGone() && _onClose) _onClose();
  co_return ActionAnswer::dropped();
}

// --- TabletOrderCreditCardPage ---

TabletOrderCreditCardPage::TabletOrderCreditCardPage(QWidget* parent) : PageBase(parent) {
  setObjectName("TabletOrderCreditCardPage");
  KitStyle::fill(this, KitStyle::Ink::cardFill);
  _pay = new GuardedAction(this, {.name = QStringLiteral("CreditCardPagePay"),
                                  .work = [this](GuardedRun& run) { return _payWork(run); },
                                  // The card prompt covers the page while the terminal works.
                                  .mask = false});
  KeyboardVisibility* keyboard = useKeyboardVisible(this);
  QPointer<TabletOrderCreditCardPage> self(this);
  // The keyboard hides the footer and the number pad, and gives them back; nothing is made
  // again, so the custom field being typed in keeps its focus and its text.
  connect(keyboard, &KeyboardVisibility::changed, this, [self] {
    if (self) self->_keyboardChanged();
  });
  spawn(FirebaseAnalyticsUtils::logScreenView(QStringLiteral("CreditCardPage")), this);
  shows({OrderService::providerName});
}

QString TabletOrderCreditCardPage::_amountText() const {
  // What the card pays for this order now, whichever page came before.
  const Order::Ptr order = OrderService::read()->state();
  const std::shared_ptr<const Data> data = DataService::storeData();
  // The tip passes through the same rounding as in the charge request, so the total shown agrees
  // with the tip sent to the terminal. No tip chosen counts as zero, and no order gives a total of
  // zero.
  const qint64 cents =
      order ? CardSale::chargeOf(*order, std::nullopt, _cents(_tip.value_or(0)), data ? data->tipsSetting : std::nullopt)
                  .amountCents()
            : 0;
  // The amount replaces the {args} mark; a translation without that mark would show no amount.
  // Cents become dollars here: 2350 is formatted as 23.5.
  return say("kiosk.creditCard.total", "Total: {args}")
      .replace(QStringLiteral("{args}"), MathUtils::currencyFormat(double(cents) / 100.0));
}

// Makes the whole page from the current state and can run again, as it does when an approved sale
// could not be recorded. What the guest chose lives in members (tip, custom amount, open number
// pad) and is put back onto the new widgets.
void TabletOrderCreditCardPage::build() {
  const Order::Ptr order = OrderService::read()->state();
  try {
    _suggestions = order ? TipSelect::getTipsSuggestion(order->orderType, order->subtotalAmount) : QList<TipSelection>{};
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "tablet: no tip suggestions:" << e.what();
    _suggestions.clear();
  }
  // The default suggestion is applied on the first build alone. Otherwise a rebuild after "No Tip"
  // would silently put the default tip back.
  if (!_tipChosenOnce) {
    _tipChosenOnce = true;
    for (const TipSelection& one : _suggestions)
      if (one.isDefault) {
        _tip = one.tip;
        break;
      }
  }
  // Qt refuses a second layout on a widget that still has one, so the old one goes before the new
  // column is made.
  delete layout();
  // Direct children are enough, since each deletes its own children. A recursive list would hold
  // widgets that are already gone when their turn comes.
  qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
  _tiles.clear();
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(new SecondarySimpleHeader(QStringLiteral("Select Tip"), this));
  auto* body = new QWidget(this);
  body->setObjectName("CreditCardPageContent");
  auto* content = new QVBoxLayout(body);
  content->setContentsMargins(wi(100), hi(50), wi(100), hi(40));
  content->setSpacing(hi(40));
  _amount = _label(body, QStringLiteral("CreditCardPageTotal"), _amountText(), 60, QFont::Bold, KitStyle::Ink::text);
  content->addWidget(_amount);
  _tipLabel = _label(body, QStringLiteral("CreditCardPageTipLabel"), say("kiosk.creditCard.tipSelection", "Select a tip"), 40,
                     QFont::Normal, KitStyle::Ink::secondaryText);
  content->addWidget(_tipLabel);
  auto* tiles = new QHBoxLayout;
  tiles->setSpacing(wi(40));
  tiles->addStretch(1);
  QPointer<TabletOrderCreditCardPage> self(this);
  for (const TipSelection& one : _suggestions) {
    QString text;
    // The percentage is rounded to a whole number above the amount: 18 percent and a tip of 4.5
    // read "18%" and "$4.50" on two lines. A suggestion without a percentage shows the amount
    // alone.
    if (one.percentage) text = QString::number(std::llround(*one.percentage)) + QStringLiteral("%\n");
    text += QStringLiteral("$") + QString::number(one.tip, 'f', 2);
    // Both sides use the width scale, which keeps the tile square. The press handler holds its own
    // copy of the suggestion, so it does not depend on the list, which the next build replaces.
    auto* tile = new Button({.key = QStringLiteral("CreditCardPageContentTipSelection_%1").arg(one.index),
                             .height = wi(326),
                             .width = wi(326),
                             .onPressed = [self, one] { if (self) self->onTipSelect(one); },
                             .radius = ri(20),
                             .noBorder = true,
                             .elevation = 0,
                             .text = text,
                             .fontSize = spi(56),
                             .fontWeight = QFont::Bold},
                            body);
    // _refresh() reads this value back to find the chosen tile.
    tile->setProperty("tip", one.tip);
    _tiles << tile;
    tiles->addWidget(tile);
  }
  tiles->addStretch(1);
  content->addLayout(tiles);
  auto* field = new QLineEdit(body);
  field->setObjectName("CreditCardPageCustomTip");
  field->setPlaceholderText(QStringLiteral("Custom"));
  field->setAlignment(Qt::AlignCenter);
  field->setFont(KitStyle::font(ThemeScope::current(), spi(40)));
  field->setFixedSize(wi(600), hi(110));
  field->setInputMethodHints(Qt::ImhDigitsOnly);
  KitStyle::readOnlyField(field, {.borderWidth = 2, .radius = ri(12), .text = KitStyle::Ink::text, .outline = KitStyle::Ink::outline});
  // Comes after the read-only styling on purpose: this line and the next make the field accept
  // typing and focus whatever that call has set.
  field->setReadOnly(false);
  field->setFocusPolicy(Qt::StrongFocus);
  // Brings a custom amount back after a rebuild.
  if (_custom) field->setText(_customMask.text());
  // textEdited reports the user's typing but not setText(). customEdited() rewrites the field with
  // setText(), and with textChanged it would call itself again.
  connect(field, &QLineEdit::textEdited, this, [self](const QString& text) {
    if (self) self->customEdited(text);
  });
  _customField = field;
  field->installEventFilter(this);
  content->addWidget(field, 0, Qt::AlignHCenter);
  // The program's own number pad for the custom tip: a tablet's screen may show no keyboard of
  // its own. Its keys fill the amount from the right, as typed digits do.
  auto* keypad = new Keypad(
      [self] {
        // Backspace goes through the same path as typing: with 12.34 in the field, 12.3 is passed
        // on and customEdited() hands the digits 123 to the mask.
        if (!self || !self->_customField) return;
        const QString text = self->_customField->text();
        self->customEdited(text.isEmpty() ? text : text.chopped(1));
      },
      [self](const QString& key) {
        // A key is added at the end and the whole text read again: 12.34 and the key 5 give the
        // digits 12345.
        if (self && self->_customField) self->customEdited(self->_customField->text() + key);
      },
      {.childAspectRatio = 3.3, .spacing = wi(8)}, body);
  keypad->setObjectName("CreditCardPageTipKeypad");
  keypad->setFixedSize(wi(600), keypad->heightForWidth(wi(600)));
  _keypad = keypad;
  content->addWidget(keypad, 0, Qt::AlignHCenter);
  auto* none = new QPushButton(QStringLiteral("No Tip"), body);
  none->setObjectName("CreditCardPageNoTip");
  none->setFont(KitStyle::font(ThemeScope::current(), spi(40), QFont::Medium));
  // A text in the theme colour on no face of its own.
  KitStyle::applyThemedFace(none, [](const AppTheme& now) -> KitStyle::FaceStyle {
    return {.background = Qt::transparent, .text = AppTheme::color(now.primaryColor), .radius = 0,
            .pressed = Qt::transparent};
  });
  none->setCursor(Qt::PointingHandCursor);
  connect(none, &QPushButton::clicked, this, [self] { if (self) self->noTip(); });
  content->addWidget(none, 0, Qt::AlignHCenter);
  content->addStretch(1);
  column->addWidget(body, 1);

  // The footer, shown only while the keyboard is hidden.
  {
    auto* footer = new QWidget(this);
    footer->setObjectName("CreditCardPageFooter");
    // The visibility is read once here because the changed signal reports later changes, not a
    // keyboard that is already open.
    footer->setVisible(!useKeyboardVisible(this)->visible());
    _footer = footer;
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(wi(100), hi(20), wi(100), hi(60));
    row->setSpacing(wi(60));
    auto* cancel = new Button({.key = QStringLiteral("CreditCardPageFooterCancel"),
                               .height = hi(120),
                               .onPressed =
                                   [self] {
                                     // A charged card waits to be recorded here; leaving would let the
                                     // guest pay again elsewhere.
                                     if (!self || self->_approvedUnrecorded || self->_pay->isRunning()) return;
                                     if (Navigator* nav = Navigator::of(self)) nav->maybePop();
                                   },
                               .radius = ri(14),
                               .elevation = 0,
                               .text = say("kiosk.creditCard.cancel", "Cancel"),
                               .fontSize = spi(40),
                               .backgroundInk = KitStyle::Ink::cardFill,
                               .borderInk = KitStyle::Ink::primary,
                               .textInk = KitStyle::Ink::primary},
                              footer);
    // This state is fixed when the footer is made, so _payWork() builds the page again to turn
    // Cancel off. The press handler tests the flag too, which covers a flag set after the build.
    cancel->setEnabled(!_approvedUnrecorded);
    auto* pay = new Button({.key = QStringLiteral("CreditCardPageFooterPay"),
                            .height = hi(120),
                            .onPressed = [self] { if (self) self->payPressed(); },
                            .radius = ri(14),
                            .elevation = 0,
                            .text = say("kiosk.creditCard.pay", "Pay"),
                            .fontSize = spi(40),
                            .fontWeight = QFont::Bold,
                            .textInk = KitStyle::Ink::onPrimary},
                           footer);
    waitWhileRunning(pay, {_pay});
    row->addWidget(cancel, 1);
    row->addWidget(pay, 1);
    column->addWidget(footer);
  }
  // The new widgets know nothing of the page's state: this call restores the open or closed number
  // pad, and the next one the total and the colours of the tiles.
  _showKeypad();
  _refresh();
}

void TabletOrderCreditCardPage::_keyboardChanged() {
  const bool keyboard = useKeyboardVisible(this)->visible();
  if (_footer) _footer->setVisible(!keyboard);
  _showKeypad();
}

void TabletOrderCreditCardPage::_showKeypad() {
  // The pad takes the place of the "Select a tip" line, so the page keeps its footer in view.
  const bool shown = _keypadOpen && !useKeyboardVisible(this)->visible();
  // Pad and tip label are swapped, so one of the two is visible at a time. _keypadOpen is not
  // changed by the device keyboard, so a pad that was open comes back when the keyboard closes.
  if (_keypad) _keypad->setVisible(shown);
  if (_tipLabel) _tipLabel->setVisible(!shown);
}

void TabletOrderCreditCardPage::_refresh() {
  if (_amount) _amount->setText(_amountText());
  for (const QPointer<Button>& tile : _tiles) {
    if (!tile) continue;
    // Compared in whole cents, so tiny differences between doubles do not matter: 3.6 and 3.5999
    // are both 360. A custom amount marks no tile, even when it equals one.
    const bool chosen = !_custom && _tip && _cents(*_tip) == _cents(tile->property("tip").toDouble());
    tile->setProperty("chosen", chosen);
    if (chosen) tile->setInks(KitStyle::Ink::primary, std::nullopt, KitStyle::Ink::onPrimary);
    else tile->setInks(KitStyle::Ink::tagFill, std::nullopt, KitStyle::Ink::secondaryText);
  }
}

// Leaving custom mode empties the mask and the field, but leaves the tip alone, as the caller has
// already set the new one. clear() does not emit textEdited, so customEdited() does not run and
// overwrite that tip.
void TabletOrderCreditCardPage::_setCustom(bool on) {
  const bool was = _custom;
  _custom = on;
  if (was && !on) {
    _customMask.setCents(0);
    if (_customField) _customField->clear();
  }
}

void TabletOrderCreditCardPage::onTipSelect(const TipSelection& selection) {
  _tip = selection.tip;
  _setCustom(false);
  _keypadOpen = false;
  _showKeypad();
  _refresh();
}

void TabletOrderCreditCardPage::noTip() {
  // A chosen zero, unlike an empty tip, can mark a tile whose amount is zero. For the charge both
  // count as no tip.
  _tip = 0.0;
  _setCustom(false);
  _keypadOpen = false;
  _showKeypad();
  _refresh();
}

bool TabletOrderCreditCardPage::eventFilter(QObject* watched, QEvent* event) {
  // A tap on the custom field opens the number pad (never while the device's own keyboard shows).
  // The event's type first: a field being taken down still sends events, and is then no line edit.
  if (event->type() == QEvent::MouseButtonPress && !_keypadOpen && watched == _customField) {
    _keypadOpen = true;
    _showKeypad();
  }
  // The press is passed on, so the field still gets its focus and cursor.
  return PageBase::eventFilter(watched, event);
}

// Takes the full text of the field, from typing or from the number pad, and tells whether it was
// accepted. Refused text leaves the tip and the mask's use as they were.
bool TabletOrderCreditCardPage::customEdited(const QString& text) {
  // Puts back the last accepted amount, or an empty field when no custom tip is in use.
  const auto restore = [this] {
    if (_customField) _customField->setText(_custom ? _customMask.text() : QString());
  };
  if (text.contains(QLatin1Char(' '))) {
    restore();
    return false;
  }
  if (text.trimmed().startsWith(QLatin1Char('-'))) {
    restore();  // a negative amount changes nothing
    return false;
  }
  QString digits;
  // Whatever is not a digit is dropped, so the mask's own punctuation may stay in the text: $1.25
  // becomes 125.
  for (const QChar c : text)
    if (c.isDigit()) digits += c;
  // An emptied field is read as "0" and still counts as a custom entry, so no suggested tile is
  // marked again.
  if (!_customMask.setText(digits.isEmpty() ? QStringLiteral("0") : digits)) {
    restore();
    return false;
  }
  // Custom mode and the tip change after the mask has accepted the digits, and the field is then
  // rewritten in the mask's own format.
  _custom = true;
  _tip = _customMask.value();
  if (_customField) _customField->setText(_customMask.text());
  _refresh();
  return true;
}

void TabletOrderCreditCardPage::payPressed() {
  QPointer<TabletOrderCreditCardPage> self(this);
  // The page may be gone when the debounced call runs, hence the second look at self.
  Debouncer::debounce(kPayTag, kPayDebounceMs, this, [self] {
    if (self) self->_pay->trigger();
  });
}

void TabletOrderCreditCardPage::_goHome() {
  if (Navigator* nav = Navigator::rootOf(this)) nav->replaceAll({RouteSettings::named(QStringLiteral("/home"))});
}

void TabletOrderCreditCardPage::_openChange2Cash(bool atCounter) {
  Navigator* nav = Navigator::rootOf(this);
  if (!nav) return;
  QPointer<Navigator> kept(nav);
  // The callback holds the navigator and not this page, because replaceAll() removes the page
  // while the callback is running.
  auto* dialog = new CreditCardPageChange2Cash([kept] {
    if (!kept) return;
    // Pops only when this dialog is on top, so another route that has opened above it is not
    // closed by mistake.
    if (Route* top = kept->top(); top && Navigator::isNamed(top, CreditCardPageChange2Cash::kRouteName)) kept->pop();
    kept->replaceAll({RouteSettings::named(QStringLiteral("/home"))});
  }, atCounter);
  // Not dismissible: a tap beside the dialog would otherwise skip the close callback, which hands
  // the order over.
  nav->pushDialog(dialog, DialogOptions().named(CreditCardPageChange2Cash::kRouteName).dismissible(false));
}

void TabletOrderCreditCardPage::_retryOk(bool noMoney) {
  Navigator* nav = Navigator::rootOf(this);
  // The name is checked first, so the card page itself is not popped when the alert has already
  // gone.
  if (nav && nav->top() && Navigator::isNamed(nav->top(), CreditCardPageErrorAlert::kRouteName)) nav->pop();
  // Without this case the guest stays on the card page, with the tip and the failure count kept,
  // and can press Pay again. With too little money on the card the order is given up and deleted.
  if (noMoney) {
    LogService::info(QStringLiteral("no enough money on credit card"));
    _goHome();
    const std::shared_ptr<OrderService> orders = OrderService::read();
    // The order service is passed along as the owner of the task, because going home may already
    // have taken this page away.
    spawn(orders->deleteOrder(QStringLiteral("No enough money on credit card")), orders.get());
  }
}

// Charges the card, or skips that step when an earlier charge still waits to be recorded, and then
// records the sale and opens the next page. It answers accepted when the signature or receipt page
// opens and refused with a message when an approval could not be recorded. Dropped is used where a
// dialog has already told the guest, or where the page has gone.
QCoro::Task<ActionAnswer> TabletOrderCreditCardPage::_payWork(GuardedRun& run) {
  // The page, the navigator and the prompt can each disappear during a wait, so they are held by
  // pointers that turn null.
  QPointer<TabletOrderCreditCardPage> self(this);
  QPointer<Navigator> nav = Navigator::rootOf(this);
  if (!nav) co_return ActionAnswer::dropped();
  QPointer<Route> swipe =
      nav->pushDialog(new CreditCardPageSwipeAlert, DialogOptions().named(CreditCardPageSwipeAlert::kRouteName).dismissible(false));
  const std::shared_ptr<PaymentService> payments = PaymentService::read();
  // Tip and order are read before the first wait, so the sale is charged with the values that
  // stood when Pay was pressed.
  const double tip = _tip.value_or(0.0);
  const Order::Ptr order = OrderService::read()->state();
  bool approved = _approvedUnrecorded;
  QString error;
  bool failed = false;
  try {
    LogService::info(QStringLiteral("paying credit card"));
    // After an approval that was not recorded, Pay skips this whole block and goes straight to
    // recording, so the card is not charged twice.
    if (!_approvedUnrecorded) {
      CardSale::Ask ask;
      ask.orderId = order ? order->id : QString();
      ask.device = CardSale::Ask::Device::selfOrder;
      ask.tipCents = _cents(tip);
      // The signature page records an approval with its signature.
      ask.recordNow = !_signatureAsked();
      const CardSale::Result result = co_await payments->charge(ask);
      // Nothing of the page may be used before this test; closing the prompt needs just the two
      // local pointers.
      if (!self || run.pageGone()) {
        _close(nav, swipe);
        co_return ActionAnswer::dropped();
      }
      if (result.outcome == CardSale::Outcome::unconfirmed || result.reasonKey == TenderGate::kMoneyInFlightKey) {
        // The card may have been charged: staff look at the terminal; no retry, no cash.
        _close(nav, swipe);
        LogService::info(QStringLiteral("Credit card payment not confirmed, the guest is sent to staff"));
        QPointer<TabletOrderCreditCardPage> page(this);
        nav->pushDialog(new CreditCardPageErrorAlert(QStringLiteral("warning"), result.reasonKey == TenderGate::kMoneyInFlightKey
                                                                                  ? result.reasonKey
                                                                                  : CardSale::kUnconfirmedKey,
                                                     [page] {
                                                       // OK merely closes the alert: false keeps the order,
                                                       // and this result does not add to the failure count.
                                                       if (page) page->_retryOk(false);
                                                     }),
                        DialogOptions().named(CreditCardPageErrorAlert::kRouteName).dismissible(false));
        co_return ActionAnswer::dropped();
      }
      if (!result.approved()) {
        _close(nav, swipe);
        const QString message = result.reasonKey;
        // Lack of funds is told apart from other declines because OK on the alert then ends the
        // order instead of offering another try.
        const bool noMoney = result.outcome == CardSale::Outcome::declined &&
                             result.decline == PaymentResult::DeclineKind::insufficientFunds;
        // Failures one to kRetries show the alert; the next one opens the cash dialog, whatever
        // the reason for the decline. The count belongs to the page and is not reset by a rebuild.
        if (_failures < kRetries) {
          ++_failures;
          LogService::info(QStringLiteral("Credit card payment retry ") + QString::number(_failures));
          QPointer<TabletOrderCreditCardPage> page(this);
          nav->pushDialog(new CreditCardPageErrorAlert(QStringLiteral("warning"), message,
                                                       [page, noMoney] {
                                                         if (page) page->_retryOk(noMoney);
                                                       }),
                          DialogOptions().named(CreditCardPageErrorAlert::kRouteName).dismissible(false));
        } else {
          ++_failures;
          LogService::info(QStringLiteral("Credit card payment exceed retry limit"));
          _openChange2Cash();
        }
        co_return ActionAnswer::dropped();
      }
      // This local copy stays true even after the member below is cleared, so an exception thrown
      // later still takes the path for a charged card and not the one to the counter.
      approved = true;
      _approvedUnrecorded = true;  // until the store server records it
    }
    if (_signatureAsked() && payments->cardResponse()) {
      _close(nav, swipe);
      // Cleared before the signature page opens, since this page would otherwise keep Cancel
      // blocked and record on the next Pay.
      _approvedUnrecorded = false;  // the signature page records it
      nav->pushRoute(TabletOrderRouter::signature(_tip));
      co_return ActionAnswer::accepted();
    }
    // Starts as true because without a card response there is nothing left to record here.
    bool completed = true;
    OrderSession::PaidCardSale sale;
    if (payments->cardResponse()) {
      sale = co_await OrderSession::read()->completeCardSale(QString());
      completed = sale.paid;
    }
    if (!self) co_return ActionAnswer::dropped();
    // Paid, but the kitchen did not take the order: the guest is told to tell a server.
    if (sale.kitchenRefused()) spawn(FailedAlert::showOnTopLevel(i18n(OrderSession::paidKitchenRefused)), nullptr);
    _close(nav, swipe);
    // An unpaid sale is split by the card response: if it is still there, the sale was not
    // recorded; if it has gone, the sale was recorded and the order still has a balance, which is
    // handled further down.
    if (!completed && payments->cardResponse()) {
      // Charged but not recorded: the journal keeps the approval and sends it again; Pay now
      // records it again, never charges again, and the guest is never sent to pay at the counter.
      qCWarning(lcUi) << "tablet: an approved card sale is not recorded yet";
      // The flag is still set, so the new footer comes up with Cancel turned off.
      build();
      co_return ActionAnswer::refused(i18n(CardSale::kNotRecordedKey));
    }
    _approvedUnrecorded = false;
    if (!completed) {
      // Recorded, but the order is not paid (its balance is still open): no receipt choice and
      // no thank-you; the guest is told the card was approved and is sent to a staff member.
      LogService::info(QStringLiteral("card payment recorded but the order is not paid; the guest is sent to the counter"));
      Cash::showApprovedKept(this);
      co_return ActionAnswer::dropped();
    }
    nav->pushRoute(RouteSettings::named(QStringLiteral("/receipt")));
    co_return ActionAnswer::accepted();
  } catch (const std::exception& e) {
    // Only the text and a flag are kept here, as C++ does not allow co_await inside a catch block;
    // the steps that wait follow after it.
    error = QString::fromUtf8(e.what());
    failed = true;
  }
  if (!failed || !self) co_return ActionAnswer::dropped();
  if (approved) {
    // The card was charged: never an unpaid hold; the approval stays for Pay to record.
    _close(nav, swipe);
    qCWarning(lcUi) << "tablet: recording an approved card sale failed:" << error;
    co_return ActionAnswer::refused(i18n(CardSale::kNotRecordedKey));
  }
  {
    // At most the first 16 characters of the order id go into the error report.
    const QString shortId = order ? order->id.left(16) : QString();
    spawn(FirebaseCrashlyticsUtils::recordError(QStringLiteral("Credit Card Pay Failed - orderId: ") + shortId), nullptr);
    LogService::info(QStringLiteral("Credit card payment throw exception"));
  }
  // The sale failed unexpectedly: the order goes to the counter unpaid by the one counter road
  // (held, printed and let go); the guest is sent to pay there only once all of it went through.
  const QString orderId = order ? order->id : QString();
  // The card prompt stays up during this step, so the page beneath is not usable until the order
  // has been dealt with.
  const ActionAnswer counter = co_await counterCashStep(false, orderId);
  if (!self) co_return ActionAnswer::dropped();
  _close(nav, swipe);
  LogService::info(QStringLiteral("failed to pay credit card: print cash receipt ") + error);
  // If the counter step did not go through, its own answer is passed on and the cash dialog stays
  // closed.
  if (!counter.isAccepted()) co_return counter;
  // True tells the dialog that the order is already at the counter, so closing it does not hold
  // the order again.
  _openChange2Cash(true);
  co_return ActionAnswer::dropped();
}

}  // namespace tablet
