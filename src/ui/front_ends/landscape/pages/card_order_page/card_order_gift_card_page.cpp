/*
 * Sells gift cards on one page and swaps that sale for the order history when the other tab is
 * pressed. A typed card number is cleaned, looked up on the cloud, given an amount where one is
 * needed, and sent to the store server as a line of the card order. The sale view keeps the order
 * that comes back and rebuilds its list from it, so edits, deletions and the total show the
 * server's answer, not local sums. The order is created with the first card, and paying trims it
 * before the payment route opens. Steps suspend while they wait, so widgets are held through
 * QPointer and checked afterwards.
 */
#include "ui/front_ends/landscape/pages/card_order_page/card_order_gift_card_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <memory>

#include "services/cloud_service/cloud_service.h"
#include "services/staff_service/staff_service.h"
#include "services/store/payment/card_order_service.h"
#include "ui/front_ends/landscape/landscape_pos_router.h"
#include "ui/front_ends/landscape/pages/card_order_page/card_order_gift_card_history_page.h"
#include "ui/front_ends/landscape/pages/card_order_page/card_order_page_kit.h"
#include "ui/front_ends/landscape/pages/card_order_page/gift_card_history_dialog.h"
#include "ui/shared_widgets/dialogs/amount_keypad_dialog.h"
#include "ui/shared_widgets/dialogs/number_input_popup.h"
#include "ui/front_ends/landscape/widgets/pos_main_content.h"
#include "ui/runtime/layout_utils.h"
#include "ui/runtime/loading_widget.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/screen_watch.h"
#include "ui/runtime/status_alert.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/kit_dialog.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"
#include "utils/math_utils.h"

namespace landscape {

namespace GiftCardEntry {

// Keeps ASCII letters and digits in their order and case and drops the rest: "12-34 ab" becomes
// "1234ab". The result can be empty, which showAddGiftCardModal handles as a case of its own.
QString cleanCardNumber(const QString& typed) {
  QString out;
  for (const QChar c : typed) {
    const char16_t u = c.unicode();
    if ((u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z')) out.append(c);
  }
  return out;
}

// The amount is skipped in one case: a card the cloud knows, added to an order that is already
// open. Such a line starts at 0 and gets its value through the line's edit button.
bool asksAmount(bool hasCardOrder, bool cardKnown) { return !hasCardOrder || !cardKnown; }

// An empty result means that no line is added, while 0.0 means a line without value. A known card
// on an open order gives 0.0 whatever amount was passed; otherwise a typed 25 gives 25.
std::optional<double> amountToAdd(bool hasCardOrder, bool cardKnown, std::optional<double> amount) {
  if (!asksAmount(hasCardOrder, cardKnown)) return 0.0;
  if (amount) return *amount;
  // Reached when an amount was asked for but none was given. An unknown card is then left off an
  // open order, but with no order yet the code falls through to 0.0, so the sale still starts with
  // that card.
  if (hasCardOrder && !cardKnown) return std::nullopt;
  return 0.0;
}

// Shows at most the last four characters: "123456" ends the title with "****3456", and "123" with
// "****123".
QString amountTitle(const QString& cardNumber) {
  return i18n("cardOrderPage.loadBalance") + " ****" + (cardNumber.size() > 4 ? cardNumber.right(4) : cardNumber);
}

}  // namespace GiftCardEntry

namespace {

// A flat text button of the page header, underlined while its tab is shown.
QPushButton* _tabButton(QWidget* parent, const QString& key, const QString& text, bool active,
                        std::function<void()> onPressed) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(key);
  button->setFlat(true);
  button->setFocusPolicy(Qt::NoFocus);
  button->setCursor(Qt::PointingHandCursor);
  QFont font = KitStyle::font(ThemeScope::current(), spi(24), active ? QFont::DemiBold : QFont::Normal);
  font.setUnderline(active);
  button->setFont(font);
  KitStyle::flatTextButton(button, active ? KitStyle::Ink::primaryDark : KitStyle::Ink::secondaryText,
                           QStringLiteral("padding: 4px 12px;"));
  // The button is also the context object, so the connection and the callback it holds go away
  // with the button when the header is rebuilt.
  QObject::connect(button, &QPushButton::clicked, button, [onPressed = std::move(onPressed)] { onPressed(); });
  return button;
}

// Whoever calls this must dismiss the mask on each way out, including the one where the widget has
// gone during a wait.
void _loading() { LoadingWidget::showLoading({}, LoadingWidget::MaskType::black); }

// The cloud's card, none when it is not known or cannot be asked.
QCoro::Task<std::optional<GiftCard>> _lookUp(QString number) {
  // A failed call and an unknown card give the same empty result. The sale then asks for an amount
  // as for a new card, and the history button opens nothing.
  try {
    // The temporary service lives until the end of the full expression, so it outlasts the awaited
    // call.
    co_return co_await CloudService().getGiftCard(number);
  } catch (const std::exception& e) {
    qCInfo(lcUi) << "gift card sale: the card lookup failed; the card counts as new:" << e.what();
    co_return std::nullopt;
  }
}

}  // namespace

// --- one card line ------------------------------------------------------------------------

CardOrderPageGiftCardItem::CardOrderPageGiftCardItem(CardOrderDetail detail, std::function<void(QString, QString)> onEdit,
                                                     std::function<void(QString)> onDelete, QWidget* parent)
    : QWidget(parent), _detail(std::move(detail)) {
  // The item keeps its own copy of the line, and its buttons report back by line id. A changed
  // line is shown by a new item when the sale view rebuilds, not by updating this one.
  setObjectName("CardOrderPageGiftCardItem-" + _detail.id);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(wi(12));
  // This is the height of the whole row and also the width of the two square buttons. The header
  // in the sale view's _build repeats the formula, so change both together.
  const int height = std::max(40, hi(70));

  auto* card = new QWidget(this);
  card->setObjectName("GiftCardItemCard");
  KitStyle::frame(card, {.fill = KitStyle::Ink::cardFill, .border = KitStyle::Ink::primary, .radius = ri(6)});
  card->setFixedHeight(height);
  auto* cardRow = new QHBoxLayout(card);
  cardRow->setContentsMargins(wi(16), 0, wi(16), 0);
  if (_detail.isNewCard) {
    auto* tag = CardOrderPageKit::text(card, "GiftCardItemNewTag", "NEW", 12, QFont::Bold, KitStyle::Ink::onPrimary);
    tag->setAttribute(Qt::WA_StyledBackground);
    KitStyle::frame(tag, {.fill = KitStyle::Ink::primary,
                          .radius = 3,
                          .text = KitStyle::Ink::onPrimary,
                          .rules = QStringLiteral("padding: 1px 5px;")});
    cardRow->addWidget(tag, 0, Qt::AlignTop);
  }
  cardRow->addWidget(CardOrderPageKit::text(card, "GiftCardItemNumber", _detail.displayedCardNumber, 22, QFont::Normal, KitStyle::Ink::text));
  cardRow->addStretch(1);
  cardRow->addWidget(CardOrderPageKit::text(card, "GiftCardItemBalance", MathUtils::currencyFormat(_detail.cardBalance), 22,
                           QFont::Normal, KitStyle::Ink::secondaryText));
  // The stretches 5 here and 3 on the edit button match those of the header columns in _build,
  // which keeps the titles above their values.
  row->addWidget(card, 5);

  // Copied so that the callbacks do not reach into the item, which is replaced once the server's
  // answer rebuilds the list.
  const QString id = _detail.id, number = _detail.cardNumber;
  row->addWidget(new Button({.key = "GiftCardItemEdit",
                             .height = height,
                             .onPressed = [onEdit, id, number] { onEdit(id, number); },
                             .radius = ri(6),
                             .noBorder = true,
                             .text = MathUtils::currencyFormat(_detail.subtotalAmount) + " | " + i18n("cardOrderPage.edit"),
                             .fontSize = spi(20),
                             .backgroundInk = KitStyle::Ink::primary},
                            this),
                 3);
  QPointer<CardOrderPageGiftCardItem> self(this);
  Button::Options history{.key = "GiftCardItemHistory",
                          .height = height,
                          .width = height,
                          .onPressed = [self] {
                            // Tested before a coroutine is spawned, and again inside showHistory,
                            // which can also be called directly.
                            if (self && !self->_detail.isNewCard && !self->_historyBusy) spawn(self->showHistory(), self.data());
                          },
                          .radius = ri(6),
                          .noBorder = true,
                          .text = QString(QChar(0x2630)),
                          .fontSize = spi(24)};
  // A new card's button stays in the row to keep the columns aligned, but in another colour, and a
  // press on it does nothing.
  if (_detail.isNewCard) history.backgroundInk = KitStyle::Ink::bandFill;
  else history.backgroundInk = KitStyle::Ink::primaryDark;
  row->addWidget(new Button(history, this));
  row->addWidget(new Button({.key = "GiftCardItemDelete",
                             .height = height,
                             .width = height,
                             .onPressed = [onDelete, id] { onDelete(id); },
                             .radius = ri(6),
                             .noBorder = true,
                             .text = QString(QChar(0x2715)),
                             .fontSize = spi(24),
                             .backgroundInk = KitStyle::Ink::danger},
                            this));
}

// Looks the card up again, reads its transactions and shows both in a dialog. A card that is not
// found ends quietly, without a dialog.
QCoro::Task<> CardOrderPageGiftCardItem::showHistory() {
  if (_detail.isNewCard || _historyBusy) co_return;
  // Set before the first wait, so a second tap during the lookup or while the dialog is open
  // returns at once.
  _historyBusy = true;
  QPointer<CardOrderPageGiftCardItem> self(this);
  const QString number = _detail.cardNumber;
  const std::optional<GiftCard> card = co_await _lookUp(number);
  QList<GiftCardTransactionHistory> history;
  if (card && self) {
    try {
      history = co_await CloudService().getGiftCardTransactionHistory(number);
    } catch (const std::exception& e) {
      // The list stays empty after a failed read, and the dialog still opens with the card itself.
      qCInfo(lcUi) << "gift card history: the transactions could not be read:" << e.what();
    }
  }
  if (!self) co_return;
  // Keeps the first 100 entries in the order received: of 250, those at index 0 to 99 are shown.
  if (history.size() > 100) history = history.mid(0, 100);
  if (card) {
    if (Navigator* nav = Navigator::of(this))
      co_await nav->showDialog(new GiftCardHistoryDialog(*card, history),
                               DialogOptions().dismissible(false).named("giftCardHistory"));
  }
  // The item may have been replaced while the dialog was open, so it is checked once more before
  // the flag is cleared.
  if (self) self->_historyBusy = false;
}

// --- the sale view --------------------------------------------------------------------------

CardOrderPageGiftCardOrder::CardOrderPageGiftCardOrder(bool orderHistoryButton, std::function<void()> showHistory,
                                                       QWidget* parent)
    : QWidget(parent), _orderHistoryButton(orderHistoryButton), _showHistory(std::move(showHistory)) {
  setObjectName("CardOrderPageGiftCardOrder");
  _column = new QVBoxLayout(this);
  _column->setContentsMargins(wi(40), hi(20), wi(40), hi(20));
  _steps = new GuardedSteps(this, {.name = "GiftCardSale", .mask = false});
  ScreenWatch::follow(this, {}, [this] { _build(); });
  // The column has to exist by now, because _build fills it straight away.
  _build();
  // The card-number pop-up opens once after the first frame.
  QPointer<CardOrderPageGiftCardOrder> self(this);
  // Queued, so it runs from the event loop after this constructor has returned and the view has
  // been placed in the page. Qt drops the call if the view is destroyed first.
  QMetaObject::invokeMethod(
      this, [self] {
        // The view is tested twice because the inner function may start later than the outer one;
        // with the view gone it returns a finished task instead.
        if (self) self->_steps->runShown([self] { return self ? self->showAddGiftCardModal() : CardOrderPageKit::done(); });
      },
      Qt::QueuedConnection);
}

// Replaces the order as a whole and redraws from it. A null answer leaves both the order and the
// screen as they were, so callers can pass a step's result without testing it.
void CardOrderPageGiftCardOrder::_take(const CardOrder::Ptr& answer) {
  if (!answer) return;
  _order = answer;
  _build();
}

// The button keeps the raw `popup` pointer, so the caller must hold the object behind it for as
// long as the button can be pressed. It closes the dialog with kOrderHistory as its answer, which
// the caller tells apart from a card number.
QWidget* CardOrderPageGiftCardOrder::_buildHistoryPopupFooterButton(QPointer<QWidget>* popup) {
  return new Button({.key = "GiftCardPopupOrderHistory",
                     .height = std::max(36, hi(60)),
                     .width = std::max(160, wi(300)),
                     .onPressed = [popup] {
                       if (*popup) closeDialog(popup->data(), GiftCardEntry::kOrderHistory);
                     },
                     .radius = ri(5),
                     .text = i18n("cardOrderPage.orderHistory"),
                     .fontSize = spi(22),
                     .textColor = QColor(),
                     .backgroundInk = KitStyle::Ink::cardFill,
                     .textInk = KitStyle::Ink::primary});
}

// Takes one card from typed number to order line: number, cloud lookup, amount if asksAmount says
// so, then addGiftCard. It serves both the pop-up that opens with the view and the add button.
QCoro::Task<> CardOrderPageGiftCardOrder::showAddGiftCardModal() {
  QPointer<CardOrderPageGiftCardOrder> self(this);
  QPointer<Navigator> nav(Navigator::of(this));
  if (!nav) co_return;
  // The footer button goes into the options before the dialog exists, so it gets this slot, filled
  // just below. The coroutine holds the slot until the dialog has answered.
  auto popup = std::make_shared<QPointer<QWidget>>();
  NumberInputPopup::Options asked;
  asked.title = i18n("cardOrderPage.cardNumber");
  asked.inputType = QStringLiteral("text");
  asked.listenKeyboard = true;
  // Offered only while no order is open, since moving to the history discards this view together
  // with its order.
  if (_orderHistoryButton && !_order) asked.extraButton = _buildHistoryPopupFooterButton(popup.get());
  auto* dialog = new NumberInputPopup(std::move(asked));
  *popup = dialog;
  const QVariant answer =
      co_await nav->showDialog(dialog, DialogOptions().dismissible(false).named("giftCardNumber"));
  if (!self) co_return;
  // An invalid or null answer ends the step and leaves the page open, unlike the empty number
  // handled further down.
  if (!answer.isValid() || answer.isNull()) co_return;
  const QString text = answer.toString();
  // Compared before cleaning, which could strip characters from the marker and turn it into a card
  // number.
  if (text == GiftCardEntry::kOrderHistory) {
    if (_showHistory) _showHistory();
    co_return;
  }
  const QString number = GiftCardEntry::cleanCardNumber(text);
  const bool hadOrder = _order != nullptr;
  // Nothing usable was entered, for example "--", which cleans to "". Without an order the page is
  // left; with one, just the pop-up closes and the sale goes on.
  if (number.isEmpty()) {
    if (!hadOrder && nav) nav->pop();
    co_return;
  }
  _loading();
  const std::optional<GiftCard> card = co_await _lookUp(number);
  // Dismissed before the check of `self`, so the mask does not stay up when the view went away
  // during the lookup.
  LoadingWidget::dismiss();
  if (!self) co_return;
  const bool known = card.has_value();
  std::optional<double> amount;
  if (GiftCardEntry::asksAmount(_order != nullptr, known)) {
    amount = co_await showAmountModal(number);
    if (!self) co_return;
  }
  const std::optional<double> added = GiftCardEntry::amountToAdd(_order != nullptr, known, amount);
  // Tests whether a value is present, not whether it is zero: 0.0 still adds a line.
  if (added) co_await addGiftCard(number, *added);
}

// Returns nothing when there is no navigator, the dialog gave no answer or the answer is not a
// number. A typed 0 is a real amount and is returned as such.
QCoro::Task<std::optional<double>> CardOrderPageGiftCardOrder::showAmountModal(QString cardNumber) {
  QPointer<Navigator> nav(Navigator::of(this));
  if (!nav) co_return std::nullopt;
  const QVariant answer = co_await nav->showDialog(new AmountKeypadDialog(GiftCardEntry::amountTitle(cardNumber)),
                                                   DialogOptions().dismissible(false).named("giftCardAmount"));
  if (!answer.isValid() || answer.isNull()) co_return std::nullopt;
  bool ok = false;
  const double value = answer.toDouble(&ok);
  if (!ok) co_return std::nullopt;
  co_return value;
}

// Adds one line, creating the card order first if the sale has none. Without a signed-in staff
// member, or when no order comes back, it stops before any line is sent.
QCoro::Task<> CardOrderPageGiftCardOrder::addGiftCard(QString cardNumber, double amount) {
  QPointer<CardOrderPageGiftCardOrder> self(this);
  _loading();
  if (!_order) {
    const std::optional<Staff> staff = StaffService::read()->state();
    if (!staff) {
      LoadingWidget::dismiss();
      co_await FailedAlert::show(this, i18n(StaffService::noPermissionKey));
      co_return;
    }
    // A card line goes only onto a card order that the store server made for this sale.
    const CardOrder::Ptr created = co_await CardOrderPageKit::answered("gift card sale", CardOrderService::createGiftCardOrder(staff->id.value_or(0)));
    // The view went away while the order was being created: the mask is taken down and no card is
    // added.
    if (!self) {
      LoadingWidget::dismiss();
      co_return;
    }
    if (!created) {
      qCWarning(lcUi) << "gift card sale: the store server made no card order; no card was added";
      LoadingWidget::dismiss();
      co_return;
    }
  }
  // The call names no order, so it has to come after the creation above. Its answer, not
  // `created`, becomes the order on screen.
  const CardOrder::Ptr answer = co_await CardOrderPageKit::answered("gift card sale", CardOrderService::createGiftCardDetail(cardNumber, amount));
  LoadingWidget::dismiss();
  if (self) _take(answer);
}

// Sends the typed amount as the line's price override. The card number serves just for the
// dialog's title, and a dismissed dialog sends nothing.
QCoro::Task<> CardOrderPageGiftCardOrder::updateGiftCardReloadAmount(QString detailId, QString cardNumber) {
  QPointer<CardOrderPageGiftCardOrder> self(this);
  const std::optional<double> amount = co_await showAmountModal(cardNumber);
  if (!self || !amount) co_return;
  const CardOrder::Ptr answer = co_await CardOrderPageKit::answered("gift card sale", CardOrderService::setCardDetailPriceOverride(detailId, *amount));
  if (self) _take(answer);
}

// Removes a line by setting its quantity to 0. The line leaves the screen through the order that
// comes back, so with a null answer it stays visible.
QCoro::Task<> CardOrderPageGiftCardOrder::deleteGiftCard(QString detailId) {
  QPointer<CardOrderPageGiftCardOrder> self(this);
  const CardOrder::Ptr answer = co_await CardOrderPageKit::answered("gift card sale", CardOrderService::setCardDetailQuantity(detailId, 0));
  if (self) _take(answer);
}

// Lets the server trim the order first, then shows the trimmed order and opens the payment with
// it. A null answer stops here, with the order still on screen and no payment opened.
QCoro::Task<> CardOrderPageGiftCardOrder::pay_click() {
  if (!_order) co_return;
  QPointer<CardOrderPageGiftCardOrder> self(this);
  const CardOrder::Ptr answer = co_await CardOrderPageKit::answered("gift card sale", CardOrderService::removeExtraneousGiftCardDetails());
  if (!self || !answer) co_return;
  _take(answer);
  // Checked after the trimming, which can change the lines: an order that had some before may have
  // none left to pay for.
  if (_order->detailsList.isEmpty()) {
    co_await InfoAlert::show(this, i18n("alert.orderEmpty"));
    co_return;
  }
  if (Navigator* nav = Navigator::of(this)) nav->pushRoute(LandscapePosRouter::cardPaymentRoute(*_order));
}

void CardOrderPageGiftCardOrder::_build() {
  // All that follows adds a complete header, list and footer, so without this each rebuild would
  // put another set below the old one.
  LayoutUtils::emptyLater(_column);
  QPointer<CardOrderPageGiftCardOrder> self(this);
  auto* header = new QHBoxLayout();
  header->setSpacing(wi(12));
  const int height = std::max(40, hi(70));
  auto* first = new QHBoxLayout();
  first->addWidget(CardOrderPageKit::text(this, "GiftCardHeaderNumber", i18n("cardOrderPage.cardNumber"), 20, QFont::DemiBold,
                         KitStyle::Ink::secondaryText));
  first->addStretch(1);
  first->addWidget(CardOrderPageKit::text(this, "GiftCardHeaderBalance", i18n("cardOrderPage.balance"), 20, QFont::DemiBold,
                         KitStyle::Ink::secondaryText));
  header->addLayout(first, 5);
  header->addWidget(CardOrderPageKit::text(this, "GiftCardHeaderAddValue", i18n("cardOrderPage.addValue"), 20, QFont::DemiBold,
                          KitStyle::Ink::secondaryText),
                    3, Qt::AlignCenter);
  auto* historyHead = CardOrderPageKit::text(this, "GiftCardHeaderHistory", i18n("cardOrderPage.history"), 20, QFont::DemiBold,
                            KitStyle::Ink::secondaryText);
  // Spans the two square buttons of a row and the gap between them: with a height of 56 and a gap
  // of 10 it is 122 wide.
  historyHead->setFixedWidth(height * 2 + wi(12));
  header->addWidget(historyHead);
  _column->addLayout(header);

  auto* scroll = new QScrollArea(this);
  scroll->setObjectName("GiftCardItems");
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  KitStyle::seeThroughScroll(scroll);
  auto* list = new QWidget;
  list->setObjectName("GiftCardItemsBody");
  auto* lines = new QVBoxLayout(list);
  lines->setContentsMargins(0, hi(8), 0, hi(8));
  lines->setSpacing(hi(12));
  // Before the first card there is no order, and the list holds nothing but the add button.
  if (_order) {
    for (const CardOrderDetail::Ptr& line : _order->detailsList) {
      if (!line) continue;
      lines->addWidget(new CardOrderPageGiftCardItem(
          *line,
          [self](QString id, QString number) {
            // The id and number are captured by value, because the step may still need them after
            // the item that was pressed has been replaced.
            if (self) self->_steps->runShown([self, id, number] { return self ? self->updateGiftCardReloadAmount(id, number) : CardOrderPageKit::done(); });
          },
          [self](QString id) {
            if (self) self->_steps->runShown([self, id] { return self ? self->deleteGiftCard(id) : CardOrderPageKit::done(); });
          },
          list));
    }
  }
  lines->addWidget(new Button({.key = "GiftCardAddCard",
                               .height = height,
                               .onPressed = [self] {
                                 if (self) self->_steps->runShown([self] { return self ? self->showAddGiftCardModal() : CardOrderPageKit::done(); });
                               },
                               .radius = ri(6),
                               .text = "+ " + i18n("cardOrderPage.addCard"),
                               .fontSize = spi(22),
                               .textColor = QColor(),
                               .backgroundInk = KitStyle::Ink::cardFill,
                               .textInk = KitStyle::Ink::primary},
                              list));
  // Takes up the spare height, so a short list stays at the top.
  lines->addStretch(1);
  scroll->setWidget(list);
  // Has to follow setWidget, which turns the automatic background fill on.
  list->setAutoFillBackground(false);  // the page shows through
  _column->addWidget(scroll, 1);

  auto* footer = new QHBoxLayout();
  footer->addStretch(1);
  // The total comes from the order itself and is not added up from the lines; without an order it
  // shows 0.
  footer->addWidget(CardOrderPageKit::text(this, "GiftCardTotal",
                          i18n("cardOrderPage.total") + ": " + MathUtils::currencyFormat(_order ? _order->totalAmount : 0.0),
                          28, QFont::DemiBold, KitStyle::Ink::primaryDark));
  footer->addSpacing(wi(24));
  footer->addWidget(new Button({.key = "GiftCardPay",
                                .height = std::max(44, hi(80)),
                                .width = std::max(140, wi(260)),
                                .onPressed = [self] {
                                  // The button can be pressed without an order too; pay_click then
                                  // returns at once.
                                  if (self) self->_steps->runShown([self] { return self ? self->pay_click() : CardOrderPageKit::done(); });
                                },
                                .radius = ri(8),
                                .noBorder = true,
                                .text = i18n("cardOrderPage.pay"),
                                .fontSize = spi(28),
                                .fontWeight = QFont::DemiBold,
                                .backgroundInk = KitStyle::Ink::primary},
                               this));
  _column->addLayout(footer);
}

// --- the page -----------------------------------------------------------------------------

CardOrderGiftCardPage::CardOrderGiftCardPage(QWidget* parent) : PageBase(parent) {
  setObjectName("CardOrderGiftCardPage");
  _body = new QWidget;
  _body->setObjectName("CardOrderGiftCardBody");
  auto* column = new QVBoxLayout(_body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  _header = new QWidget(_body);
  _header->setObjectName("CardOrderGiftCardTabs");
  // The layout installs itself on the header, and build() later relies on finding a QHBoxLayout
  // there.
  new QHBoxLayout(_header);
  column->addWidget(_header);
  _content = new QVBoxLayout();
  _content->setContentsMargins(0, 0, 0, 0);
  column->addLayout(_content, 1);
  _frame = new PosMainContent({.body = _body}, this);
  auto* fill = new QVBoxLayout(this);
  fill->setContentsMargins(0, 0, 0, 0);
  fill->addWidget(_frame);
  // Needs _body and _content, which are set up above, and starts with whichever view _history
  // selects.
  _showContent();
  shows({});
}

// Any call, even for the tab already shown, withdraws the pop-up's history button from sale views
// made later. The tabs are redrawn each time, but the content is replaced only on a real change,
// so pressing the current tab keeps a sale in progress.
void CardOrderGiftCardPage::setShowHistory(bool show) {
  _orderHistoryButton = false;
  // Compared before _history is overwritten; afterwards the two would always be equal.
  const bool changed = show != _history;
  _history = show;
  build();
  if (changed) _showContent();
}

void CardOrderGiftCardPage::_showContent() {
  if (_shown) {
    _content->removeWidget(_shown);
    _shown->hide();
    // Deleted later, not at once, because the switch can come from the old sale view itself: its
    // number pop-up step calls _showHistory and is still running here. Hiding it first keeps it
    // from showing beside the new view.
    _shown->deleteLater();
  }
  QPointer<CardOrderGiftCardPage> self(this);
  if (_history) {
    _sale = nullptr;
    _shown = new CardOrderGiftCardHistoryPage(_body);
  } else {
    // A new sale view starts without an order and opens the number pop-up again, so coming back
    // from the history begins a new sale.
    _sale = new CardOrderPageGiftCardOrder(_orderHistoryButton, [self] {
      if (self) self->setShowHistory(true);
    }, _body);
    _shown = _sale.data();
  }
  _content->addWidget(_shown);
}

// Rebuilds the tab row alone and leaves the view below untouched. Margins and spacing are set
// again because they are computed from the screen-dependent sizes.
void CardOrderGiftCardPage::build() {
  auto* row = static_cast<QHBoxLayout*>(_header->layout());
  LayoutUtils::emptyLater(row);
  row->setContentsMargins(wi(30), hi(10), wi(30), hi(4));
  row->setSpacing(wi(20));
  QPointer<CardOrderGiftCardPage> self(this);
  row->addWidget(_tabButton(_header, "CardOrderGiftCardTab", i18n("cardOrderPage.giftCard"), !_history, [self] {
    if (self) self->setShowHistory(false);
  }));
  row->addWidget(_tabButton(_header, "CardOrderGiftCardHistoryTab", i18n("cardOrderPage.orderHistory"), _history, [self] {
    if (self) self->setShowHistory(true);
  }));
  row->addStretch(1);
}

}  // namespace landscape
