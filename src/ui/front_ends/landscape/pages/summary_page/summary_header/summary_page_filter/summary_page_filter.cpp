/*
 * Narrows the summary report through a bar of multi-select boxes, each opening its list in the
 * window's top layer. A tap on a row runs toggle(), which changes the selection, redraws field and
 * list and hands the whole selection to onChanged. For the time slots that filters the report by
 * the picked ranges and remembers them in _timeRanges; the other boxes write their own filter
 * provider and then filter again with the remembered ranges. A choice is thus in force at the tap,
 * and closing the list just filters once more through onFocusLost. The terminal box starts empty
 * and is filled when its provider has a list.
 */
#include "ui/front_ends/landscape/pages/summary_page/summary_header/summary_page_filter/summary_page_filter.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>

#include "extensions/date_time_extension.h"
#include "models/store/data/data.h"
#include "providers/summary_report_provider/summary_report.h"
#include "services/store/data/data_service.h"
#include "services/store/terminal/terminal_service.h"
#include "ui/front_ends/landscape/pages/orders_overview_page/orders_overview_page.h"
#include "ui/shared_widgets/dialogs/dialog_parts.h"
#include "ui/runtime/icons.h"
#include "ui/runtime/layout_utils.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/screen_watch.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/flex_box.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/async/future_holder.h"
#include "utils/async/providers.h"

namespace landscape {

namespace {

constexpr char32_t kTickGlyph = 0xF353;

// The check square of a list row: filled in the primary colour while selected, else white in a
// grey outline, with the white tick.
class CheckSquare : public QWidget {
 public:
  CheckSquare(bool on, QWidget* parent) : QWidget(parent), _on(on) {
    setFixedSize(wi(28), wi(28));
    // The square lets the mouse through so that a release on it reaches the row, which runs the
    // action.
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    const AppTheme theme = ThemeScope::current();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor primary = AppTheme::color(theme.primaryColor);
    const QColor border = _on ? primary : AppTheme::color(theme.mutedTextColor);
    p.setPen(QPen(border, 2));
    p.setBrush(_on ? primary : KitStyle::ink(theme, KitStyle::Ink::cardFill));
    // The 2-pixel pen is centred on the path, so the inset of 1 keeps the outline inside the
    // widget: in a square of 28 the path runs from 1 to 27 and the stroke from 0 to 28.
    p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 4, 4);
    // The tick and the square are scaled by different functions, so the tick is capped at the
    // square's width. With a side of 20 in a square of 28 it is drawn at offset 4.
    const int side = std::min(spi(20), width());
    const QPixmap tick = IconProvider::instance().glyph(kTickGlyph, side, KitStyle::ink(theme, KitStyle::Ink::onPrimary),
                                                        devicePixelRatioF());
    p.drawPixmap(QRect((width() - side) / 2, (height() - side) / 2, side, side), tick);
  }

 private:
  bool _on;
};

// A plain press target: runs its action on a release inside it.
class PressRow : public QWidget {
 public:
  PressRow(std::function<void()> onPress, QWidget* parent) : QWidget(parent), _onPress(std::move(onPress)) {}

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override {
    // The action comes last because, for a list row, it refills the list that this row belongs to.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && _onPress) _onPress();
  }

 private:
  std::function<void()> _onPress;
};

// Only the label is translated; the value is passed to the filters as written.
QList<SummaryFilterItem> _translated(const QList<std::pair<const char*, const char*>>& rows) {
  QList<SummaryFilterItem> out;
  for (const auto& [key, value] : rows) out.append({i18n(QString::fromLatin1(key)), QString::fromLatin1(value)});
  return out;
}

}  // namespace

// --- footer -------------------------------------------------------------------------------

SummaryPageFilterFooter::SummaryPageFilterFooter(const QString& key, std::function<void()> onSave,
                                                 std::function<void()> onClear, QWidget* parent)
    : QWidget(parent) {
  setObjectName("SummaryPageFilterFooter");
  auto* column = new QVBoxLayout(this);
  const int pad = wi(12);
  column->setContentsMargins(pad, pad, pad, pad);
  column->setSpacing(hi(10));
  // open() works out the list's minimum width from the same 5.1 plus two paddings of wi(12), so
  // the buttons fit. Change the two together.
  const int width = int(ScreenUtil::screenWidth() / 5.1);
  // The labels are the same in every language.
  QPushButton* save = DialogParts::button(this, key + "Save", QStringLiteral("Save"), spi(18), QFont::Normal,
                                          DialogParts::filled(ri(5)), std::move(onSave), hi(50));
  QPushButton* clear = DialogParts::button(this, key + "Clear", QStringLiteral("Clear"), spi(18), QFont::Normal,
                                           DialogParts::outlined(ri(5)), std::move(onClear), hi(50));
  for (QPushButton* button : {save, clear}) {
    button->setFixedWidth(width);
    column->addWidget(button, 0, Qt::AlignHCenter);
  }
}

// --- one box ------------------------------------------------------------------------------

SummaryPageFilterBox::SummaryPageFilterBox(Options options, QWidget* parent) : QWidget(parent), _o(std::move(options)) {
  // The key becomes the object name by which SummaryPageFilter::box() finds the box, so it must be
  // unique in the bar.
  setObjectName(_o.key);
  auto* fill = new QVBoxLayout(this);
  fill->setContentsMargins(0, 0, 0, 0);
  _field = new QFrame(this);
  _field->setObjectName(_o.key + "Field");
  // The field covers the whole box; it lets the mouse through so that the release reaches
  // mouseReleaseEvent() below.
  _field->setAttribute(Qt::WA_TransparentForMouseEvents);
  auto* row = new QHBoxLayout(_field);
  row->setContentsMargins(wi(10), hi(6), wi(10), hi(6));
  row->setSpacing(wi(6));
  // The chips have a layout of their own, so _refreshField() can empty it without losing the
  // arrow.
  _chips = new QHBoxLayout;
  _chips->setSpacing(wi(6));
  row->addLayout(_chips, 1);
  _arrow = new QLabel(QStringLiteral("▾"), _field);
  _arrow->setObjectName(_o.key + "Arrow");
  row->addWidget(_arrow);
  fill->addWidget(_field);
  setCursor(Qt::PointingHandCursor);
  _refreshField();
  ScreenWatch::follow(this, {}, [this] {
    _refreshField();
    if (_list) _fillList();
  });
}

// These are deleted directly and not through close(), so onFocusLost does not call into an owner
// that may be going away too. After close() both pointers are null.
SummaryPageFilterBox::~SummaryPageFilterBox() {
  // The list and its barrier live in the window's top layer, outside the box.
  if (_list) delete _list.data();
  if (_barrier) delete _barrier.data();
}

void SummaryPageFilterBox::setItems(QList<SummaryFilterItem> items) {
  // The selection is not touched, so a list that is empty for a while does not lose it. Chips are
  // drawn only for selected values that have an item.
  _o.items = std::move(items);
  _refreshField();
  if (_list) _fillList();
}

void SummaryPageFilterBox::mouseReleaseEvent(QMouseEvent* event) {
  // A press that is dragged off the box before the release does nothing.
  if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) return;
  isOpen() ? close() : open();
}

bool SummaryPageFilterBox::eventFilter(QObject* watched, QEvent* event) {
  // A press beside the open list closes it.
  if (watched == _barrier && event->type() == QEvent::MouseButtonPress) {
    close();
    // The press ends here and is not passed on, so the one that closes the list does nothing else.
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void SummaryPageFilterBox::open() {
  if (_list) return;
  // Opening takes the focus from whatever field holds it.
  if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();
  QWidget* top = window();
  // The barrier is raised before the list is, which gives the order page, barrier, list: presses
  // beside the list land on the barrier, those on the list do not. Its size is the window's at the
  // time of opening.
  auto* barrier = new QWidget(top);
  barrier->setObjectName(_o.key + "Barrier");
  barrier->setGeometry(top->rect());
  barrier->installEventFilter(this);
  barrier->show();
  barrier->raise();
  _barrier = barrier;

  auto* list = new QFrame(top);
  list->setObjectName(_o.key + "List");
  KitStyle::frame(list, {.fill = KitStyle::Ink::cardFill, .border = KitStyle::Ink::popoverOutline, .radius = 12});
  auto* column = new QVBoxLayout(list);
  column->setContentsMargins(0, hi(6), 0, 0);
  column->setSpacing(0);
  auto* scroll = new QScrollArea(list);
  scroll->setObjectName(_o.key + "Scroll");
  KitStyle::clearScroll(scroll);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The widget has no parent here because setWidget() below hands it to the scroll area.
  auto* rows = new QWidget;
  _rows = new QVBoxLayout(rows);
  _rows->setContentsMargins(0, 0, 0, 0);
  _rows->setSpacing(0);
  scroll->setWidget(rows);
  column->addWidget(scroll, 1);
  // Save merely closes the list, as each tap has already been applied. Clear empties the selection
  // and leaves the list open.
  column->addWidget(new SummaryPageFilterFooter(
      _o.key, [this] { close(); }, [this] { clear(); }, list));
  _list = list;
  // The rows have to be in place before the height is worked out below, which asks for their size
  // hint.
  _fillList();

  // The list is at least as wide as the field, and wider if the footer's buttons with their
  // padding need it.
  const int width = std::max(this->width(), int(ScreenUtil::screenWidth() / 5.1) + 2 * wi(12));
  list->setFixedWidth(width);
  const int wanted = std::min(list->sizeHint().height() + rows->sizeHint().height(), kMaxListHeight);
  const QPoint below = mapTo(top, QPoint(0, height()));
  const QPoint above = mapTo(top, QPoint(0, 0));
  const int roomBelow = top->height() - below.y();
  const int roomAbove = above.y();
  // The list goes up only if a full-height list does not fit below and there is more room above.
  // With 300 pixels below and 250 above it still opens downward, whatever the maximum is.
  const bool upward = roomBelow < kMaxListHeight && roomAbove > roomBelow;
  // The height is cut to the room on the chosen side; rows that do not fit are reached by
  // scrolling.
  const int height = std::min(wanted, upward ? roomAbove : roomBelow);
  // This keeps the list inside the window: a list 220 wide at a field at 850 in a window of 1000
  // moves left to 780. The inner max is needed because std::clamp must not get an upper bound
  // below its lower one, as a list wider than the window would give.
  const int x = std::clamp(below.x(), 0, std::max(0, top->width() - width));
  list->setProperty("opensUpward", upward);
  list->setGeometry(x, upward ? above.y() - height : below.y(), width, height);
  list->show();
  list->raise();
  // It unfolds from the field's edge.
  auto* unfold = new QVariantAnimation(list);
  unfold->setDuration(kOpenMs);
  unfold->setEasingCurve(QEasingCurve::OutCubic);
  unfold->setStartValue(0);
  unfold->setEndValue(height);
  // The final rectangle is taken before the animation starts changing the geometry.
  const QRect full = list->geometry();
  // Opening upward, the lower edge stays still. QRect::bottom() is one less than top plus height,
  // hence the + 1: for y 100 and height 300 bottom is 399, and at h = 100 the list starts at 300
  // and ends at 399. The list is both parent and receiver, so closing midway ends the animation
  // with it.
  connect(unfold, &QVariantAnimation::valueChanged, list, [list, full, upward](const QVariant& v) {
    const int h = v.toInt();
    list->setGeometry(full.x(), upward ? full.bottom() + 1 - h : full.y(), full.width(), h);
  });
  unfold->start(QAbstractAnimation::DeleteWhenStopped);
}

void SummaryPageFilterBox::close() {
  // A second call stops here, so onFocusLost runs once for each opening.
  if (!_list) return;
  _list->hide();
  // Deletion is put off because close() can be called from the Save button inside the list or from
  // an event of the barrier.
  _list->deleteLater();
  _list = nullptr;
  _rows = nullptr;
  if (_barrier) {
    _barrier->hide();
    _barrier->deleteLater();
  }
  _barrier = nullptr;
  // The callback runs after the pointers are cleared, so it finds the box closed.
  if (_o.onFocusLost) _o.onFocusLost();
}

void SummaryPageFilterBox::toggle(const QString& value) {
  // Values are kept in the order they were tapped; the field and the time-slot box bring them into
  // the items' order themselves.
  if (_selected.contains(value)) _selected.removeAll(value);
  else _selected.append(value);
  _changed();
}

void SummaryPageFilterBox::clear() {
  // Clearing reports an empty selection even if nothing was selected, so the report is filtered
  // again in either case.
  _selected.clear();
  _changed();
}

void SummaryPageFilterBox::_changed() {
  // The box redraws itself before the callback runs, so the owner finds it up to date.
  _refreshField();
  if (_list) _fillList();
  if (_o.onChanged) _o.onChanged(_selected);
}

void SummaryPageFilterBox::_refreshField() {
  const AppTheme theme = ThemeScope::current();
  KitStyle::frame(_field, {.fill = KitStyle::Ink::cardFill, .border = KitStyle::Ink::mutedText, .radius = ri(8)});
  _field->setMinimumHeight(hi(56));
  LayoutUtils::emptyLater(_chips);
  const QFont font = KitStyle::font(theme, spi(18));
  if (_selected.isEmpty()) {
    auto* hint = new QLabel(i18n(_o.labelKey), _field);
    hint->setObjectName(_o.key + "Hint");
    hint->setFont(font);
    KitStyle::inkText(hint, KitStyle::Ink::hintText);
    _chips->addWidget(hint);
  }
  // Going through the items and not through the selection gives the chips the order of the list,
  // whatever the order of the taps.
  for (const SummaryFilterItem& item : _o.items) {
    if (!_selected.contains(item.value)) continue;
    auto* chip = new QLabel(item.label, _field);
    chip->setObjectName(_o.key + "Chip");
    chip->setFont(KitStyle::font(theme, spi(16)));
    KitStyle::frame(chip, {.fill = KitStyle::Ink::primaryLight,
                           .radius = ri(12),
                           .text = KitStyle::Ink::text,
                           .rules = QString("padding: 2px %1px;").arg(wi(8))});
    _chips->addWidget(chip);
  }
  _chips->addStretch(1);
  _arrow->setFont(KitStyle::font(theme, spi(22)));
  KitStyle::inkText(_arrow, KitStyle::Ink::secondaryText);
}

void SummaryPageFilterBox::_fillList() {
  // _rows is null while the list is closed, so there is nothing to fill.
  if (!_rows) return;
  LayoutUtils::emptyLater(_rows);
  const AppTheme theme = ThemeScope::current();
  QWidget* host = _rows->parentWidget();
  if (_o.items.isEmpty()) {
    auto* none = new QLabel(QStringLiteral("No items found"), host);
    none->setObjectName(_o.key + "Empty");
    none->setFont(KitStyle::font(theme, spi(20)));
    none->setContentsMargins(wi(12), wi(12), wi(12), wi(12));
    KitStyle::inkText(none, KitStyle::Ink::secondaryText);
    _rows->addWidget(none);
  }
  for (const SummaryFilterItem& item : _o.items) {
    const bool on = _selected.contains(item.value);
    // A row takes its check state when it is made and never changes it: toggle() leads back here
    // and the rows are made anew. The value is captured by copy because the row outlives the loop.
    auto* row = new PressRow([this, value = item.value] { toggle(value); }, host);
    row->setObjectName(_o.key + "Item-" + item.value);
    row->setProperty("selected", on);
    row->setCursor(Qt::PointingHandCursor);
    auto* line = new QHBoxLayout(row);
    const int margin = wi(12);
    line->setContentsMargins(margin, margin, margin, margin);
    line->setSpacing(wi(8));
    line->addWidget(new CheckSquare(on, row));
    auto* text = new QLabel(item.label, row);
    text->setFont(KitStyle::font(theme, spi(20)));
    // Like the check square, the text lets the mouse through to the row.
    text->setAttribute(Qt::WA_TransparentForMouseEvents);
    KitStyle::inkText(text, KitStyle::Ink::text);
    line->addWidget(text, 1);
    _rows->addWidget(row);
  }
  // The stretch keeps a short list of rows at the top of the scroll area.
  _rows->addStretch(1);
}

// --- the time-slot box ---------------------------------------------------------------------

QString SummaryPageTimeSlotFilter::slotLabel(const TimeRange& range) {
  // A name that is set and not empty wins over the times. Without one, a missing start or end
  // becomes "?", so a half-open range still gets a label.
  if (range.name && !range.name->isEmpty()) return *range.name;
  const auto at = [](const std::optional<DateTime>& time) {
    return time ? DateTimeExtension::format(*time, QStringLiteral("h:mm a")) : QStringLiteral("?");
  };
  return at(range.start) + " - " + at(range.end);
}

namespace {

QList<SummaryFilterItem> _slotItems(const QList<TimeRange>& shiftSlots) {
  QList<SummaryFilterItem> out;
  // The value is the slot's position in the list, so two slots with the same label stay distinct.
  // The box's onChanged turns it back into a range, which needs the same list in the same order.
  for (qsizetype i = 0; i < shiftSlots.size(); ++i)
    out.append({SummaryPageTimeSlotFilter::slotLabel(shiftSlots[i]), QString::number(i)});
  return out;
}

}  // namespace

// The base class is initialised before the members, so the items are read from shiftSlots before
// the list is moved into _shiftSlots.
SummaryPageTimeSlotFilter::SummaryPageTimeSlotFilter(QList<TimeRange> shiftSlots,
                                                     std::function<void(const QList<TimeRange>&)> onRanges,
                                                     std::function<void()> onFocusLost, QWidget* parent)
    : SummaryPageFilterBox({.key = "filterTimeSlot",
                            .labelKey = "summaryPage.timeSlot",
                            .items = _slotItems(shiftSlots),
                            .onChanged = {},
                            .onFocusLost = std::move(onFocusLost)},
                           parent),
      _shiftSlots(std::move(shiftSlots)) {
  // The selection is kept in the items' order, whatever order it was tapped in.
  auto* self = this;
  // The callback is set here and not in the options because it reads _shiftSlots, which does not
  // exist yet while the base class is built.
  _o.onChanged = [self, onRanges = std::move(onRanges)](const QList<QString>& picked) {
    QList<TimeRange> ranges;
    // With three slots tapped in the order 2, 0, picked holds "2" and "0" and the ranges come out
    // as slot 0, slot 2. An empty selection gives an empty list, and that is passed on too.
    for (qsizetype i = 0; i < self->_shiftSlots.size(); ++i)
      if (picked.contains(QString::number(i))) ranges.append(self->_shiftSlots[i]);
    if (onRanges) onRanges(ranges);
  };
}

// --- the bar --------------------------------------------------------------------------------

QList<SummaryFilterItem> SummaryPageFilter::employeeItems(const Data* store) {
  QList<SummaryFilterItem> out;
  if (!store) return out;
  for (const Staff& staff : store->staffs) out.append({staff.nickName, staff.nickName});
  return out;
}

QList<SummaryFilterItem> SummaryPageFilter::terminalItems(const QList<Json>& terminals) {
  QList<SummaryFilterItem> out;
  for (const Json& terminal : terminals) {
    QString name;
    // The shape of the entry is checked before it is read. One that is no object or has no text
    // under "terminalName" still gets a row, with an empty name.
    if (terminal.is_object()) {
      const auto it = terminal.find("terminalName");
      if (it != terminal.end() && it->is_string()) name = QString::fromStdString(it->get<std::string>());
    }
    out.append({name, name});
  }
  return out;
}

QList<SummaryFilterItem> SummaryPageFilter::orderTypeItems() {
  return _translated({{"pos.summaryPage.orderType.stay", "stay"},
                      {"pos.summaryPage.filter.orderType.togo", "to go"},
                      {"pos.summaryPage.filter.orderType.pickup", "pickup"},
                      {"pos.summaryPage.filter.orderType.delivery", "delivery"},
                      {"pos.summaryPage.filter.orderType.bar", "bar"}});
}

QList<SummaryFilterItem> SummaryPageFilter::platformItems() {
  return _translated({{"pos.summaryPage.filter.platform.pos", "pos"},
                      {"pos.summaryPage.filter.platform.qrOrder", "qrOrder"},
                      {"pos.summaryPage.filter.platform.onlineOrder", "onlineOrder"},
                      {"onlineOrderPage.catering", "catering"},
                      {"pos.summaryPage.filter.platform.thirdPartyOnlineOrder", "thirdParty"}});
}

QList<SummaryFilterItem> SummaryPageFilter::paymentItems(const Data* store) {
  QList<SummaryFilterItem> out;
  // The choices come from the orders overview page's filter, so both pages offer the same
  // payments.
  for (const auto& option : OrdersOverviewPagePaymentFilter::optionsOf(store)) out.append({option.label, option.value});
  return out;
}

bool SummaryPageFilter::writeFilter(const QString& labelKey, const QList<QString>& values) {
  // The label key picks the provider to write. A key that is not listed, such as the time slots'
  // one, writes nothing and gives false.
  if (labelKey == u"summaryPage.employee") SummaryServerFilter::read()->setState(values);
  else if (labelKey == u"summaryPage.terminal") SummaryTerminalFilter::read()->setState(values);
  else if (labelKey == u"summaryPage.orderType") SummaryOrderTypeFilter::read()->setState(values);
  else if (labelKey == u"summaryPage.platform") SummaryPlatformFilter::read()->setState(values);
  else if (labelKey == u"summaryPage.payment") SummaryPaymentFilter::read()->setState(values);
  else return false;
  return true;
}

SummaryPageFilter::SummaryPageFilter(QWidget* parent) : QWidget(parent) {
  setObjectName("SummaryPageFilter");
  // The store data may be absent: the employee list and the slots are then empty, and the payment
  // options are asked for with a null store.
  const std::shared_ptr<const Data> store = DataService::storeData();
  const auto textBox = [this](const char* key, const char* labelKey, QList<SummaryFilterItem> items) {
    const QString label = QString::fromLatin1(labelKey);
    return new SummaryPageFilterBox({.key = QString::fromLatin1(key),
                                     .labelKey = label,
                                     .items = std::move(items),
                                     .onChanged =
                                         [this, label](const QList<QString>& values) {
                                           // The provider is written before _refilter(), which
                                           // itself hands over nothing but the time ranges.
                                           writeFilter(label, values);
                                           _refilter();
                                         },
                                     .onFocusLost = [this] { _refilter(); }},
                                    this);
  };
  _boxes.append(textBox("filterEmployee", "summaryPage.employee", employeeItems(store.get())));
  _boxes.append(textBox("filterTerminal", "summaryPage.terminal", {}));
  _boxes.append(new SummaryPageTimeSlotFilter(
      store ? store->shiftSlots : QList<TimeRange>{},
      [this](const QList<TimeRange>& ranges) {
        SummaryReport::read()->filterReport(ranges);
        // The ranges are remembered because each later filtering, from another box or from a
        // header tab, passes them again; otherwise a tap elsewhere would drop the chosen slots.
        _timeRanges = ranges;
      },
      [this] { _refilter(); }, this));
  _boxes.append(textBox("filterOrderType", "summaryPage.orderType", orderTypeItems()));
  _boxes.append(textBox("filterPlatform", "summaryPage.platform", platformItems()));
  _boxes.append(textBox("filterPayment", "summaryPage.payment", paymentItems(store.get())));

  QList<FlexBoxItem*> items;
  // Six boxes at 16% take up 96% of the row and leave 4% for the gaps. Another box would need a
  // smaller share.
  for (SummaryPageFilterBox* box : _boxes) items.append(new FlexBoxItem({.width = "16%", .child = box}));
  auto* row = new FlexBox(items, {.wrap = false, .justifyContent = JustifyContent::spaceEvenly}, this);
  auto* fill = new QVBoxLayout(this);
  const int pad = wi(10);
  fill->setContentsMargins(pad, pad, pad, pad);
  fill->addWidget(row);
  _followTerminals();
}

// An unknown key gives null, so a caller has to test the result.
SummaryPageFilterBox* SummaryPageFilter::box(const QString& key) const {
  for (SummaryPageFilterBox* box : _boxes)
    if (box->objectName() == key) return box;
  return nullptr;
}

void SummaryPageFilter::_refilter() { SummaryReport::read()->filterReport(_timeRanges); }

void SummaryPageFilter::_followTerminals() {
  // The terminal box lists the store's terminals once they have come; none while they load or
  // when they could not be fetched.
  const auto show = [this] {
    try {
      const auto holder = Providers::read<FutureHolder<QList<Json>>>(TerminalService::terminalIdsProviderName);
      // A null list, with nothing fetched, is turned into an empty one, which replaces the items
      // shown before.
      const QList<Json>* terminals = holder->state().valueOrNull();
      if (SummaryPageFilterBox* terminal = box("filterTerminal"))
        terminal->setItems(terminals ? terminalItems(*terminals) : QList<SummaryFilterItem>{});
    } catch (const std::exception&) {
      // No terminal list is declared: the box stays empty.
    }
  };
  // Run once at the start, so that a list already fetched shows without waiting for a change.
  show();
  // Only the terminal list is followed here. Language, scale and theme are switched off because
  // each box has its own watch that redraws it.
  ScreenWatch::follow(this, {.holders = {TerminalService::terminalIdsProviderName}, .language = false, .scale = false,
                             .theme = false},
                      show);
}

}  // namespace landscape
