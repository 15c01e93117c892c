#include "ui/front_ends/tablet/sorvel_pages/cart_panel/vq_cart_panel.h"
#include "providers/order_provider/kitchen_send.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

#include "models/pos_setting/tablet_order_setting.h"
#include "models/staff/staff_permission.h"
#include "models/store/data/data.h"
#include "providers/app_wide_provider/app_wide_providers.h"
#include "providers/order_provider/taking_order.h"
#include "services/staff_service/staff_service.h"
#include "services/store/data/data_service.h"
#include "services/store/order/order_service.h"
#include "ui/front_ends/tablet/pages/view_order_page/tablet_view_order_page.h"
#include "ui/front_ends/tablet/pages/view_order_page/view_order_rules.h"
#include "ui/front_ends/tablet/sorvel_pages/cart_panel/vq_cart_rules.h"
#include "ui/front_ends/tablet/sorvel_pages/options_popup/vq_options_popup.h"
#include "ui/front_ends/tablet/sorvel_pages/options_popup/vq_options_popup_slides.h"
#include "ui/runtime/clock_tween.h"
#include "ui/front_ends/tablet/tablet_routes.h"
#include "ui/front_ends/tablet/tablet_texts.h"
#include "ui/front_ends/tablet/widgets/call_service/call_service_dialog.h"
#include "ui/runtime/guarded_action.h"
#include "ui/runtime/loading_widget.h"
#include "ui/runtime/settings_access_code.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/dialog_card.h"
#include "ui/shared_widgets/kit_dialog.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/async/debouncer.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"
#include "utils/math_utils.h"

namespace tablet {
namespace {

using namespace VQCartRules;

TabletOrderSetting _cartSetting() {
  try {
    return AppWideProviders::holder<TabletOrderMode>(AppWideProviders::tabletOrderMode)->state();
  } catch (const std::exception&) {
    return {};
  }
}

std::shared_ptr<IsMenuItemAdded> _addedFlag() {
  try {
    return AppWideProviders::holder<IsMenuItemAdded>(AppWideProviders::isMenuItemAdded);
  } catch (const std::exception&) {
    return nullptr;
  }
}

// The count of the listed quantities in a primary circle.
class CountDot : public QWidget {
 public:
  CountDot(qint64 count, QWidget* parent) : QWidget(parent), _count(count) {
    setObjectName("VQTabletOrderMenuPageCartDetailsCount");
    setFixedSize(wi(25), wi(25));
    setProperty("count", count);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(KitStyle::ink(KitStyle::Ink::primary));
    p.drawEllipse(rect());
    p.setPen(KitStyle::ink(KitStyle::Ink::onPrimary));
    p.setFont(KitStyle::boldFont(ThemeScope::current(), spi(13)));
    p.drawText(rect(), Qt::AlignCenter, QString::number(_count));
  }

 private:
  qint64 _count;
};

// A quiet bordered button of a line's action row.
Button* _lineButton(QWidget* parent, const QString& key, const QString& text, std::function<void()> press) {
  return new Button({.key = key,
                     .onPressed = std::move(press),
                     .radius = ri(8),
                     .elevation = 0,
                     .text = text,
                     .fontSize = spi(16),
                     .margin = QMargins(0, 0, 0, 0),
                     .padding = 4,
                     .backgroundInk = KitStyle::Ink::cardFill,
                     .borderInk = KitStyle::Ink::primary,
                     .textInk = KitStyle::Ink::primary},
                    parent);
}

Button* _roundButton(QWidget* parent, const QString& key, const QString& text, std::function<void()> press) {
  return new Button({.key = key,
                     .height = wi(30),
                     .width = wi(30),
                     .onPressed = std::move(press),
                     .radius = wi(15),
                     .elevation = 0,
                     .text = text,
                     .fontSize = spi(18),
                     .fontWeight = QFont::Bold,
                     .padding = 0,
                     .backgroundInk = KitStyle::Ink::cardFill,
                     .borderInk = KitStyle::Ink::outline,
                     .textInk = KitStyle::Ink::text},
                    parent);
}

}  // namespace

// --- VQCartPanel ---

VQCartPanel::VQCartPanel(QWidget* parent) : PageBase(parent), _tab(kCart) {
  setObjectName("VQTabletOrderMenuPageCart");
  KitStyle::cardFill(this);
  setAutoFillBackground(true);
  setFixedWidth(wi(kDesignWidth));
  KitStyle::shadow(this, 24, QPoint(-4, 0));
  _promo = std::make_shared<PromoEntry>();
  if (const Order::Ptr now = order()) {
    _promo->text = now->promotionCode.value_or(QString());
    _promo->last.result = now->promotionCode.has_value() && !now->promotionCode->isEmpty();
  }
  _send = new GuardedAction(this, {.name = QStringLiteral("VQCartPanelSend"),
                                   .work = [this](GuardedRun& run) { return _sendWork(run); },
                                   .onAccepted = [this] { return _sent(); },
                                   .failureWords = [] {
                                     return say("tabletOrder.menuPage.cart.sendRefused",
                                                "The order was not sent to the kitchen. Please try again.");
                                   }});
  _line = new GuardedAction(this, {.name = QStringLiteral("VQCartPanelLineEdit"),
                                   .work = [this](GuardedRun& run) -> QCoro::Task<ActionAnswer> {
                                     auto call = std::move(_pendingLineEdit);
                                     _pendingLineEdit = nullptr;
                                     if (!call) co_return ActionAnswer::dropped();
                                     co_await call();
                                     if (run.pageGone()) co_return ActionAnswer::dropped();
                                     co_return ActionAnswer::accepted();
                                   },
                                   .mask = false});
  if (parent) parent->installEventFilter(this);
  if (const auto flag = _addedFlag()) {
    QPointer<VQCartPanel> self(this);
    connect(flag.get(), &StateHolder::changed, this, [self] {
      if (!self) return;
      self->_itemAddedTimer.cancel();
      self->_itemAddedTimer = Clock::instance().singleShot(kItemAddedDelayMs, self, [self] {
        if (self) self->_itemAdded();
      });
    });
  }
  _place(false);
  shows({TakingOrder::providerName, OrderService::providerName, AppWideProviders::tabletOrderMode});
}

VQCartPanel::~VQCartPanel() {
  _itemAddedTimer.cancel();
  Debouncer::cancel(kSendTag);
}

Order::Ptr VQCartPanel::order() {
  try {
    if (const auto taking = TakingOrder::read(); taking && taking->state()) return taking->state();
  } catch (const std::exception&) {
  }
  try {
    if (const auto service = OrderService::read(); service && service->state() && !service->state()->id.isEmpty())
      return service->state();
  } catch (const std::exception&) {
  }
  return nullptr;
}

void VQCartPanel::setTab(const QString& tab) {
  if (tab == _tab || (tab != kCart && tab != kOrder)) return;
  _tab = tab;
  QPointer<VQCartPanel> self(this);
  QMetaObject::invokeMethod(this, [self] { if (self) self->build(); }, Qt::QueuedConnection);
}

void VQCartPanel::setCartOpen(bool open) {
  if (open == _open) return;
  _open = open;
  _place(true);
  emit cartOpenChanged(open);
}

void VQCartPanel::_place(bool animated) {
  QWidget* host = parentWidget();
  if (!host) return;
  setFixedHeight(host->height());
  const QPoint target(_open ? host->width() - width() : host->width(), 0);
  if (!_slide) {
    // The slide runs on the program's clock; a newer move takes over from where it stands.
    _slide = new ClockTween(kSlideMs, QEasingCurve::OutCubic, pos().x(), this);
    connect(_slide, &ClockTween::valueChanged, this, [this](double x) { move(int(std::lround(x)), 0); });
    connect(_slide, &ClockTween::finished, this, [this] { emit slid(_open); });
  }
  if (!animated || !isVisible()) {
    _slide->jumpTo(target.x());
    move(target);
    emit slid(_open);
    return;
  }
  _slide->jumpTo(pos().x());
  _slide->animateTo(target.x());
  if (!_slide->isRunning()) emit slid(_open);  // already there
}

bool VQCartPanel::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parentWidget() && event->type() == QEvent::Resize) _place(false);
  return PageBase::eventFilter(watched, event);
}

void VQCartPanel::_itemAdded() {
  const auto flag = _addedFlag();
  if (!flag || !flag->state()) return;
  setTab(kCart);
  flag->resetIsMenuItemAdded();
}

// --- line changes ---

void VQCartPanel::_runLineEdit(std::function<QCoro::Task<Order::Ptr>()> call) {
  if (_line->isRunning() || _send->isRunning()) return;
  _pendingLineEdit = std::move(call);
  _line->trigger();
}

void VQCartPanel::onIncreaseQty(const OrderDetail& line) {
  const UpdateDetailRequest request = quantityRequest(line, line.quantity + 1);
  _runLineEdit([request] { return TakingOrder::read()->setItemQuantityByUpdateDetailRequests({request}); });
}

void VQCartPanel::onDecreaseQty(const OrderDetail& line) {
  if (line.quantity <= 1) {
    onDelete(line);  // never a quantity of 0
    return;
  }
  const UpdateDetailRequest request = quantityRequest(line, line.quantity - 1);
  _runLineEdit([request] { return TakingOrder::read()->setItemQuantityByUpdateDetailRequests({request}); });
}

void VQCartPanel::onDelete(const OrderDetail& line) {
  const UpdateDetailRequest request = removeRequest(line);
  _runLineEdit([request] { return TakingOrder::read()->deleteItemByUpdateDetailRequest(request); });
}

void VQCartPanel::onEdit(const OrderDetail& line) {
  if (!openVQOptionsPopupForLine(this, line))
    qCWarning(lcUi) << "tablet: the cart line's item is no longer in the menu book:" << line.menuItemID;
}

void VQCartPanel::onNote(const OrderDetail& line) {
  Navigator* root = Navigator::rootOf(this);
  if (!root) return;
  root->pushDialog(new VQTabletOrderMenuPageCartNote(std::make_shared<OrderDetail>(line)),
                   DialogOptions().named(QStringLiteral("VQTabletOrderMenuPageCartNote")).dismissible(true));
}

// --- send, check-out, promotion ---

void VQCartPanel::onSend() {
  if (_send->isRunning()) return;
  if (_cartSetting().directSendKitchen) {
    _send->trigger();
    return;
  }
  QPointer<VQCartPanel> self(this);
  Debouncer::debounce(kSendTag, kSendDebounceMs, this, [self] {
    if (!self || self->_send->isRunning()) return;
    Navigator* root = Navigator::rootOf(self);
    if (!root) return;
    root->pushRoute(TabletOrderRouter::passcode([self](QLineEdit* field) {
      if (self) self->onRequestSend(field);
    }));
  });
}

void VQCartPanel::onRequestSend(QLineEdit* field) {
  if (!field || _send->isRunning()) return;
  const std::shared_ptr<const Data> data = DataService::storeData();
  if (!data) return;
  // A staff code: counted with the settings code's wrong attempts, under the same lock; a
  // refused code is cleared from the field and said.
  const SettingsAccessCode::Answer answer = SettingsAccessCode::checkStaff(field->text(), [&data](const QString& text) {
    return StaffService::hasPermission(ViewOrderRules::staffByPin(data->staffs, text), StaffPermission::takeOrder);
  });
  if (answer != SettingsAccessCode::Answer::accepted) {
    field->clear();
    LoadingWidget::showMessage(SettingsAccessCode::refusedText(answer));
    return;
  }
  _passcodeField = field;
  _send->trigger();
}

QCoro::Task<ActionAnswer> VQCartPanel::_sendWork(GuardedRun& run) {
  // The store decides: a refusal prints nothing and is shown as refused, in the store's words;
  // lines it left stay in the cart for the next send, and the guest is told.
  const KitchenSend::Result sent = co_await KitchenSend::read()->sendShown(KitchenSend::Lines::newLines);
  if (run.pageGone()) co_return ActionAnswer::dropped();
  if (sent.whole()) co_return ActionAnswer::accepted();
  co_return ActionAnswer::refused(
      sent.reason.isEmpty() ? say("tabletOrder.menuPage.cart.sendRefused", "The order was not sent to the kitchen. Please try again.")
                            : sent.reason);
}

QCoro::Task<> VQCartPanel::_sent() {
  if (_passcodeField) {
    if (Route* route = Navigator::routeOf(_passcodeField)) {
      if (Navigator* nav = route->navigator()) nav->removeRoute(route);
    }
  }
  _passcodeField.clear();
  LoadingWidget::showMessage(say("kiosk.tableOrderSentTitle", "Your order was sent to the kitchen"), 3000,
                             LoadingWidget::Position::center);
  setCartOpen(false);
  co_return;
}

void VQCartPanel::onCheckOut() {
  Navigator* root = Navigator::rootOf(this);
  if (!root) return;
  root->pushDialog(new CallServiceCheckOutDialog, DialogOptions().named(QStringLiteral("CallServiceCheckOutDialog")).dismissible(true));
}

void VQCartPanel::onPromo() {
  if (_onPromo) {
    _onPromo();
    return;
  }
  spawn(ViewOrderPagePromoCodeInput::openDialog(this, _promo), this);
}

// --- the view ---

QWidget* VQCartPanel::_tabBar() {
  auto* bar = new QWidget(this);
  bar->setObjectName("VQTabletOrderMenuPageCartTabs");
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  QPointer<VQCartPanel> self(this);
  for (const QString& name : {kCart, kOrder}) {
    const bool current = name == _tab;
    auto* tab = new Button({.key = QStringLiteral("VQTabletOrderMenuPageCartTab-") + name,
                            .height = spi(20) + hi(32),
                            .width = wi(kDesignWidth / 2),
                            .onPressed = [self, name] { if (self) self->setTab(name); },
                            .radius = 0,
                            .noBorder = true,
                            .elevation = 0,
                            .text = say(("tabletOrder.menuPage.cart." + name).toLatin1().constData(),
                                        name == kCart ? "Cart" : "Order"),
                            .fontSize = spi(20),
                            .backgroundInk = current ? KitStyle::Ink::cardFill : KitStyle::Ink::pageBackground,
                            .textInk = current ? KitStyle::Ink::primary : KitStyle::Ink::text},
                           bar);
    tab->setProperty("current", current);
    row->addWidget(tab);
  }
  return bar;
}

QWidget* VQCartPanel::_details(const Order* now) {
  auto* box = new QWidget(this);
  box->setObjectName("VQTabletOrderMenuPageCartDetails");
  KitStyle::cardFill(box);
  box->setAutoFillBackground(true);
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(wi(24), 0, wi(24), 0);
  column->setSpacing(0);
  const QList<OrderDetail::Ptr> lines = detailList(now, _tab);
  auto* heading = new QHBoxLayout;
  heading->setContentsMargins(0, hi(16), 0, hi(16));
  const QString prefix = say("tabletOrder.menuPage.cart.orderNumPrefix", "Order #");
  heading->addWidget(vqText(box, QStringLiteral("VQTabletOrderMenuPageCartDetailsOrderNum"),
                               now ? prefix + now->orderNumber : prefix, 18, QFont::Normal, KitStyle::Ink::text));
  heading->addStretch(1);
  if (!lines.isEmpty()) heading->addWidget(new CountDot(quantityOf(lines), box));
  column->addLayout(heading);
  auto* area = new QScrollArea(box);
  area->setObjectName("VQTabletOrderMenuPageCartDetailsList");
  area->setWidgetResizable(true);
  area->setFrameShape(QFrame::NoFrame);
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  KitStyle::filledScroll(area, KitStyle::Ink::cardFill);
  auto* list = new QWidget;
  auto* rows = new QVBoxLayout(list);
  rows->setContentsMargins(0, 0, 0, 0);
  rows->setSpacing(0);
  for (const OrderDetail::Ptr& line : lines) rows->addWidget(new VQTabletOrderMenuPageCartDetail(this, _tab, line, list));
  rows->addStretch(1);
  area->setWidget(list);
  column->addWidget(area, 1);
  return box;
}

QWidget* VQCartPanel::_paymentInfo(const Order* now) {
  auto* box = new QWidget(this);
  box->setObjectName("VQTabletOrderMenuPageCartPaymentInfo");
  KitStyle::fill(box, KitStyle::Ink::pageBackground);
  box->setAutoFillBackground(true);
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(wi(24), hi(16), wi(24), hi(16));
  column->setSpacing(hi(6));
  if (!now) return box;
  for (const VQCartRules::TotalRow& total : VQCartRules::totalRows(*now)) {
    auto* row = new QWidget(box);
    row->setObjectName("VQTabletOrderMenuPageCartPaymentInfoRow");
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    const int weight = total.total ? QFont::Bold : QFont::Normal;
    line->addWidget(vqText(row, QStringLiteral("VQCartTotalLabel"), total.label, 20, weight, KitStyle::Ink::text));
    line->addStretch(1);
    line->addWidget(vqText(row, total.total ? QStringLiteral("VQCartTotal") : QStringLiteral("VQCartTotalValue"), total.value,
                              20, weight, KitStyle::Ink::text));
    column->addWidget(row);
  }
  auto* last = new QHBoxLayout;
  last->setContentsMargins(0, hi(10), 0, 0);
  const QString code = now->promotionCode.value_or(QString());
  auto* promo = new QPushButton(code.isEmpty() ? say("tabletOrder.menuPage.cart.applyPromo", "Apply promo code")
                                               : QStringLiteral("Promo Code:\n") + code,
                                box);
  promo->setObjectName("VQCartPromo");
  QFont underlined = KitStyle::font(ThemeScope::current(), spi(16));
  underlined.setUnderline(true);
  promo->setFont(underlined);
  KitStyle::applyThemedFace(promo, [](const AppTheme& theme) -> KitStyle::FaceStyle {
    return {.background = Qt::transparent, .text = AppTheme::color(theme.primaryColor), .radius = 0, .pressed = Qt::transparent};
  });
  QPointer<VQCartPanel> self(this);
  connect(promo, &QPushButton::clicked, this, [self] { if (self) self->onPromo(); });
  last->addWidget(promo, 0, Qt::AlignLeft | Qt::AlignVCenter);
  last->addStretch(1);
  const bool cart = _tab == kCart;
  auto* action = new PrimaryColorButton({.key = QStringLiteral("VQCartAction"),
                                         .text = cart ? say("tabletOrder.menuPage.cart.send", "Send")
                                                      : say("tabletOrder.menuPage.cart.checkout", "Check out"),
                                         .width = wi(150),
                                         .height = hi(45),
                                         .onPressed = [self, cart] {
                                           if (!self) return;
                                           if (cart) self->onSend();
                                           else self->onCheckOut();
                                         }},
                                        box);
  // While the send runs the button waits; a press then sends nothing more.
  const auto wait = [action, send = QPointer<GuardedAction>(_send)] { action->setEnabled(!(send && send->isRunning())); };
  connect(_send, &GuardedAction::runningChanged, action, wait);
  wait();
  last->addWidget(action, 0, Qt::AlignRight | Qt::AlignVCenter);
  column->addLayout(last);
  return box;
}

void VQCartPanel::build() {
  delete layout();
  qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
  const Order::Ptr now = order();
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(_tabBar());
  column->addWidget(KitStyle::divider(Qt::Horizontal, this));
  column->addWidget(_details(now.get()), 1);
  column->addWidget(_paymentInfo(now.get()));
}

// --- VQTabletOrderMenuPageCartDetail ---

VQTabletOrderMenuPageCartDetail::VQTabletOrderMenuPageCartDetail(VQCartPanel* panel, const QString& tab, OrderDetail::Ptr line,
                                                                 QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("VQTabletOrderMenuPageCartDetail-") + line->id.value_or(QString()));
  const qint64 language = vqLanguage();
  const int nameWidth = wi(273);
  const bool cart = tab == kCart;
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, hi(8));
  column->setSpacing(hi(4));
  column->addWidget(KitStyle::divider(Qt::Horizontal, this));
  column->addSpacing(hi(12));
  auto* main = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  left->setSpacing(hi(2));
  auto* name = vqText(this, QStringLiteral("VQCartDetailName"), lineName(*line, language), 18, QFont::Bold, KitStyle::Ink::text);
  name->setWordWrap(true);
  name->setMaximumWidth(nameWidth);
  name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  left->addWidget(name);
  left->addWidget(vqText(this, QStringLiteral("VQCartDetailSubtotal"), MathUtils::currencyFormat(line->subtotalAmount), 14,
                            QFont::Normal, KitStyle::Ink::text));
  main->addLayout(left, 1);
  QPointer<VQCartPanel> kept(panel);
  const OrderDetail shown = *line;
  if (cart) {
    main->addWidget(_roundButton(this, QStringLiteral("VQCartDetailMinus"), QStringLiteral("\u2212"), [kept, shown] {
      if (!kept) return;
      if (shown.quantity > 1) kept->onDecreaseQty(shown);
      else kept->onDelete(shown);
    }), 0, Qt::AlignVCenter);
    main->addSpacing(wi(4));
  }
  auto* quantity = vqText(this, QStringLiteral("VQCartDetailQuantity"), QString::number(line->quantity), 20, QFont::Bold,
                             KitStyle::Ink::text);
  quantity->setAlignment(Qt::AlignCenter);
  quantity->setMinimumWidth(wi(20));
  main->addWidget(quantity, 0, Qt::AlignVCenter);
  if (cart) {
    main->addSpacing(wi(4));
    main->addWidget(_roundButton(this, QStringLiteral("VQCartDetailPlus"), QStringLiteral("+"), [kept, shown] {
      if (kept) kept->onIncreaseQty(shown);
    }), 0, Qt::AlignVCenter);
  }
  column->addLayout(main);

  const auto subitem = [this](const QString& text, int width, KitStyle::Ink ink, const char* key = "VQCartDetailSubitem") {
    QLabel* label = vqText(this, QString::fromLatin1(key), text, 16, QFont::Normal, ink);
    label->setWordWrap(true);
    label->setMaximumWidth(width);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return label;
  };
  for (const OrderModifierDetail& modifier : line->modifierList)
    column->addWidget(subitem(modifierText(modifier, language), nameWidth, KitStyle::Ink::primary));
  for (const OrderComboDetail& combo : line->comboDetailsList) {
    auto* row = new QHBoxLayout;
    row->setContentsMargins(wi(8), 0, wi(8), 0);
    auto* bullet = vqText(this, QStringLiteral("VQCartDetailComboBullet"), QStringLiteral("\u25CF"), 10, QFont::Normal,
                             KitStyle::Ink::text);
    bullet->setFixedHeight(hi(26));
    row->addWidget(bullet, 0, Qt::AlignTop);
    row->addSpacing(wi(10));
    auto* inner = new QVBoxLayout;
    inner->setSpacing(hi(2));
    inner->addWidget(subitem(comboText(combo, language), nameWidth - wi(44), KitStyle::Ink::text, "VQCartDetailCombo"));
    for (const OrderModifierDetail& modifier : combo.modifierList)
      inner->addWidget(subitem(modifierText(modifier, language), nameWidth - wi(44), KitStyle::Ink::primary));
    row->addLayout(inner, 1);
    column->addLayout(row);
  }
  for (const OrderDiscount& discount : line->discountList)
    column->addWidget(subitem(cutText(discount.name, discount.amount), nameWidth, KitStyle::Ink::primary));
  for (const OrderPromotionDetail& promotion : line->promotionList)
    column->addWidget(subitem(cutText(promotion.name, promotion.amount), nameWidth, KitStyle::Ink::primary));
  const QString note = line->getNoteString();
  if (!note.isEmpty())
    column->addWidget(subitem(say("note", "Note") + QStringLiteral(": ") + note, nameWidth, KitStyle::Ink::text, "VQCartDetailNoteLine"));

  if (cart) {
    column->addSpacing(hi(16));
    auto* actions = new QHBoxLayout;
    actions->setSpacing(wi(12));
    if (_cartSetting().allowNote)
      actions->addWidget(_lineButton(this, QStringLiteral("VQCartDetailNote"), say("tabletOrder.menuPage.cart.note", "Note"),
                                     [kept, shown] { if (kept) kept->onNote(shown); }));
    actions->addWidget(_lineButton(this, QStringLiteral("VQCartDetailRemove"), say("tabletOrder.menuPage.cart.remove", "Remove"),
                                   [kept, shown] { if (kept) kept->onDelete(shown); }));
    if (isEditable(*line))
      actions->addWidget(_lineButton(this, QStringLiteral("VQCartDetailEdit"), say("tabletOrder.menuPage.cart.edit", "Edit"),
                                     [kept, shown] { if (kept) kept->onEdit(shown); }));
    actions->addStretch(1);
    column->addLayout(actions);
  }
}

// --- VQTabletOrderMenuPageCartNote ---

VQTabletOrderMenuPageCartNote::VQTabletOrderMenuPageCartNote(OrderDetail::Ptr line, QWidget* parent)
    : QWidget(parent), _line(std::move(line)) {
  setObjectName("VQTabletOrderMenuPageCartNote");
  QPointer<VQTabletOrderMenuPageCartNote> self(this);
  _field = vqNoteCard(this, QStringLiteral("VQCartNote"), _line->note.value_or(QString()), [self] {
    if (self) self->onSubmit();
  });
  _action = new GuardedAction(this, {.name = QStringLiteral("VQCartNoteSave"),
                                     .work = [this](GuardedRun& run) -> QCoro::Task<ActionAnswer> {
                                       const UpdateDetailRequest request = noteRequest(*_line, _field->text());
                                       co_await TakingOrder::read()->addItemNoteByUpdateDetailRequest(request);
                                       if (run.pageGone()) co_return ActionAnswer::dropped();
                                       closeDialog(this);
                                       co_return ActionAnswer::accepted();
                                     }});
}

VQTabletOrderMenuPageCartNote::~VQTabletOrderMenuPageCartNote() { Debouncer::cancel(VQCartPanel::kNoteTag); }

void VQTabletOrderMenuPageCartNote::onSubmit() {
  QPointer<VQTabletOrderMenuPageCartNote> self(this);
  Debouncer::debounce(VQCartPanel::kNoteTag, VQCartPanel::kNoteDebounceMs, this, [self] {
    if (self) self->_action->trigger();
  });
}

}  // namespace tablet
