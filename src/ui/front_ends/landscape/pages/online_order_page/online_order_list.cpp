/*
 * Builds the online order board: a status list with counts on the left, and on the right a filter
 * row above sections of order cards. The widgets hold no live data. They are built from a snapshot
 * of OnlineOrders, and choices travel upwards through callbacks, so a filter or status change
 * takes effect only when showOrders is called again. showOrders also keeps the snapshot that the
 * quick mark works from. The quick mark is the one path that changes orders itself: it asks what
 * to do, then locks, marks and releases the orders one after another, reports those left unchanged
 * and reloads the board.
 */
#include "ui/front_ends/landscape/pages/online_order_page/online_order_list.h"

#include <QComboBox>
#include <algorithm>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "constants/order_constants.h"
#include "models/staff/staff_permission.h"
#include "providers/online_order_provider/online_order.h"
#include "services/staff_service/staff_service.h"
#include "services/store/external_order/external_order_service.h"
#include "services/store/order/order_service.h"
#include "ui/front_ends/landscape/pages/online_order_page/online_order_dialogs.h"
#include "ui/shared_widgets/dialogs/delete_reason_view.h"
#include "ui/shared_widgets/dialogs/text_input_dialog.h"
#include "ui/runtime/icons.h"
#include "ui/runtime/layout_utils.h"
#include "ui/runtime/loading_widget.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/screen_watch.h"
#include "ui/runtime/status_alert.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"
#include "utils/math_utils.h"

namespace landscape {

namespace {

using Ink = KitStyle::Ink;

// Labels let mouse events through. Many of them lie on top of a button, and without this a press
// on the text would not reach the button below.
QLabel* _onlineListText(QWidget* parent, const QString& key, const QString& text, int size, int weight = QFont::Normal,
                        Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(key);
  label->setAlignment(align);
  label->setFont(KitStyle::font(ThemeScope::current(), spi(size), weight));
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  KitStyle::inkText(label, KitStyle::Ink::text);
  return label;
}

// The round count of a status row.
class OnlineOrderCountBadge : public QWidget {
 public:
  // The count is also set as a property, so it can be read from outside although the number is
  // only painted.
  OnlineOrderCountBadge(int count, bool red, QWidget* parent) : QWidget(parent), _count(count), _red(red) {
    setFixedSize(wi(24), wi(24));
    setObjectName("OnlineOrderCount");
    setProperty("count", count);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The opacity is painter state: half for the disc, then back to full, so that the number drawn
    // on top stays solid.
    p.setOpacity(0.5);
    p.setPen(Qt::NoPen);
    p.setBrush(KitStyle::ink(_red ? Ink::voidMark : Ink::bandFill));
    p.drawEllipse(rect());
    p.setOpacity(1);
    p.setPen(KitStyle::ink(_red ? Ink::onDanger : Ink::strongText));
    QFont f = KitStyle::font(ThemeScope::current(), spi(12), QFont::DemiBold);
    p.setFont(f);
    p.drawText(rect(), Qt::AlignCenter, QString::number(_count));
  }

 private:
  int _count;
  bool _red;
};

}  // namespace

// --- status list --------------------------------------------------------------------------

const QList<OnlineOrderLeft::Row>& OnlineOrderLeft::rows() {
  // The order here is the order on screen. The status string is more than a label: it selects the
  // orders to count, picks the translation, ends the button's object name and is what onStatus
  // receives.
  static const QList<Row> list{{"allactive"}, {"new"},       {"inprogress"},        {"ready"},
                               {"scheduled"}, {"catering", true}, {"completed"},    {"rejected", false, true},
                               {"missed", false, true},   {"void", false, true}};
  return list;
}

// Builds the rows once from the orders passed in. Nothing here updates a count or the chosen row
// later, so a change needs a new widget.
OnlineOrderLeft::OnlineOrderLeft(const OnlineOrders& orders, QString statusFilter, std::function<void(QString)> onStatus,
                                 QWidget* parent)
    : QWidget(parent), _onStatus(std::move(onStatus)) {
  setObjectName("OnlineOrderLeft");
  KitStyle::frame(this, {.fill = Ink::cardFill});
  setFixedWidth(wi(kWidth));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, hi(12), 0, 0);
  column->setSpacing(0);
  column->addWidget(_onlineListText(this, "OnlineOrderLeftTitle", i18n("onlineOrder"), 22, QFont::DemiBold, Qt::AlignCenter));
  column->addSpacing(hi(12));
  auto* scroll = new QScrollArea(this);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* list = new QWidget;
  auto* rowsLayout = new QVBoxLayout(list);
  rowsLayout->setContentsMargins(0, 0, 0, 0);
  rowsLayout->setSpacing(0);
  for (const Row& row : rows()) {
    // Rows marked hideIfZero disappear while they have no orders; the others stay with a count of
    // 0, so they can still be chosen.
    if (row.hideIfZero && orders.getOrders(row.status).isEmpty()) continue;
    rowsLayout->addWidget(buildOnlineOrderStatusWidget(orders, row, statusFilter));
  }
  rowsLayout->addStretch(1);
  scroll->setWidget(list);
  column->addWidget(scroll, 1);
}

// Makes one row as a flat button with the label and the count laid out inside it. The button has
// no parent at first and gets one when the caller adds it to the layout.
QWidget* OnlineOrderLeft::buildOnlineOrderStatusWidget(const OnlineOrders& orders, const Row& row,
                                                       const QString& statusFilter) {
  const bool chosen = row.status == statusFilter;
  auto* button = new QPushButton;
  button->setObjectName("OnlineOrderStatus-" + row.status);
  button->setFlat(true);
  button->setFocusPolicy(Qt::NoFocus);
  button->setCursor(Qt::PointingHandCursor);
  button->setFixedHeight(hi(kRowHeight));
  button->setProperty("chosen", chosen);
  // The chosen row: the light primary fill and a primary bar on its left.
  KitStyle::frame(button, chosen ? KitStyle::FrameStyle{.fill = Ink::primaryLight,
                                                        .border = Ink::primary,
                                                        .borderWidth = wi(8),
                                                        .borderEdges = Qt::LeftEdge}
                                 : KitStyle::FrameStyle{.fill = Ink::cardFill});
  auto* line = new QHBoxLayout(button);
  line->setContentsMargins(wi(24), 0, wi(16), 0);
  line->addWidget(_onlineListText(button, "OnlineOrderStatusLabel", OrderConstants::translateOriginStatus(row.status), 18));
  line->addStretch(1);
  auto* badge = new OnlineOrderCountBadge(int(orders.getOrders(row.status).size()), row.useRedColorScheme, button);
  badge->setAttribute(Qt::WA_TransparentForMouseEvents);
  line->addWidget(badge);
  // The status is copied into the handler, so it does not depend on the row reference after this
  // method returns.
  connect(button, &QPushButton::clicked, this, [this, status = row.status] {
    if (_onStatus) _onStatus(status);
  });
  return button;
}

// --- filter row ---------------------------------------------------------------------------

const QList<std::pair<QString, QString>>& OnlineOrderFilter::orderTypes() {
  // Pairs of filter value and shown text. The value is stored as the item's data and comes back
  // through currentData(), so a text can be reworded without touching the filter.
  static const QList<std::pair<QString, QString>> list{
      {"", "All Order Types"}, {"pickup", "Pickup"}, {"delivery", "Delivery"}};
  return list;
}

// The same pairs for platforms; the value is what showOrders later passes to hasPlatform.
const QList<std::pair<QString, QString>>& OnlineOrderFilter::platforms() {
  static const QList<std::pair<QString, QString>> list{
      {"", "All Platforms"},          {"CATERING", "brelmPOS Catering"}, {"BRELMPOS", "brelmPOS Online Order"},
      {"UBER_EATS", "Uber Eats"},     {"POSTMATES", "Postmates"},         {"GRUBHUB", "Grub Hub"},
      {"SEAMLESS", "Seamless"},       {"DOORDASH", "Door Dash"},          {"FANTUAN", "Fantuan"},
      {"HUNGRY_PANDA", "Hungry Panda"}};
  return list;
}

// Holds the current filter values and reports the whole set at each change, so the receiver never
// has to merge a part. The start values are put in before the signals are connected, so building
// the row reports nothing.
OnlineOrderFilter::OnlineOrderFilter(Values values, std::function<void(Values)> onChanged, QWidget* parent)
    : QWidget(parent), _values(std::move(values)), _onChanged(std::move(onChanged)) {
  setObjectName("OnlineOrderFilter");
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(wi(16));
  const AppTheme theme = ThemeScope::current();
  const KitStyle::FrameStyle field{.fill = Ink::cardFill,
                                   .border = Ink::outline,
                                   .radius = ThemeScope::metrics().fieldRadius,
                                   .text = Ink::text,
                                   .rules = QStringLiteral("padding: 4px 8px;")};
  const auto dropDown = [&](const QString& key, const QList<std::pair<QString, QString>>& entries, const QString& value) {
    auto* box = new QComboBox(this);
    box->setObjectName(key);
    box->setFocusPolicy(Qt::NoFocus);
    box->setEditable(false);
    for (const auto& [v, label] : entries) box->addItem(label, v);
    // findData returns -1 for a value that is not in the list, and that would leave the box blank;
    // the lower bound of 0 selects the first entry instead.
    box->setCurrentIndex(std::max(0, box->findData(value)));
    box->setFixedHeight(hi(50));
    box->setFont(KitStyle::font(theme, spi(16)));
    KitStyle::frame(box, field);
    row->addWidget(box, 1);
    return box;
  };
  _type = dropDown("OnlineOrderTypeFilter", orderTypes(), _values.orderType);
  _platform = dropDown("OnlineOrderPlatformFilter", platforms(), _values.platform);
  _search = new QLineEdit(_values.keyword, this);
  _search->setObjectName("OnlineOrderSearch");
  _search->setPlaceholderText(i18n("onlineOrderPage.search"));
  _search->setFixedHeight(hi(50));
  _search->setFont(KitStyle::font(theme, spi(16)));
  KitStyle::frame(_search, field);
  row->addWidget(_search, 1);
  connect(_type, &QComboBox::currentIndexChanged, this, [this] {
    _values.orderType = _type->currentData().toString();
    if (_onChanged) _onChanged(_values);
  });
  connect(_platform, &QComboBox::currentIndexChanged, this, [this] {
    _values.platform = _platform->currentData().toString();
    if (_onChanged) _onChanged(_values);
  });
  // Fires at each keystroke, with no delay added here, so the receiver is called once per typed
  // character.
  connect(_search, &QLineEdit::textChanged, this, [this](const QString& text) {
    _values.keyword = text;
    if (_onChanged) _onChanged(_values);
  });
}

// --- card ---------------------------------------------------------------------------------

QString OnlineOrderOrderItem::_getQuickActionString(const QString& originStatus, const QString& orderStatus) {
  if (originStatus == u"inprogress") return QStringLiteral("onlineOrderPage.markReady");
  if (originStatus == u"ready")
    return orderStatus == u"paid" ? QStringLiteral("onlineOrderPage.markComplete") : QStringLiteral("onlineOrderPage.pay");
  return QStringLiteral("onlineOrderPage.viewOrder");
}

// Builds one order card from two separate buttons side by side: a wide flat one that selects the
// order and a small one for the quick action. Being siblings, a press on one does not trigger the
// other. The order is only read here; the handlers keep a copy of its id, since the reference need
// not outlive the constructor.
OnlineOrderOrderItem::OnlineOrderOrderItem(const ::OnlineOrder& order, std::function<void(QString)> onTap,
                                           std::function<void(QString)> onQuickAction, QWidget* parent)
    : QWidget(parent) {
  setObjectName("OnlineOrderOrderItem-" + order.id);
  KitStyle::frame(this, {.fill = Ink::cardFill, .border = Ink::strongText, .borderEdges = Qt::BottomEdge});
  const AppTheme theme = ThemeScope::current();
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(wi(12), hi(10), wi(12), hi(10));
  row->setSpacing(wi(16));

  auto* tap = new QPushButton(this);
  tap->setObjectName("OnlineOrderOrderTap-" + order.id);
  tap->setFlat(true);
  tap->setFocusPolicy(Qt::NoFocus);
  tap->setCursor(Qt::PointingHandCursor);
  KitStyle::flatButton(tap);
  connect(tap, &QPushButton::clicked, this, [onTap, id = order.id] {
    if (onTap) onTap(id);
  });
  auto* inner = new QHBoxLayout(tap);
  inner->setContentsMargins(0, 0, 0, 0);
  inner->setSpacing(wi(16));
  auto* icon = new QLabel(tap);
  icon->setObjectName("OnlineOrderOrderIcon");
  const int iconSize = wi(50);
  // The colour is baked into the pixmap, so the icon has to be drawn again when the theme changes.
  // The same function therefore serves the first drawing and the theme watch, and it captures the
  // glyph and size by value.
  const auto paintIcon = [icon, iconSize, glyph = char32_t(OrderConstants::getPlatformIconValue(order.platform))] {
    icon->setPixmap(IconProvider::instance().glyph(glyph, iconSize, KitStyle::ink(Ink::primary), icon->devicePixelRatioF()));
  };
  paintIcon();
  ScreenWatch::onTheme(icon, paintIcon);
  icon->setFixedSize(iconSize, iconSize);
  icon->setAttribute(Qt::WA_TransparentForMouseEvents);
  inner->addWidget(icon);
  auto* who = new QVBoxLayout;
  who->addWidget(_onlineListText(tap, "OnlineOrderOrderCustomer", order.customerName, 18, QFont::DemiBold));
  // An order without a number gets an empty line rather than a lone "#".
  who->addWidget(_onlineListText(tap, "OnlineOrderOrderNumber", order.orderNumber.isEmpty() ? QString() : "#" + order.orderNumber, 16));
  inner->addLayout(who, 1);
  // Fixed widths for this column and the amount keep them aligned from card to card; the customer
  // column takes the rest.
  auto* what = new QWidget(tap);
  what->setFixedWidth(wi(200));
  what->setAttribute(Qt::WA_TransparentForMouseEvents);
  auto* whatColumn = new QVBoxLayout(what);
  whatColumn->setContentsMargins(0, 0, 0, 0);
  whatColumn->addWidget(_onlineListText(what, "OnlineOrderOrderTypeAndItems", order.getOrderTypeAndItemsString(), 15));
  whatColumn->addWidget(_onlineListText(
      what, "OnlineOrderOrderDue", i18n("onlineOrderPage.due") + ": " + order.getFormattedDuetime(), 15));
  inner->addWidget(what);
  auto* amount = new QWidget(tap);
  amount->setFixedWidth(wi(90));
  amount->setAttribute(Qt::WA_TransparentForMouseEvents);
  auto* amountColumn = new QVBoxLayout(amount);
  amountColumn->setContentsMargins(0, 0, 0, 0);
  const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
  amountColumn->addWidget(_onlineListText(amount, "OnlineOrderOrderTotal", MathUtils::currencyFormat(order.totalAmount), 16,
                                          QFont::DemiBold, right));
  amountColumn->addWidget(_onlineListText(amount, "OnlineOrderOrderStatus",
                                          OrderConstants::translateOrderStatus(order.orderStatus), 14, QFont::Normal, right));
  inner->addWidget(amount);
  // A button does not take its height from the layout inside it.
  tap->setMinimumHeight(std::max(inner->sizeHint().height(), hi(50)));
  row->addWidget(tap, 1);

  // The text is chosen from the order's state when the card is built. A later change of state
  // shows only once the cards are built anew.
  auto* quick = new QPushButton(i18n(_getQuickActionString(order.originStatus, order.orderStatus)), this);
  quick->setObjectName("OnlineOrderQuickAction-" + order.id);
  quick->setFocusPolicy(Qt::NoFocus);
  quick->setCursor(Qt::PointingHandCursor);
  quick->setFixedSize(wi(160), hi(50));
  quick->setFont(KitStyle::font(theme, spi(16), QFont::DemiBold));
  KitStyle::frame(quick, {.fill = Ink::primary, .radius = ThemeScope::metrics().fieldRadius, .text = Ink::onPrimary});
  connect(quick, &QPushButton::clicked, this, [onQuickAction, id = order.id] {
    if (onQuickAction) onQuickAction(id);
  });
  row->addWidget(quick);
}

// --- section ------------------------------------------------------------------------------

QList<std::pair<QString, QList<::OnlineOrder>>> OnlineOrderOrderContainer::groupsOf(const QList<::OnlineOrder>& orders) {
  QList<std::pair<QString, QList<::OnlineOrder>>> out;
  for (const ::OnlineOrder& order : orders) {
    const QString day = order.getFormattedDuetime(true);
    auto found = std::find_if(out.begin(), out.end(), [&](const auto& g) { return g.first == day; });
    if (found == out.end()) out.append({day, {order}});
    else found->second.append(order);
  }
  return out;
}

// One titled section for a status. The options are kept as a member because the link's handler and
// the list builders read the callbacks from there.
OnlineOrderOrderContainer::OnlineOrderOrderContainer(Options options, QWidget* parent)
    : QWidget(parent), _o(std::move(options)) {
  setObjectName("OnlineOrderOrderContainer-" + _o.status);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, hi(12));
  column->setSpacing(hi(4));
  auto* header = new QHBoxLayout;
  header->addWidget(_onlineListText(this, "OnlineOrderSectionTitle", _o.title, 22, QFont::DemiBold));
  header->addStretch(1);
  if (_o.showQuickMark) {
    auto* link = new QPushButton(i18n("onlineOrderPage.quickMark"), this);
    link->setObjectName("OnlineOrderQuickMark-" + _o.status);
    link->setFlat(true);
    link->setFocusPolicy(Qt::NoFocus);
    link->setCursor(Qt::PointingHandCursor);
    QFont f = KitStyle::font(ThemeScope::current(), spi(16));
    f.setUnderline(true);
    link->setFont(f);
    KitStyle::flatTextButton(link, Ink::primary);
    connect(link, &QPushButton::clicked, this, [this] {
      if (_o.onQuickMark) _o.onQuickMark();
    });
    header->addWidget(link);
  }
  column->addLayout(header);
  // Either way the cards come from _buildOrderItemList; grouping only adds a heading before each
  // day's cards.
  if (_o.groupByDueDate) _buildGroupOrderItemList(column);
  else _buildOrderItemList(column, _o.orders);
}

void OnlineOrderOrderContainer::_buildOrderItemList(QVBoxLayout* column, const QList<::OnlineOrder>& orders) {
  for (const ::OnlineOrder& order : orders) column->addWidget(new OnlineOrderOrderItem(order, _o.onSelect, _o.onQuickAction, this));
}

void OnlineOrderOrderContainer::_buildGroupOrderItemList(QVBoxLayout* column) {
  int index = 0;
  // The list returned by groupsOf is a temporary that the loop keeps alive to its end, so the
  // references to day and orders hold inside the body. The running index only gives the headings
  // distinct object names.
  for (const auto& [day, orders] : groupsOf(_o.orders)) {
    column->addWidget(_onlineListText(this, QString("OnlineOrderGroup%1").arg(index++), day, 16, QFont::DemiBold));
    _buildOrderItemList(column, orders);
  }
}

// --- right-hand side ----------------------------------------------------------------------

OnlineOrderRight::OnlineOrderRight(Callbacks callbacks, QWidget* parent) : QWidget(parent), _callbacks(std::move(callbacks)) {
  setObjectName("OnlineOrderRight");
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(wi(16), hi(12), wi(16), 0);
  column->setSpacing(hi(12));
  column->addWidget(new OnlineOrderFilter({}, [this](OnlineOrderFilter::Values v) {
    if (_callbacks.onFilter) _callbacks.onFilter(std::move(v));
  }, this));
  auto* scroll = new QScrollArea(this);
  scroll->setObjectName("OnlineOrderSections");
  KitStyle::clearScroll(scroll);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  _sections = new QWidget;
  _sectionRows = new QVBoxLayout(_sections);
  _sectionRows->setContentsMargins(0, 0, 0, 0);
  scroll->setWidget(_sections);
  column->addWidget(scroll, 1);
}

// "allactive" is a collection and not a status of its own: it becomes three sections, new,
// inprogress and ready, in that order. Any other filter gives one section, so "catering" gives
// just "catering".
QStringList OnlineOrderRight::statusesFor(const QString& statusFilter) {
  if (statusFilter == u"allactive") return {"new", "inprogress", "ready"};
  return {statusFilter};
}

// Replaces all sections with ones built from the given orders. An order is shown only if it passes
// the keyword, type and platform tests together. A status without matches still gets its section,
// with a title and no cards.
void OnlineOrderRight::showOrders(const OnlineOrders& orders, const QString& statusFilter,
                            const OnlineOrderFilter::Values& filters) {
  // The snapshot is kept as it came, without the filters; _doQuickMark takes its list from it.
  _orders = orders;
  LayoutUtils::emptyLater(_sectionRows);
  for (const QString& status : statusesFor(statusFilter)) {
    QList<::OnlineOrder> shown;
    for (const ::OnlineOrder& order : orders.getOrders(status))
      if (order.hasKeyword(filters.keyword) && order.hasOrderType(filters.orderType) && order.hasPlatform(filters.platform))
        shown.append(order);
    // The link is offered for just the two statuses that _doQuickMark accepts; a new one has to be
    // added in both places.
    const bool quick = status == u"inprogress" || status == u"ready";
    // The status is captured by value in the handlers, because they run long after this loop has
    // moved on.
    _sectionRows->addWidget(new OnlineOrderOrderContainer(
        {.status = status,
         .title = OrderConstants::translateOriginStatus(status),
         .orders = shown,
         .groupByDueDate = status == u"catering" || status == u"scheduled",
         .showQuickMark = quick,
         .onSelect = _callbacks.onSelect,
         .onQuickAction = [this, status](QString id) { _doQuickAction(status, id); },
         .onQuickMark = [this, status] { spawn(_doQuickMark(status), this); }},
        _sections));
  }
  // Emptying the layout took the old stretch away as well, so it is added again to keep few
  // sections at the top.
  _sectionRows->addStretch(1);
}

// In-progress and ready orders go to the quick action; for others the button says "view order", so
// it does the same as a tap on the card.
void OnlineOrderRight::_doQuickAction(const QString& status, const QString& id) {
  if (status == u"inprogress" || status == u"ready") {
    if (_callbacks.onQuickAction) _callbacks.onQuickAction(id);
  } else if (_callbacks.onSelect) {
    _callbacks.onSelect(id);
  }
}

// Tells whether an order has a sign of money taken, which rules out the quick void. Payments are
// tested one by one and not by their sum: 10 and -10 add up to 0 but still count. A positive paid
// amount or a card terminal reference is enough by itself, even with an empty payment list.
bool OnlineOrderRight::quickVoidKeepsOut(const Order& order) {
  for (const PaymentDetail& payment : order.paymentList)
    if (payment.paidAmount != 0) return true;
  return order.paidAmount > 0 || !order.ecrRefNum.value_or(QString()).isEmpty();
}

// Asks which bulk marks to apply, then works through the orders one at a time. It suspends many
// times, and the board may be closed meanwhile, so this object is reached through self and tested
// after the waits.
QCoro::Task<> OnlineOrderRight::_doQuickMark(QString status) {
  QPointer<OnlineOrderRight> self(this);
  const bool inProgress = status == u"inprogress";
  if (!inProgress && status != u"ready") co_return;
  // The list is copied before the first dialog. A board refresh while the dialogs are open changes
  // _orders but not the orders this run goes through.
  const QList<::OnlineOrder> list = inProgress ? QList<::OnlineOrder>(_orders.inprogressOrders)
                                               : QList<::OnlineOrder>(_orders.readyOrders);
  // Read once, so the right to void and the name recorded with it belong to the same staff member
  // even if someone else signs in during the dialogs.
  const std::optional<Staff> staff = StaffService::read()->state();
  const bool mayVoid = staff && staff->hasPermission(StaffPermission::voidOrders);
  const QString first = i18n(inProgress ? "onlineOrderPage.markPaidInProgressComplete" : "onlineOrderPage.markPaidComplete");
  const QString second = i18n(inProgress ? "onlineOrderPage.markUnpaidInProgressVoid" : "onlineOrderPage.markUnpaidReadyVoid");
  const std::optional<OnlineOrderQuickMark> marks = co_await OnlineOrderQuickMarkDialog::ask(this, first, second, mayVoid);
  if (!self || !marks) co_return;
  // The reason doubles as the switch for voiding. If the reason dialog is closed or left empty,
  // the void step is skipped, while completing the paid orders still goes ahead.
  std::optional<QString> reason;
  // The right is tested again although the box was disabled without it, so the void never depends
  // on the dialog alone.
  if (marks->voidUnpaid && mayVoid) {
    if (QPointer<Navigator> nav = Navigator::of(this)) {
      const std::optional<QString> chosen = co_await DeleteReasonView::show(nav, QStringLiteral("order"));
      if (!self) co_return;
      if (chosen && !chosen->isEmpty()) reason = chosen;
    }
  }
  const QString nickName = staff ? staff->nickName : QString();
  LoadingWidget::showLoading({}, LoadingWidget::MaskType::black);
  // Each order on its own: the mark goes only to the order this terminal locked just now. What
  // was not changed is listed afterwards, with why.
  QStringList notChanged;
  // No captures and no temporaries in the awaited calls: GCC may destroy them twice.
  const auto eachLocked = [](QString orderId, QString shown, bool voiding, std::function<QCoro::Task<bool>()> mark,
                             QStringList* notChanged) -> QCoro::Task<> {
    Order::Ptr locked;
    // An exception leaves locked null, so a failed request ends in the same branch as an order
    // that is held elsewhere.
    try {
      locked = co_await OrderService2::subscribeToOrder(orderId);
    } catch (const std::exception& e) {
      qCWarning(lcUi) << "online orders: an order of the quick mark was not locked:" << e.what();
    }
    // A different order coming back counts as not locked, since the mark would then hit the wrong
    // one. That other order is released again before leaving.
    if (!locked || locked->id != orderId) {
      qCWarning(lcUi) << "online orders: quick mark skipped an order that was not locked";
      notChanged->append(shown + QStringLiteral(" (") + i18n("onlineOrderPage.openElsewhere") + u')');
      if (locked) co_await OrderService2::unsubscribeFromOrder();
      co_return;
    }
    bool done = false;
    // Checks the freshly locked order and not the board's copy, because a payment may have been
    // taken since the board was loaded.
    if (voiding && quickVoidKeepsOut(*locked)) {
      // Its payments would stay taken: it is voided from the order itself, which gives them back.
      notChanged->append(shown + QStringLiteral(" (") + i18n("onlineOrderPage.hasPayments") + u')');
    } else {
      try {
        // Both an exception and a plain false leave done false, so either way the order is listed
        // as not changed.
        done = co_await mark();
      } catch (const std::exception& e) {
        qCWarning(lcUi) << "online orders: a quick mark failed:" << e.what();
      }
      if (!done) notChanged->append(shown + QStringLiteral(" (") + i18n("onlineOrderPage.notTaken") + u')');
    }
    // Runs after a success, a failure and a held-back void alike, so the lock does not stay on a
    // finished order. A failed release is only logged and does not undo the mark.
    try {
      co_await OrderService2::unsubscribeFromOrder();
    } catch (const std::exception& e) {
      qCWarning(lcUi) << "online orders: a quick-mark lock was not released:" << e.what();
    }
  };
  // The name used in the report: "#" with the order number, or with the id when there is no
  // number.
  const auto shownOf = [](const ::OnlineOrder& order) {
    return u'#' + (order.orderNumber.isEmpty() ? order.id : order.orderNumber);
  };
  // The steps run strictly one after another, as each must give up its lock before the next order
  // is locked. This loop takes orders with status "paid" and the next one those with "open", so no
  // order is handled twice.
  if (marks->completePaid)
    for (const ::OnlineOrder& order : list)
      if (order.orderStatus == u"paid") {
        // The call names no order: it relies on the lock just taken, so it may only run between
        // locking and releasing, which eachLocked ensures.
        const std::function<QCoro::Task<bool>()> complete = [] { return ExternalOrderService::markCompleted(); };
        co_await eachLocked(order.id, shownOf(order), false, complete, &notChanged);
      }
  if (reason)
    for (const ::OnlineOrder& order : list)
      if (order.orderStatus == u"open") {
        // Unlike completing, voiding names its order and carries the staff name and reason. All
        // three are copied, as the function runs later, inside eachLocked.
        const std::function<QCoro::Task<bool>()> voiding = [id = order.id, nickName, why = *reason] {
          return OrderService2::voidOrder(id, nickName, why);
        };
        // The true turns on the payment test, which completing does not need.
        co_await eachLocked(order.id, shownOf(order), true, voiding, &notChanged);
      }
  if (!self) co_return;
  // One message for the whole run, with the entries joined, such as "#12 (...), #15 (...)".
  // Nothing is shown when all orders went through.
  if (!notChanged.isEmpty())
    spawn(FailedAlert::show(this, i18n("onlineOrderPage.notChanged") + notChanged.join(QStringLiteral(", "))),
          this);
  LoadingWidget::dismiss();
  // Fetches the orders anew instead of editing the snapshot, so the board shows what the server
  // holds after the marks. A failed reload leaves the old board in place and is only logged, since
  // the marks themselves are done.
  try {
    co_await providers::OnlineOrder::read()->fetchOrders();
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "online orders: the board did not reload:" << e.what();
  }
}

}  // namespace landscape
