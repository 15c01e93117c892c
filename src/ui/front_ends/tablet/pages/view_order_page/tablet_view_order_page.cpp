/*
 * Shows the guest's order in a cart and an order segment, with totals, promo codes and one action
 * button whose work depends on the tablet's mode. build() redraws the whole page from the current
 * order and settings, while the promo entry and the send and cash actions are created once and
 * shared by successive builds. A tap leads to confirmClick in self-order mode and to
 * tableOrderConfirmOnClicked in the staff and table-side modes; these send to the kitchen, start
 * the counter payment or open another page. Changes that call for a redraw go through
 * _rebuildLater, so widgets are not deleted inside their own click handlers. Code after an await
 * checks a guarded pointer before it uses the page again.
 */
#include "ui/front_ends/tablet/pages/view_order_page/tablet_view_order_page.h"
#include "providers/order_provider/kitchen_send.h"
#include "providers/order_provider/order_session.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "local_storage/local_storage.h"
#include "models/pos_setting/tablet_order_setting.h"
#include "models/staff/staff_permission.h"
#include "models/store/data/data.h"
#include "platform/app_theme.h"
#include "platform/firebase_analytics_utils.h"
#include "providers/app_wide_provider/app_wide_providers.h"
#include "providers/order_provider/selected_order_items.h"
#include "services/http/log/log_service.h"
#include "services/staff_service/staff_service.h"
#include "services/store/data/data_service.h"
#include "services/store/order/order_service.h"
#include "ui/front_ends/tablet/pages/payment_page/checkout_countdown.h"
#include "ui/front_ends/tablet/pages/view_order_page/view_order_lines.h"
#include "ui/front_ends/tablet/pages/view_order_page/view_order_rules.h"
#include "ui/front_ends/tablet/tablet_routes.h"
#include "ui/front_ends/tablet/tablet_texts.h"
#include "ui/front_ends/tablet/widgets/call_service/call_service_dialog.h"
#include "ui/runtime/guarded_action.h"
#include "ui/runtime/icons.h"
#include "ui/runtime/loading_widget.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/shared_pages/passcode_page.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/dialog_card.h"
#include "ui/shared_widgets/icon_button.h"
#include "ui/shared_widgets/kit_dialog.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/async/providers.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"

namespace tablet {
namespace {

using namespace ViewOrderRules;

// These two values are what the header buttons report and what the page compares its segment with;
// build() treats any value other than "cart" as the order view.
const QString kCartSegment = QStringLiteral("cart");
const QString kOrderSegment = QStringLiteral("order");

// If reading the mode throws, a default-built setting is returned, so callers need no error path
// of their own.
TabletOrderSetting _setting() {
  try {
    return AppWideProviders::holder<TabletOrderMode>(AppWideProviders::tabletOrderMode)->state();
  } catch (const std::exception&) {
    return {};
  }
}

// The parent owns the label. Its font is set here, which matters to `_totals`, where the label's
// font is used to measure the text.
QLabel* _label(QWidget* parent, const QString& key, const QString& text, int size, int weight, KitStyle::Ink ink) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(key);
  label->setFont(KitStyle::font(ThemeScope::current(), spi(size), weight));
  KitStyle::inkText(label, ink);
  return label;
}

}  // namespace

// --- ViewOrderPageHeaderSegmentedButton ---

ViewOrderPageHeaderSegmentedButton::ViewOrderPageHeaderSegmentedButton(const QString& segment, qint64 cartCount,
                                                                       qint64 orderCount,
                                                                       std::function<void(const QString&)> onChosen,
                                                                       QWidget* parent)
    : QWidget(parent) {
  setObjectName("ViewOrderPageHeaderSegmentedButton");
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  // Each entry pairs the value reported on a tap with its text and object name. The count is part
  // of the text, so it changes only when the header is built again.
  const struct {
    QString value;
    QString text;
    const char* key;
  } segments[] = {{kCartSegment, say("kiosk.stayPage.navBar.cart", "Cart") + QStringLiteral(" (%1)").arg(cartCount),
                   "ViewOrderPageHeaderSegmentCart"},
                  {kOrderSegment, say("kiosk.stayPage.navBar.order", "Order") + QStringLiteral(" (%1)").arg(orderCount),
                   "ViewOrderPageHeaderSegmentOrder"}};
  for (const auto& one : segments) {
    const bool current = one.value == segment;
    // The value is copied into the handler because the array it comes from is gone once the
    // constructor returns.
    auto* button = new Button({.key = QString::fromLatin1(one.key),
                               .height = hi(130),
                               .width = wi(250),
                               .onPressed = [onChosen, value = one.value] { if (onChosen) onChosen(value); },
                               .radius = 0,
                               .noBorder = true,
                               .elevation = 0,
                               .text = one.text,
                               .fontSize = spi(34),
                               .fontWeight = current ? 700 : 300,
                               .backgroundInk = current ? KitStyle::Ink::cardFill : KitStyle::Ink::primary,
                               .textInk = current ? KitStyle::Ink::primary : KitStyle::Ink::onPrimary},
                              this);
    button->setProperty("current", current);
    row->addWidget(button);
  }
}

// --- ViewOrderPageHeader ---

qint64 ViewOrderPageHeader::getTotalQuantity(const Order* order, const std::optional<QString>& status,
                                            const std::optional<QString>& excludeStatus) {
  // A missing order counts as zero, which lets the header be built before there is an order.
  return order ? totalQuantity(*order, status, excludeStatus) : 0;
}

ViewOrderPageHeader::ViewOrderPageHeader(const QString& segment, const Order* order,
                                         std::function<void(const QString&)> onChosen, QWidget* parent)
    : QWidget(parent) {
  setObjectName("ViewOrderPageHeader");
  setFixedHeight(hi(kDesignHeight));
  KitStyle::fill(this, KitStyle::Ink::primary);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(wi(30), 0, wi(30), 0);
  auto* back = new IconButton({.key = QStringLiteral("ViewOrderPageHeaderBack"),
                               .glyph = AppIcons::arrowBack,
                               .size = wi(90),
                               .ink = KitStyle::Ink::onPrimary,
                               .onPressed = [this] {
                                 if (Navigator* nav = Navigator::of(this)) nav->maybePop();
                               }},
                              this);
  row->addWidget(back, 0, Qt::AlignVCenter);
  row->addStretch(1);
  // Self-order mode shows a plain title and no segment buttons, so there the page keeps the
  // segment it was opened with.
  if (_setting().mode == QLatin1String(TabletOrderSetting::selfOrderMode)) {
    auto* icon = new QLabel(this);
    icon->setObjectName("ViewOrderPageHeaderCloche");
    icon->setPixmap(IconProvider::svg(QStringLiteral("assets/icons/cloche.svg"), QSize(wi(80), wi(80)),
                                      KitStyle::ink(KitStyle::Ink::onPrimary), devicePixelRatioF()));
    row->addWidget(icon, 0, Qt::AlignVCenter);
    row->addSpacing(wi(20));
    row->addWidget(_label(this, QStringLiteral("ViewOrderPageHeaderTitle"), say("kiosk.viewOrder.title", "My Order"), 50,
                          QFont::Bold, KitStyle::Ink::onPrimary),
                   0, Qt::AlignVCenter);
  } else {
    // The cart counts what has the status kNew and the order counts everything else. With 2 new
    // items and 3 of other statuses the buttons read "Cart (2)" and "Order (3)".
    row->addWidget(new ViewOrderPageHeaderSegmentedButton(segment, getTotalQuantity(order, kNew),
                                                          getTotalQuantity(order, std::nullopt, kNew), std::move(onChosen), this),
                   0, Qt::AlignVCenter);
  }
  row->addStretch(1);
  row->addSpacing(wi(90));  // the back button's room, so the title sits in the middle
}

// --- ViewOrderPagePromoCodeInput ---

ViewOrderPagePromoCodeInput::ViewOrderPagePromoCodeInput(std::shared_ptr<PromoEntry> entry, QWidget* parent)
    : QWidget(parent), _entry(std::move(entry)) {
  setObjectName("ViewOrderPagePromoCodeInput");
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  auto* open = new QPushButton(say("kiosk.viewOrder.promoCode", "Promo Code"), this);
  open->setObjectName("ViewOrderPagePromoCodeButton");
  open->setFont(KitStyle::font(ThemeScope::current(), spi(36), QFont::Bold));
  // A text in the theme colour on no face of its own.
  KitStyle::applyThemedFace(open, [](const AppTheme& now) -> KitStyle::FaceStyle {
    return {.background = Qt::transparent, .text = AppTheme::color(now.primaryColor), .radius = 0,
            .pressed = Qt::transparent};
  });
  open->setCursor(Qt::PointingHandCursor);
  // The handler holds its own share of the entry and passes it on to the dialog, so the entry
  // stays alive even if a rebuild of the page deletes this widget while the dialog is open.
  std::shared_ptr<PromoEntry> kept = _entry;
  connect(open, &QPushButton::clicked, this, [this, kept] { spawn(openDialog(this, kept), nullptr); });
  row->addWidget(open, 0, Qt::AlignLeft | Qt::AlignVCenter);
  row->addStretch(1);
}

// Opens one dialog for both applying and removing a code. What was typed and the last answer live
// in the shared entry, not in the dialog, so the next opening picks up where this one ended.
QCoro::Task<> ViewOrderPagePromoCodeInput::openDialog(QWidget* context, std::shared_ptr<PromoEntry> entry) {
  auto* card = new DialogCard({.key = "ViewOrderPagePromoCodeDialog",
                               .titleLook = DialogCard::TitleLook::none,
                               .radius = ri(20),
                               .width = wi(1000),
                               .padding = QMargins(wi(50), hi(40), wi(50), hi(40)),
                               .spacing = hi(30)});
  auto* title = _label(card, QStringLiteral("ViewOrderPagePromoCodeTitle"), QStringLiteral("Input Promo Code"), 40, QFont::Bold,
                       KitStyle::Ink::text);
  title->setAlignment(Qt::AlignCenter);
  card->body()->addWidget(title);
  auto* field = new QLineEdit(entry->text, card);
  field->setObjectName("ViewOrderPagePromoCodeField");
  field->setAlignment(Qt::AlignCenter);
  field->setFont(KitStyle::font(ThemeScope::current(), spi(36)));
  field->setFixedHeight(hi(100));
  field->setInputMethodHints(Qt::ImhPreferUppercase);
  // The two calls that allow editing and focus come after the styling helper, so that they have
  // the last word over whatever it set for a read-only field.
  KitStyle::readOnlyField(field, {.borderWidth = 1, .radius = ri(8), .text = KitStyle::Ink::text, .outline = KitStyle::Ink::outline});
  field->setReadOnly(false);
  field->setFocusPolicy(Qt::StrongFocus);
  // Each edit is written to the entry at once, so a code typed and then cancelled is there again
  // when the dialog is reopened.
  QObject::connect(field, &QLineEdit::textChanged, card, [entry](const QString& text) { entry->text = text; });
  card->body()->addWidget(field);
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(wi(30));
  // The guest can dismiss the card while an answer is awaited, so the handlers hold a guarded
  // pointer that turns null when the card is deleted.
  QPointer<DialogCard> dialog(card);
  buttons->addWidget(new Button({.key = QStringLiteral("ViewOrderPagePromoCodeCancel"),
                                 .height = hi(90),
                                 .onPressed = [dialog] { if (dialog) closeDialog(dialog); },
                                 .radius = ri(10),
                                 .elevation = 0,
                                 .text = say("kiosk.viewOrder.cancelBtn", "Cancel"),
                                 .fontSize = spi(30),
                                 .backgroundInk = KitStyle::Ink::cardFill,
                                 .borderInk = KitStyle::Ink::primary,
                                 .textInk = KitStyle::Ink::primary},
                                card));
  // The click handler and the running coroutine share this flag. It is on the heap because the
  // coroutine may outlast both the button and its handler.
  auto busy = std::make_shared<bool>(false);
  QPointer<QLineEdit> keptField(field);
  // The caption is chosen once, when the dialog opens: Remove if the last answer had a code
  // applied, Apply otherwise. It need not change later, because the dialog closes after each
  // attempt.
  auto* action = new Button(
      {.key = QStringLiteral("ViewOrderPagePromoCodeAction"),
       .height = hi(90),
       .onPressed =
           [dialog, keptField, entry, busy] {
             // A second tap while the first is still being answered does nothing, so one code is
             // not sent twice.
             if (*busy || !dialog) return;
             *busy = true;
             // The lambda has no captures and takes its state as parameters. Parameters are copied
             // into the coroutine's own frame, whereas captures would belong to a temporary lambda
             // that is destroyed while the coroutine is still suspended.
             spawn([](QPointer<DialogCard> dialog, QPointer<QLineEdit> field, std::shared_ptr<PromoEntry> entry,
                      std::shared_ptr<bool> busy) -> QCoro::Task<> {
                     const bool applied = entry->last.result;
                     // If the field is already gone, the copy kept in the entry by the text
                     // handler is used instead.
                     const QString typed = field ? field->text() : entry->text;
                     try {
                       // A code is set only when none is applied and something was typed;
                       // otherwise the removal call below runs, which also covers an empty field.
                       if (!applied && !typed.isEmpty()) {
                         LoadingWidget::showLoading();
                         const PromoCodeResult answer = co_await PromotionService::read()->setPromoCode(typed);
                         LoadingWidget::dismiss();
                         if (!answer.result) {
                           if (!answer.message.isEmpty())
                             LoadingWidget::showMessage(answer.message, 3000, LoadingWidget::Position::center);
                           // The entry is cleared by hand as well as through the field, because a
                           // deleted field can no longer pass its change on.
                           entry->text.clear();
                           if (field) field->clear();
                         }
                         // The answer is kept whether or not the code was taken; its result
                         // decides the caption at the next opening.
                         entry->last = answer;
                       } else {
                         LoadingWidget::showLoading();
                         const bool removed = co_await PromotionService::read()->removePromoCode();
                         LoadingWidget::dismiss();
                         if (removed) {
                           entry->text.clear();
                           if (field) field->clear();
                         }
                         entry->last = PromoCodeResult{};
                       }
                     } catch (const std::exception& e) {
                       // A throw skips the dismiss that follows the await, so the loading display
                       // has to be taken down here before the error is shown.
                       LoadingWidget::dismiss();
                       qCWarning(lcUi) << "tablet: the promotion code step failed:" << e.what();
                       LoadingWidget::showMessage(say("ccProcessing.somthingWrong", "Something went wrong. Please try again."),
                                                  3000, LoadingWidget::Position::center);
                     }
                     *busy = false;
                     // Reached after a taken code, a refused one and a caught failure alike, so
                     // trying another code means opening the dialog again.
                     if (dialog) closeDialog(dialog);
                   }(dialog, keptField, entry, busy),
                   nullptr);
           },
       .radius = ri(10),
       .elevation = 0,
       .text = entry->last.result ? say("kiosk.viewOrder.remove", "Remove") : say("kiosk.viewOrder.apply", "Apply"),
       .fontSize = spi(30),
       .textInk = KitStyle::Ink::onPrimary},
      card);
  buttons->addWidget(action);
  card->body()->addLayout(buttons);
  // Focus is asked for through the event queue, because the card is not shown until askDialog runs
  // below. The guarded pointer covers a field deleted before the queued call arrives.
  QMetaObject::invokeMethod(field, [keptField] { if (keptField) keptField->setFocus(); }, Qt::QueuedConnection);
  co_await askDialog<bool>(context, card,
                           DialogOptions().named(QStringLiteral("ViewOrderPagePromoCodeDialog")).dismissible(true));
}

// --- ViewOrderPageSentNotice ---

ViewOrderPageSentNotice::ViewOrderPageSentNotice(QWidget* parent) : QWidget(parent) {
  setObjectName("ViewOrderPageSentNotice");
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* card = new DialogCard({.key = "ViewOrderPageSentNoticeCard",
                               .titleLook = DialogCard::TitleLook::none,
                               .radius = ri(20),
                               .width = wi(776),
                               .padding = QMargins(wi(40), hi(50), wi(40), hi(50)),
                               .spacing = hi(24)},
                              this);
  outer->addWidget(card);
  card->body()->addWidget(new IconLabel(AppIcons::checkCircle, spi(140), KitStyle::ink(KitStyle::Ink::primary), card), 0,
                          Qt::AlignHCenter);
  auto* title = _label(card, QStringLiteral("ViewOrderPageSentNoticeTitle"), say("kiosk.viewOrder.sentAlert.title", "Order Sent"),
                       44, QFont::Bold, KitStyle::Ink::primary);
  title->setAlignment(Qt::AlignCenter);
  card->body()->addWidget(title);
  auto* text = _label(card, QStringLiteral("ViewOrderPageSentNoticeText"),
                      say("kiosk.viewOrder.sentAlert.content", "Your order has been sent to the kitchen."), 32, QFont::Normal,
                      KitStyle::Ink::text);
  text->setAlignment(Qt::AlignCenter);
  text->setWordWrap(true);
  card->body()->addWidget(text);
}

// Cancelling here keeps the timer from outliving a notice that the guest dismissed before its time
// ran out.
ViewOrderPageSentNotice::~ViewOrderPageSentNotice() { _timer.cancel(); }

// The closing time counts from when the notice is shown, not from when it was made. Another show
// event while the timer is running does not start it over.
void ViewOrderPageSentNotice::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (_timer.isActive()) return;
  QPointer<ViewOrderPageSentNotice> self(this);
  _timer = Clock::instance().singleShot(kCloseMs, this, [self] {
    if (self) closeDialog(self);
  });
}

// --- TabletOrderViewOrderPage ---

TabletOrderViewOrderPage::TabletOrderViewOrderPage(std::optional<QString> cartStatus, QWidget* parent)
    : PageBase(parent), _segment(cartStatus.value_or(kCartSegment)) {
  // Without a given segment the page opens on the cart. What is set up in this constructor
  // survives rebuilds; child widgets made by build() do not.
  setObjectName("TabletOrderViewOrderPage");
  KitStyle::fill(this, KitStyle::Ink::cardFill);
  // The entry is shared because each build makes a new promo input, and an open dialog may still
  // be using it at that moment.
  _promo = std::make_shared<PromoEntry>();
  // A code already on the order is treated as applied, so the first opening of the dialog offers
  // Remove with that code in the field.
  if (const Order::Ptr order = OrderService::read()->state()) {
    _promo->text = order->promotionCode.value_or(QString());
    _promo->last.result = order->promotionCode.has_value();
  }
  // Both the action button and the passcode road send through this one action, so its running
  // state guards them together. Its work takes no page pointer and therefore does not depend on
  // the page still being there.
  _send = new GuardedAction(this, {.name = QStringLiteral("ViewOrderPageSend"),
                                   .work = [](GuardedRun&) -> QCoro::Task<ActionAnswer> {
                                     // The store first: only what it took is printed; lines it
                                     // left stay in the cart for the next send, and are said.
                                     const KitchenSend::Result sent =
                                         co_await KitchenSend::read()->sendShown(KitchenSend::Lines::newLines);
                                     // The send counts as accepted only when it was whole. A
                                     // reason given by the sender is passed on, and the general
                                     // sentence is used when the reason is empty.
                                     co_return ActionAnswer::of(
                                         sent.whole(), sent.reason.isEmpty()
                                                           ? say("tabletOrder.viewOrder.sendFailed",
                                                                 "The order was not sent to the kitchen. Please try again.")
                                                           : sent.reason);
                                   }});
  // The direct-send setting is read whenever the function is called, not fixed at construction, so
  // store data that arrives later is taken into account. Missing data counts as false.
  _cash = new CounterCashAction(
      this, QStringLiteral("ViewOrderPageCash"),
      [] {
        const std::shared_ptr<const Data> data = DataService::storeData();
        return data && data->selfOrderSetting && data->selfOrderSetting->directSendKitchen.value_or(false);
      },
      QStringLiteral("/home"));
  // The page is usable before this check answers; until then neither the promo input nor the
  // notice about it is shown.
  spawn(_checkPromo(), this);
  shows({OrderService::providerName, AppWideProviders::tabletOrderMode});
}

QCoro::Task<> TabletOrderViewOrderPage::_checkPromo() {
  QPointer<TabletOrderViewOrderPage> self(this);
  // Starting from unknown means that a throw below leaves it so, and a failed check ends in the
  // same notice as an unknown answer.
  PromotionService::CodeAvailability available = PromotionService::CodeAvailability::unknown;
  try {
    available = co_await PromotionService::promoCodeAvailability();
  } catch (const std::exception& e) {
    qCDebug(lcUi) << "tablet: the promotion-code check failed:" << e.what();
  }
  // The page can be closed during the await, and the lines below write to its members.
  if (!self) co_return;
  // The two flags give three outcomes: taken shows the input, unknown shows the notice, and any
  // other answer shows neither.
  _promoAvailable = available == PromotionService::CodeAvailability::taken;
  // The back-end that says whether codes are taken could not be asked: the guest is told so,
  // rather than finding no box.
  _promoUnknown = available == PromotionService::CodeAvailability::unknown;
  _rebuildLater();
}

// The rebuild is queued because build() deletes every child widget. Called directly from a segment
// button's click, it would delete that button while its own handler is still running. The page is
// checked again when the queued call arrives.
void TabletOrderViewOrderPage::_rebuildLater() {
  QPointer<TabletOrderViewOrderPage> self(this);
  QMetaObject::invokeMethod(
      this, [self] { if (self) self->build(); }, Qt::QueuedConnection);
}

// Choosing the segment already shown costs no rebuild.
void TabletOrderViewOrderPage::setSegment(const QString& segment) {
  if (segment == _segment) return;
  _segment = segment;
  _rebuildLater();
}

// Lays the total rows out as two right-aligned columns, label and amount. The caller must have an
// order; build() leaves the block out when there is none.
QWidget* TabletOrderViewOrderPage::_totals(const Order& order) {
  auto* box = new QWidget(this);
  box->setObjectName("ViewOrderPageTotals");
  auto* grid = new QGridLayout(box);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setHorizontalSpacing(wi(60));
  grid->setVerticalSpacing(hi(6));
  int row = 0;
  for (const TotalRow& total : totalRows(order)) {
    const int size = total.total ? 44 : 30;
    const int weight = total.total ? QFont::Bold : QFont::Normal;
    auto* label = _label(box, QStringLiteral("ViewOrderPageTotalLabel"), total.label, size, weight, KitStyle::Ink::text);
    // Long labels are cut with an ellipsis at 500 design units so that they do not widen the
    // block; the grand total's label is exempt and stays whole.
    if (!total.total) label->setText(QFontMetrics(label->font()).elidedText(total.label, Qt::ElideRight, wi(500)));
    auto* amount = _label(box, QStringLiteral("ViewOrderPageTotalAmount"), total.amount, size, weight, KitStyle::Ink::text);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The grand total's amount gets a name of its own in place of the shared one, so it can be
    // found apart from the other rows.
    if (total.total) amount->setObjectName("ViewOrderPageTotal");
    grid->addWidget(label, row, 0);
    grid->addWidget(amount, row, 1);
    ++row;
  }
  return box;
}

// Throws away the old widgets and draws the page again from the current order and settings. It can
// run many times, so anything that must last is kept in members and not in the widgets.
void TabletOrderViewOrderPage::build() {
  // The screen view is logged on the first build only; later rebuilds are redraws of the same
  // visit.
  if (!_screenLogged) {
    _screenLogged = true;
    spawn(FirebaseAnalyticsUtils::logScreenView(QStringLiteral("ViewOrderPage")), this);
  }
  // The old layout must be gone before a new one can be installed, and it does not take its
  // widgets with it, so those are deleted separately.
  delete layout();
  qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
  // This shared pointer keeps the order alive for the whole build, which covers the raw pointer
  // given to the header and the reference given to the totals.
  const Order::Ptr order = OrderService::read()->state();
  const TabletOrderSetting setting = _setting();
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  QPointer<TabletOrderViewOrderPage> self(this);
  column->addWidget(new ViewOrderPageHeader(_segment, order.get(), [self](const QString& chosen) {
    if (self) self->setSegment(chosen);
  }, this));
  // An order another terminal holds is only read here: its lines are not changed, and it is
  // neither sent nor paid (the words below say why).
  const bool readOnly = order && OrderSession::read()->readOnly(order->id);
  if (_segment == kCartSegment) {
    auto* cart = new ViewOrderPageCart(this);
    // Disabling the cart disables its child widgets as well, so no line can be edited by hand
    // while the order is held elsewhere.
    cart->setEnabled(!readOnly);
    column->addWidget(cart, 1);
  } else {
    column->addWidget(new ViewOrderPageOrder(this), 1);
  }
  column->addWidget(KitStyle::divider(Qt::Horizontal, this));

  auto* bottom = new QWidget(this);
  bottom->setObjectName("ViewOrderPageBottom");
  auto* block = new QVBoxLayout(bottom);
  block->setContentsMargins(wi(60), hi(30), wi(60), hi(40));
  block->setSpacing(hi(20));
  auto* first = new QHBoxLayout;
  // Both the input and the notice need an order, as a code has nothing to apply to without one.
  if (_promoAvailable.value_or(false) && order) {
    first->addWidget(new ViewOrderPagePromoCodeInput(_promo, bottom), 0, Qt::AlignTop);
  } else if (_promoUnknown && order) {
    auto* notice = new QLabel(say("kiosk.viewOrder.promoUnavailable", "Promo codes cannot be taken right now."), bottom);
    notice->setObjectName("ViewOrderPagePromoUnavailable");
    notice->setWordWrap(true);
    notice->setMaximumWidth(wi(700));
    notice->setFont(KitStyle::font(ThemeScope::current(), spi(28)));
    KitStyle::inkText(notice, KitStyle::Ink::secondaryText);
    first->addWidget(notice, 0, Qt::AlignTop);
  }
  first->addStretch(1);
  if (order) first->addWidget(_totals(*order));
  block->addLayout(first);

  const QString mode = setting.mode;
  QString label;
  // An empty function also serves as the sign that the mode has no action: for a mode not matched
  // below, neither a button nor the read-only notice is added.
  std::function<void()> press;
  if (mode == QLatin1String(TabletOrderSetting::selfOrderMode)) {
    label = say("kiosk.viewOrder.confirmOrder", "Confirm Order");
    press = [self] { if (self) spawn(self->confirmClick(), self.data()); };
  } else if (mode == QLatin1String(TabletOrderSetting::staffOrderMode) ||
             mode == QLatin1String(TabletOrderSetting::tableSideMode)) {
    // The caption reflects the order at build time, while the handler tests for unsent lines again
    // at the tap. It is the handler's test that decides what happens.
    label = order && hasUnsent(*order) ? say("kiosk.viewOrder.sendOrder", "Send Order") : say("kiosk.viewOrder.checkOut", "Check Out");
    press = [self] { if (self) spawn(self->tableOrderConfirmOnClicked(), self.data()); };
  }
  // The notice takes the place of the button, so a held order offers nothing to press.
  if (press && readOnly) {
    auto* notice = new QLabel(orderHeldElsewhereText(), bottom);
    notice->setObjectName("ViewOrderPageReadOnly");
    notice->setWordWrap(true);
    notice->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    notice->setFont(KitStyle::boldFont(ThemeScope::current(), spi(32)));
    KitStyle::inkText(notice, KitStyle::Ink::danger);
    block->addWidget(notice);
  } else if (press) {
    auto* button = new Button({.key = QStringLiteral("ViewOrderPageAction"),
                               .height = hi(110),
                               .width = wi(460),
                               .onPressed = press,
                               .radius = ri(14),
                               .elevation = 0,
                               .text = label,
                               .fontSize = spi(40),
                               .fontWeight = QFont::Bold,
                               .textInk = KitStyle::Ink::onPrimary},
                              bottom);
    // The button starts its own road; while a send or a cash payment runs it waits.
    waitWhileRunning(button, {_send, _cash->action()});
    block->addWidget(button, 0, Qt::AlignRight);
  }
  column->addWidget(bottom);
}

void TabletOrderViewOrderPage::_resetSelection() {
  Providers::read<SelectedOrderDetails>(SelectedOrderDetails::providerName)->resetOrderDetails();
}

// The self-order road to payment. Without the local server it goes directly to cash at the
// counter; otherwise it chooses between the tracker page, the payment choice, cash and the card
// page, in that order of tests.
QCoro::Task<> TabletOrderViewOrderPage::confirmClick() {
  QPointer<TabletOrderViewOrderPage> self(this);
  LogService::info(QStringLiteral("confirm order pressed"));
  const Order::Ptr order = OrderService::read()->state();
  // With no order, or no lines for the first seat, there is nothing to pay and the tap ends here.
  if (!order || firstSeatLines(*order).isEmpty()) co_return;
  // Asked before the checkout is logged, so a tap during a running send or payment is neither
  // counted nor acted on.
  if (_send->isRunning() || _cash->action()->isRunning()) co_return;
  FirebaseAnalyticsUtils::logBeginCheckout(order->toJson());
  // The navigator may be null. That is tested only after the cash branch below, which does not use
  // it.
  Navigator* nav = Navigator::of(this);
  const std::shared_ptr<const Data> data = DataService::storeData();
  const std::optional<SelfOrderSetting> self_order = data ? data->selfOrderSetting : std::nullopt;
  if (!LocalStorage::enableLocalServer()) {
    // Cash at the counter needs the store's self-order setting; without it nothing is paid.
    if (!self_order) co_return;
    // The start route is set before each trigger because the one cash action is reused: here it is
    // "/home", further down "/", and the value of an earlier tap would otherwise remain.
    _cash->setStart(QStringLiteral("/home"));
    _cash->trigger();
    co_return;
  }
  if (!nav) co_return;
  // The tracker page chooses the payment itself, so this returns before any choice is made here.
  // It applies to "stay" orders with tracker mode on; an unset flag counts as off.
  if (order->orderType == QLatin1String("stay") && self_order && self_order->tableTrackerMode.value_or(false)) {
    nav->pushRoute(RouteSettings::named(QStringLiteral("/tracking-number")));
    co_return;
  }
  // With cash accepted, a tablet that takes cards opens "/payment" and one that does not starts
  // the cash action. Without cash, or without the setting, control falls through to "/cc-payment".
  if (self_order && self_order->acceptCashPmt.value_or(false)) {
    if (_setting().acceptCreditCardPayment) {
      qCInfo(lcUi) << "accept credit card payment: true";
      nav->pushRoute(RouteSettings::named(QStringLiteral("/payment")));
    } else {
      LogService::info(QStringLiteral("cash payment pressed on payment page"));
      _cash->setStart(QStringLiteral("/"));
      _cash->trigger();
    }
    co_return;
  }
  nav->pushRoute(RouteSettings::named(QStringLiteral("/cc-payment")));
}

// Unsent lines come first and payment second, so an order with both needs one tap to send and
// another to check out. Staff mode sends directly; table-side mode does so only with direct
// sending on, and asks for a staff passcode otherwise.
QCoro::Task<> TabletOrderViewOrderPage::tableOrderConfirmOnClicked() {
  QPointer<TabletOrderViewOrderPage> self(this);
  if (_send->isRunning()) co_return;
  const Order::Ptr order = OrderService::read()->state();
  // The hold is tested again at the tap, because the button was made from the state at the last
  // build.
  if (order && OrderSession::read()->readOnly(order->id)) co_return;
  const TabletOrderSetting setting = _setting();
  const bool staff = setting.mode == QLatin1String(TabletOrderSetting::staffOrderMode);
  const bool unsent = order && hasUnsent(*order);
  Navigator* nav = Navigator::of(this);
  if (unsent && (staff || setting.directSendKitchen)) {
    const ActionEnd end = co_await _send->run();
    if (!self) co_return;
    // Staff get no notice after a send. A send that was not accepted shows none either, but still
    // goes on to the selection reset at the end.
    if (end == ActionEnd::accepted && !staff) {
      if (Navigator* root = Navigator::rootOf(this))
        root->pushDialog(new ViewOrderPageSentNotice, DialogOptions().named(ViewOrderPageSentNotice::kRouteName).dismissible(true));
    }
  } else if (unsent) {
    if (nav) {
      QPointer<TabletOrderViewOrderPage> kept(this);
      // The passcode page is given a guarded pointer, so a code entered after this page has gone
      // is ignored. Nothing is sent on this road until passcodeEntered has checked the code.
      auto* passcode = new PasscodePage(say("kiosk.askServer", "Please ask a server"), [kept](QLineEdit* field) {
        if (kept) kept->passcodeEntered(field);
      });
      // Remembered so that passcodeEntered can later remove exactly this page once the order is
      // sent.
      _passcodePage = passcode;
      nav->pushWidget(passcode, RouteSettings::named(QStringLiteral("PasscodeRoute")));
    }
  } else if (staff) {
    if (order) FirebaseAnalyticsUtils::logBeginCheckout(order->toJson());
    const std::shared_ptr<const Data> data = DataService::storeData();
    // As in self-order mode, missing data or an unset flag means no cash. Staff then get the card
    // page, the payment choice if the tablet takes cards too, or the pay-at-counter dialog if it
    // does not.
    const bool cash = data && data->selfOrderSetting && data->selfOrderSetting->acceptCashPmt.value_or(false);
    if (!cash) {
      if (nav) nav->pushRoute(RouteSettings::named(QStringLiteral("/cc-payment")));
    } else if (setting.acceptCreditCardPayment) {
      if (nav) nav->pushRoute(RouteSettings::named(QStringLiteral("/payment")));
    } else {
      co_await _checkOutDialog(false);
      if (!self) co_return;
    }
  } else if (setting.mode == QLatin1String(TabletOrderSetting::tableSideMode)) {
    if (order) FirebaseAnalyticsUtils::logBeginCheckout(order->toJson());
    co_await _checkOutDialog(true);
    if (!self) co_return;
  }
  // Reached by every road that did not return early, including the passcode road, where it runs as
  // soon as that page is pushed and before any code is entered.
  _resetSelection();
}

// Turns a staff passcode into a send. The checks run from cheap to final: a field and no running
// send, store data present, a staff member with that code, and that member's permission to take
// orders.
void TabletOrderViewOrderPage::passcodeEntered(QLineEdit* field) {
  if (!field || _send->isRunning()) return;
  const std::shared_ptr<const Data> data = DataService::storeData();
  if (!data) return;
  const std::optional<Staff> staff = staffByPin(data->staffs, field->text());
  if (!staff) {
    // No staff member has it: said, and the field is emptied for the next try.
    LoadingWidget::showMessage(say("wrongPasscode", "Wrong passcode"));
    field->clear();
    return;
  }
  // A known passcode is not enough. A member without this permission gets a different message, and
  // the field is emptied for another try.
  if (!StaffService::hasPermission(staff, StaffPermission::takeOrder)) {
    LoadingWidget::showMessage(say("noPermission", "No Permission"));
    field->clear();
    return;
  }
  QPointer<TabletOrderViewOrderPage> self(this);
  // The page is passed as a parameter and not captured, so the pointer lives in the coroutine
  // frame for as long as the send takes.
  spawn([](QPointer<TabletOrderViewOrderPage> self) -> QCoro::Task<> {
          const ActionEnd end = co_await self->_send->run();
          if (!self) co_return;
          // The page returns to the cart whether or not the send was accepted, since lines that
          // were not sent are still there.
          self->setSegment(kCartSegment);
          // Only an accepted send closes the passcode page; otherwise it is left in place. Its own
          // route is looked up and removed, so this does not rely on that page being on top.
          if (end == ActionEnd::accepted) {
            if (self->_passcodePage) {
              if (Route* route = Navigator::routeOf(self->_passcodePage)) {
                if (Navigator* nav = route->navigator()) nav->removeRoute(route);
              }
            }
            LoadingWidget::showMessage(say("kiosk.tableOrderSentTitle", "Order sent to the kitchen"), 3000,
                                       LoadingWidget::Position::center);
          }
          self->_resetSelection();
        }(self),
        this);
}

// One dialog serves two cases: `askServer` selects the text and the dialog's key, and decides
// whether a service call follows. Callers resume once the dialog has been answered or dismissed.
QCoro::Task<> TabletOrderViewOrderPage::_checkOutDialog(bool askServer) {
  auto* card = new DialogCard({.key = askServer ? "ViewOrderPageAskServerDialog" : "ViewOrderPagePayAtCounterDialog",
                               .titleLook = DialogCard::TitleLook::band,
                               .title = say("kiosk.viewOrder.checkOut", "Check Out"),
                               .titleHeight = hi(100),
                               .titleFontSize = spi(40),
                               .radius = ri(16),
                               .width = wi(800),
                               .padding = QMargins(wi(40), hi(40), wi(40), hi(40)),
                               .spacing = hi(40)});
  auto* text = _label(card, QStringLiteral("ViewOrderPageCheckOutText"),
                      askServer ? say("kiosk.askServer", "Please ask a server") : say("kiosk.payAtCounter", "Please pay at the counter"),
                      34, QFont::Normal, KitStyle::Ink::text);
  text->setAlignment(Qt::AlignCenter);
  text->setWordWrap(true);
  card->body()->addWidget(text);
  QPointer<DialogCard> dialog(card);
  card->body()->addWidget(new Button({.key = QStringLiteral("ViewOrderPageCheckOutOk"),
                                      .height = hi(90),
                                      .width = wi(300),
                                      .onPressed = [dialog] { if (dialog) closeDialog(dialog, true); },
                                      .radius = ri(10),
                                      .elevation = 0,
                                      .text = QStringLiteral("OK"),
                                      .fontSize = spi(32),
                                      .textInk = KitStyle::Ink::onPrimary},
                                     card),
                          0, Qt::AlignHCenter);
  const std::optional<bool> answer = co_await askDialog<bool>(
      this, card, DialogOptions().named(QStringLiteral("ViewOrderPageCheckOutDialog")).dismissible(true));
  // OK closes the dialog with true, and a dismissal without an answer counts as false, so staff
  // are called only after a deliberate OK. The call is started without being awaited and does not
  // hold up the caller.
  if (askServer && answer.value_or(false)) spawn(CallServiceText::send(CallServiceText::checkOut), nullptr);
}

}  // namespace tablet
