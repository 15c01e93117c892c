/*
 * Builds the block above the line list from the order that TakingOrder holds, and turns taps on
 * its texts into changes of that order. ScreenWatch calls the constructor's lambdas, which compare
 * a key of the shown values and let _build make the child widgets afresh. A tap runs a coroutine
 * that asks through dialogs and then calls TakingOrder; no handler edits the labels itself. The
 * widget can go away while a dialog is open, so handlers hold a QPointer and test it after a
 * dialog before going on. A dismissed dialog leaves the order unchanged.
 */
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/order_detail_header.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "local_storage/local_storage.h"
#include "models/store/data/data.h"
#include "providers/order_provider/taking_order.h"
#include "services/store/data/data_service.h"
#include "ui/front_ends/landscape/landscape_pos_router.h"
#include "ui/shared_widgets/table_dialogs/select_new_table_view.h"
#include "ui/shared_widgets/dialogs/selection_dialog.h"
#include "ui/shared_widgets/dialogs/type_choosers.h"
#include "ui/front_ends/landscape/widgets/pos_staff_passcode/pos_staff_passcode.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/screen_watch.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/kit_style.h"
#include "ui/shared_widgets/number_picker.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"
#include "ui/runtime/layout_utils.h"

namespace landscape {

namespace {

// Null stands for "no order to show": a failed read of the provider ends here, and _build then
// leaves an empty band.
Order::Ptr _headerOrder() {
  try {
    return TakingOrder::read()->state();
  } catch (const std::exception&) {
    return nullptr;
  }
}

// The values the header shows; a change of any builds it again.
QString _headerShownKey(const Order* order) {
  if (!order) return QStringLiteral("-");
  // The fields are joined by a control character so that neighbours cannot run together: table "1"
  // with customer "2A" and table "12" with customer "A" give different keys. A value newly shown
  // by _build must be added here too, or its change will not redraw the header.
  return QStringList{order->getOrderType(),
                     QString::number(OrderDetailHeader::itemCount(*order)),
                     order->tableName.value_or(QString()),
                     order->customerName.value_or(QString()),
                     QString::number(order->numOfGuest),
                     order->getOrderNumber(),
                     order->serverName,
                     order->combinedFromTables.value_or(QString())}
      .join(QChar(0x1F));
}

// Failures of an order change end in the log; the handler then finishes and the header goes on
// showing the order as it is.
void _headerFailed(const char* what, const std::exception& e) {
  qCWarning(lcUi) << "order header:" << what << e.what();
}

}  // namespace

OrderDetailHeader::OrderDetailHeader(QWidget* parent) : QWidget(parent) {
  setObjectName("OrderDetailHeader");
  setAttribute(Qt::WA_StyledBackground);
  new QVBoxLayout(this);
  layout()->setContentsMargins(0, 0, 0, 0);
  layout()->setSpacing(0);
  ScreenWatch::follow(this, {.holders = {TakingOrder::providerName}}, [this] {
    const Order::Ptr order = _headerOrder();
    // The translated word is part of the key, so a language in which it reads differently builds
    // the header again although the order is the same.
    const QString key = _headerShownKey(order.get()) + i18n("table");
    // An empty column is built regardless of the key, which covers the time after a build without
    // an order.
    if (key == _shownKey && layout()->count() > 0) return;
    _shownKey = key;
    _build();
  }, [this] {
    // This callback builds unconditionally. The emptied key matches no order, so the next holder
    // change builds once more and stores a real key again.
    _shownKey.clear();
    _build();
  });
  _shownKey = _headerShownKey(_headerOrder().get()) + i18n("table");
  _build();
}

bool OrderDetailHeader::showsSecondRow(const QString& displayType, const QString& customerName) {
  return displayType == "dinein" || displayType == "bar" || !customerName.isEmpty();
}

// Each space of the combined text becomes a plus. Table "A1" with combined text " A2 A3" gives the
// label followed by "A1+A2+A3", the first plus coming from the leading space.
QString OrderDetailHeader::tableText(const Order& order) {
  QString combined = order.combinedFromTables.value_or(QString());
  combined.replace(' ', '+');
  return i18n("table") + order.tableName.value_or(QString()) + combined;
}

// Empty when the store data is not loaded or no section has that floor type. The handler uses the
// position in this list to find the picked name.
QStringList OrderDetailHeader::tableChoices(const QString& floorType, const QString& currentTable) {
  QStringList names;
  const std::shared_ptr<const Data> data = DataService::storeData();
  if (!data) return names;
  for (const auto& section : data->floorSections) {
    if (!section || section->floorType.value_or(QString()) != floorType) continue;
    for (const auto& table : section->tableList)
      if (table) names.append(table->name.value_or(QString()));
  }
  // Character-code order: "10" before "2".
  std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
    return QString::compare(a, b, Qt::CaseSensitive) < 0;
  });
  // One entry at most is taken out, so a second table of the same name stays on offer.
  const qsizetype own = names.indexOf(currentTable);
  if (own >= 0) names.removeAt(own);
  return names;
}

// Counts pieces, not lines: lines with quantities 2 and 3 give 5.
qint64 OrderDetailHeader::itemCount(const Order& order) {
  qint64 count = 0;
  for (const OrderDetail::Ptr& line : order.detailList())
    if (line) count += line->quantity;
  return count;
}

// The key becomes the object name, by which the button can be found. The header is the context of
// the connection, so the callback is not run once the header is gone.
QPushButton* OrderDetailHeader::_textButton(const QString& key, const QString& text, std::function<void()> onPressed) {
  auto* button = new QPushButton(text, this);
  button->setObjectName(key);
  button->setFlat(true);
  button->setCursor(Qt::PointingHandCursor);
  QFont font = KitStyle::font(ThemeScope::current(), kFontSize);
  font.setUnderline(true);
  button->setFont(font);
  KitStyle::flatTextButton(button, KitStyle::Ink::text, QStringLiteral("padding: 0;"));
  connect(button, &QPushButton::clicked, this, [onPressed = std::move(onPressed)] { onPressed(); });
  return button;
}

void OrderDetailHeader::_build() {
  QLayout* column = layout();
  // The old widgets leave the column first, also when there is no order, so that nothing of the
  // former order stays visible.
  LayoutUtils::emptyLater(column);
  const Order::Ptr order = _headerOrder();
  if (!order) {
    setFixedHeight(kShortHeight);
    return;
  }
  const AppTheme theme = ThemeScope::current();
  KitStyle::fill(this, KitStyle::Ink::orderBand);
  const QString type = order->getOrderType();
  const QString customer = order->customerName.value_or(QString());
  // The same test decides the height and whether the row is added below; the two must agree or the
  // row would be squeezed or leave a hole.
  const bool second = showsSecondRow(type, customer);
  setFixedHeight(second ? kTallHeight : kShortHeight);
  // The button callbacks hold this guarded pointer instead of the bare one, and hand the header to
  // spawn beside the task.
  QPointer<OrderDetailHeader> self(this);

  auto* info = new QWidget(this);
  auto* infoColumn = new QVBoxLayout(info);
  infoColumn->setContentsMargins(12, 6, 12, 6);
  infoColumn->setSpacing(4);
  auto* first = new QHBoxLayout;
  first->addWidget(_textButton("OrderDetailHeaderOrderType", i18n(type), [self] {
    if (self) spawn(self->_orderTypeOnClicked(), self.data());
  }));
  first->addStretch(1);
  auto* number = new QLabel(order->getOrderNumber().isEmpty() ? QString() : "# " + order->getOrderNumber(), this);
  number->setObjectName("OrderDetailHeaderNumber");
  number->setFont(KitStyle::font(theme, kFontSize));
  KitStyle::inkText(number, KitStyle::Ink::text);
  first->addWidget(number);
  first->addStretch(1);
  first->addWidget(_textButton("OrderDetailHeaderServer", i18n("server") + " " + order->serverName, [self] {
    if (self) spawn(self->_serverOnClicked(), self.data());
  }));
  // Adding the row to the layout of info makes info the parent of the texts created with the
  // header as parent, so the column itself holds just two widgets: info and the captions.
  infoColumn->addLayout(first);
  if (second) {
    auto* row = new QHBoxLayout;
    if (type == "dinein" || type == "bar")
      row->addWidget(_textButton("OrderDetailHeaderTable", tableText(*order), [self] {
        if (self) spawn(self->_tableNumberOnClicked(), self.data());
      }));
    row->addStretch(1);
    // Stretches on both sides keep the name between table and guests. A pickup order with a name
    // has neither, so the name stands centred alone.
    if (!customer.isEmpty()) {
      auto* name = new QLabel(customer, this);
      name->setObjectName("OrderDetailHeaderCustomer");
      name->setFont(KitStyle::font(theme, kFontSize));
      KitStyle::inkText(name, KitStyle::Ink::text);
      row->addWidget(name);
      row->addStretch(1);
    }
    // Bar orders have a table text but no guest text.
    if (type == "dinein")
      row->addWidget(_textButton("OrderDetailHeaderGuest", i18n("guest") + " " + QString::number(order->numOfGuest),
                                 [self] {
                                   if (self) spawn(self->_guestNumberOnClicked(), self.data());
                                 }));
    infoColumn->addLayout(row);
  }
  infoColumn->addStretch(1);
  column->addWidget(info);

  // The captions of the line list's columns.
  auto* captions = new QWidget(this);
  captions->setObjectName("OrderDetailHeaderCaptions");
  KitStyle::fill(captions, KitStyle::Ink::panelFill);
  auto* captionRow = new QHBoxLayout(captions);
  captionRow->setContentsMargins(12, 6, 12, 6);
  captionRow->setSpacing(12);
  const qint64 count = itemCount(*order);
  const QStringList texts{i18n("orderHeader.qty"),
                          i18n("orderHeader.item") + (count >= 1 ? QStringLiteral(" ( %1 )").arg(count) : QString()),
                          i18n("orderHeader.price")};
  const QStringList keys{"OrderDetailHeaderQtyCaption", "OrderDetailHeaderItemCaption", "OrderDetailHeaderPriceCaption"};
  for (int i = 0; i < 3; ++i) {
    auto* caption = new QLabel(texts[i], captions);
    caption->setObjectName(keys[i]);
    caption->setFont(KitStyle::font(theme, kFontSize, QFont::Medium));
    KitStyle::inkText(caption, KitStyle::Ink::primaryDark);
    // The stretch before the last caption pushes the price to the right edge.
    if (i == 2) captionRow->addStretch(1);
    captionRow->addWidget(caption);
  }
  column->addWidget(captions);
}

// The type is set only after all questions are answered, so leaving the table picker also leaves
// the former type.
QCoro::Task<> OrderDetailHeader::_orderTypeOnClicked() {
  QPointer<OrderDetailHeader> self(this);
  const std::optional<QString> chosen = co_await OrderTypesView::show(this, OrderTypesView::orderHeaderTypes(), 4);
  if (!self || !chosen || chosen->isEmpty()) co_return;
  const std::shared_ptr<TakingOrder> order = TakingOrder::read();
  try {
    // The chooser says "stay" where the order's displayed type and the floor say "dinein". Without
    // dine-in, "stay" falls through to the plain call at the end and no table is asked for.
    if (*chosen == "stay" && OrderTypesView::hasDineIn()) {
      // A dine-in order needs its table: the floor's table picker, nothing changed without a pick.
      QPointer<Navigator> nav(Navigator::of(this));
      if (!nav) co_return;
      const std::optional<QString> table = co_await SelectNewTableView::pickTable(nav, std::nullopt, QStringLiteral("dinein"));
      if (!self || !table || table->isEmpty()) co_return;
      co_await order->setOrderType(QStringLiteral("stay"), *table);
      co_return;
    }
    if (*chosen == "pickup" || *chosen == "delivery") {
      co_await order->setOrderType(*chosen);
      // The header may have gone during the change, so the navigator is looked up through the
      // guarded pointer. A failed change throws past this point and the customer page is not
      // opened.
      QPointer<Navigator> nav(self ? Navigator::of(self) : nullptr);
      if (nav) nav->pushRoute(LandscapePosRouter::byPath("/customer-info"));
      co_return;
    }
    co_await order->setOrderType(*chosen);
  } catch (const std::exception& e) {
    _headerFailed("the order type was not changed:", e);
  }
}

QCoro::Task<> OrderDetailHeader::_tableNumberOnClicked() {
  QPointer<OrderDetailHeader> self(this);
  const Order::Ptr current = _headerOrder();
  if (!current) co_return;
  const QString floorType = current->getOrderType() == "bar" ? QStringLiteral("bar") : QStringLiteral("dinein");
  // The names are fixed before the dialog opens and live in the coroutine's frame, so the returned
  // index still fits them if the store data changes meanwhile.
  const QStringList tables = tableChoices(floorType, current->tableName.value_or(QString()));
  QPointer<Navigator> nav(Navigator::of(this));
  if (!nav) co_return;
  auto* dialog = new SelectionDialog(i18n("selectNewTable"), tables);
  const QVariant index = co_await nav->showDialog(dialog, DialogOptions().dismissible(true).named("SelectionDialog"));
  if (!self || !index.isValid() || index.isNull()) co_return;
  const int at = index.toInt();
  // An index outside the list counts as no pick.
  if (at < 0 || at >= tables.size()) co_return;
  try {
    co_await TakingOrder::read()->setTable(tables[at]);
  } catch (const std::exception& e) {
    _headerFailed("the table was not changed:", e);
  }
}

QCoro::Task<> OrderDetailHeader::_serverOnClicked() {
  QPointer<OrderDetailHeader> self(this);
  QPointer<Navigator> nav(Navigator::of(this));
  PosStaffPasscode::Options options{.permissions = {StaffPermission::changeServer}, .checkCurrentStaff = true};
  // The passcode comes before the choice; its result only opens the way and is not the server that
  // gets assigned.
  const std::optional<Staff> staff = co_await PosStaffPasscode::open(nav, std::move(options));
  if (!self || !nav || !staff) co_return;
  QStringList names;
  if (const std::shared_ptr<const Data> data = DataService::storeData())
    for (const Staff& s : data->staffs) names.append(s.nickName);
  auto* dialog = new SelectionDialog(i18n("assignStaff"), names);
  const QVariant index = co_await nav->showDialog(dialog, DialogOptions().dismissible(true).named("SelectionDialog"));
  if (!self || !index.isValid() || index.isNull()) co_return;
  const int at = index.toInt();
  if (at < 0 || at >= names.size()) co_return;
  try {
    co_await TakingOrder::read()->setStaff(names[at]);
  } catch (const std::exception& e) {
    _headerFailed("the server was not changed:", e);
  }
}

// Works in the order of the server change: permission first, then the question, then one call on
// the order.
QCoro::Task<> OrderDetailHeader::_guestNumberOnClicked() {
  QPointer<OrderDetailHeader> self(this);
  QPointer<Navigator> nav(Navigator::of(this));
  PosStaffPasscode::Options options{.permissions = {StaffPermission::changeGuestNumber}, .checkCurrentStaff = true};
  const std::optional<Staff> staff = co_await PosStaffPasscode::open(nav, std::move(options));
  if (!self || !nav || !staff) co_return;
  const std::shared_ptr<const Data> data = DataService::storeData();
  // Missing store data or settings count as not ordering by seat, which gives 99 instead of 24.
  const bool bySeat = data && data->posDisplaySetting && data->posDisplaySetting->orderBySeat.value_or(false);
  auto* picker = new NumberPicker(i18n("numberGuest"), 1, bySeat ? 24 : 99);
  picker->setObjectName("OrderDetailHeaderGuestPicker");
  picker->setFixedWidth(std::max(400, wi(800)));
  const QVariant number = co_await nav->showDialog(picker, DialogOptions().dismissible(true).named("NumberPicker"));
  if (!self || !number.isValid() || number.isNull()) co_return;
  try {
    co_await TakingOrder::read()->setGuests(number.toLongLong());
  } catch (const std::exception& e) {
    _headerFailed("the guests were not changed:", e);
  }
}

}  // namespace landscape
