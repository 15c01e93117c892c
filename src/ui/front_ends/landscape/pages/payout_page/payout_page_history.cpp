/*
 * Shows one day of payouts as a table and carries out edit, void and print on its rows. The date
 * picker holds a local date and reports each change to the history, which starts a numbered load;
 * a load that is no longer the newest is thrown away when it returns. Rows hand taps and menu
 * operations back through callbacks, so the selection and the calls to the services stay in the
 * history. Edit and void wait for a staff passcode before they act. The coroutines hold a QPointer
 * to the widget and test it after a wait before they touch its members again.
 */
#include "ui/front_ends/landscape/pages/payout_page/payout_page_history.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "extensions/date_time_extension.h"
#include "models/staff/staff_permission.h"
#include "providers/app_wide_provider/app_wide_providers.h"
#include "services/payment_terminal/payment_type_utils.h"
#include "services/staff_service/staff_service.h"
#include "services/store/payout/payout_service.h"
#include "services/store/printer/printer_service.h"
#include "ui/front_ends/landscape/pages/payout_page/payout_page.h"
#include "ui/shared_widgets/dialogs/confirm_alert.h"
#include "ui/front_ends/landscape/widgets/pos_staff_passcode/pos_staff_passcode.h"
#include "ui/runtime/guarded_action.h"
#include "ui/runtime/icons.h"
#include "ui/runtime/loading_widget.h"
#include "ui/runtime/layout_utils.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/screen_watch.h"
#include "ui/runtime/status_alert.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/kit_style.h"
#include "ui/shared_widgets/pop_over_date_picker.h"
#include "utils/async/clock.h"
#include "utils/async/providers.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"
#include "utils/math_utils.h"

namespace landscape {

namespace {

constexpr char32_t kPrintGlyph = 0xF2D5;

// A time that is already local is returned as it is, so a value may pass through here more than
// once without shifting.
DateTime _local(const DateTime& time) { return time.isUtc() ? time.toLocal() : time; }

// Compares calendar fields after making both times local, since instants close together can lie on
// different days: 23:30 and 00:30 the next morning do not match.
bool _sameDay(const DateTime& a, const DateTime& b) {
  const DateTime x = _local(a);
  const DateTime y = _local(b);
  return x.year() == y.year() && x.month() == y.month() && x.day() == y.day();
}

DateTime _now() { return _local(Clock::instance().now()); }

std::shared_ptr<CommonRefreshKey> _refreshKey() {
  return Providers::read<CommonRefreshKey>(AppWideProviders::commonRefreshKey);
}

// Builds the picker's three flat buttons, the date text included. The parent is also the context
// of the connection, so the callback is dropped together with the parent.
QPushButton* _arrow(QWidget* parent, const QString& key, const QString& glyph, std::function<void()> onPress) {
  auto* button = new QPushButton(glyph, parent);
  button->setObjectName(key);
  button->setFocusPolicy(Qt::NoFocus);
  button->setFlat(true);
  button->setCursor(Qt::PointingHandCursor);
  QObject::connect(button, &QPushButton::clicked, parent, std::move(onPress));
  return button;
}

}  // namespace

// --- date picker ----------------------------------------------------------------------------

bool PayoutPageDatePicker::isMaxDate(const DateTime& date) { return _sameDay(date, _now()); }
// Takes 180 times 24 hours from the current instant and compares days. That is 15,552,000,000,000
// microseconds, far more than a 32-bit int holds, hence the 64-bit arithmetic.
bool PayoutPageDatePicker::isMinDate(const DateTime& date) {
  return _sameDay(date, _now().addMicroseconds(-qint64(kDaysBack) * 24 * 3600 * 1000000LL));
}

// The date is made local before it is stored, because the later comparisons and the text read its
// calendar fields. onChanged is not called for this starting value, so the owner has to load its
// first day itself.
PayoutPageDatePicker::PayoutPageDatePicker(DateTime date, std::function<void(DateTime)> onChanged, QWidget* parent)
    : QWidget(parent), _date(_local(date)), _onChanged(std::move(onChanged)) {
  setObjectName("PayoutPageDatePicker");
  setAttribute(Qt::WA_StyledBackground);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(wi(8), hi(4), wi(8), hi(4));
  row->setSpacing(wi(8));
  _back = _arrow(this, "PayoutDateBack", QStringLiteral("\u276E"), [this] { back(); });
  _text = _arrow(this, "PayoutDateText", QString(), [this] { openCalendar(); });
  _forward = _arrow(this, "PayoutDateForward", QStringLiteral("\u276F"), [this] { forward(); });
  row->addWidget(_back);
  row->addWidget(_text);
  row->addWidget(_forward);
  _refresh();
  ScreenWatch::onTheme(this, [this] { _refresh(); });
}

void PayoutPageDatePicker::back() {
  if (isMinDate(_date)) return;
  _set(_date.addMicroseconds(-24LL * 3600 * 1000000LL));
}

// The limit is enforced here and not by the button: on the last day _refresh only mutes the
// arrow's ink, and the arrow still receives taps.
void PayoutPageDatePicker::forward() {
  if (isMaxDate(_date)) return;
  _set(_date.addMicroseconds(24LL * 3600 * 1000000LL));
}

// Works as a toggle. _popOver is cleared by hand when closing, because deleteLater leaves the
// frame alive until the event loop runs, and a quick next tap would otherwise be taken for another
// close.
void PayoutPageDatePicker::openCalendar() {
  if (_popOver) {
    _popOver->deleteLater();
    _popOver = nullptr;
    return;
  }
  // The calendar becomes a child of the top-level window, since a child of this small picker would
  // be clipped to the picker's rectangle.
  QWidget* top = window();
  auto* pop = new QFrame(top);
  pop->setObjectName("PayoutDatePopOver");
  KitStyle::frame(pop, {.fill = KitStyle::Ink::cardFill, .border = KitStyle::Ink::popoverOutline, .radius = 8});
  auto* fill = new QVBoxLayout(pop);
  fill->setContentsMargins(4, 4, 4, 4);
  auto* calendar = new ThemedCalendar(pop);
  const DateTime now = _now();
  calendar->setMaximumDate(QDate(now.year(), now.month(), now.day()));
  // Uses the same distance as isMinDate, so the calendar and the back arrow stop at the same day.
  const DateTime first = now.addMicroseconds(-qint64(kDaysBack) * 24 * 3600 * 1000000LL);
  calendar->setMinimumDate(QDate(first.year(), first.month(), first.day()));
  calendar->setSelectedDate(QDate(_date.year(), _date.month(), _date.day()));
  connect(calendar, &QCalendarWidget::clicked, this, [this](QDate day) { chooseDay(day); });
  fill->addWidget(calendar);
  _calendar = calendar;
  _popOver = pop;
  const QPoint at = mapTo(top, QPoint(0, height()));
  const int side = wi(300);
  // Lines up the right edges, then keeps x inside the window. With the picker at x 1500, 350 wide,
  // a side of 300 and a window of 1920, x is min(1550, 1620) = 1550. The outer max keeps x at 0
  // when the window is narrower than the pop-over.
  pop->setGeometry(std::max(0, std::min(at.x() + width() - side, top->width() - side)), at.y(), side, side);
  pop->show();
  pop->raise();
}

// Also works with no pop-over open. The frame is deleted later, not at once, because this call can
// come from a signal of the calendar inside it.
void PayoutPageDatePicker::chooseDay(QDate day) {
  if (_popOver) {
    _popOver->deleteLater();
    _popOver = nullptr;
  }
  // The chosen day, at the selected time of day.
  _set(DateTime::fromFields(day.year(), day.month(), day.day(), _date.hour(), _date.minute(), _date.second(),
                            _date.millisecond(), _date.microsecond()));
}

// The callback runs last, when date() and the buttons already agree with the new value. No range
// is checked here: the arrows test the limits before they call, and the calendar has them as its
// minimum and maximum.
void PayoutPageDatePicker::_set(DateTime date) {
  _date = date;
  _refresh();
  if (_onChanged) _onChanged(_date);
}

// Also runs on a theme change, which is why frame, font and inks are set again here and not just
// once in the constructor.
void PayoutPageDatePicker::_refresh() {
  const AppTheme theme = ThemeScope::current();
  KitStyle::frame(this, {.fill = KitStyle::Ink::cardFill, .border = KitStyle::Ink::primary, .borderWidth = 2, .radius = ri(8)});
  const QFont font = KitStyle::font(theme, spi(24), QFont::DemiBold);
  _text->setText(DateTimeExtension::format(_date, QStringLiteral("MM/dd/yyyy")));
  const bool last = isMaxDate(_date);
  _forward->setProperty("inactive", last);
  for (QPushButton* b : {_back, _text, _forward}) {
    b->setFont(font);
    KitStyle::flatTextButton(b, b == _forward && last ? KitStyle::Ink::mutedText : KitStyle::Ink::primary,
                             QStringLiteral("padding: 4px 8px;"));
  }
}

// --- a row ----------------------------------------------------------------------------------

PayoutPageHistoryRow::PayoutPageHistoryRow(Payout payout, bool selected, std::function<void()> onSelect,
                                           std::function<void(const QString&)> onOperation, QWidget* parent)
    : QWidget(parent), _payout(std::move(payout)), _selected(selected), _onSelect(std::move(onSelect)),
      _onOperation(std::move(onOperation)) {
  setObjectName("PayoutPageHistoryRow-" + _payout.id.value_or(QString()));
  setProperty("selected", selected);
  const AppTheme theme = ThemeScope::current();
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, hi(10), 0, hi(10));
  row->setSpacing(0);
  const QStringList cells = PayoutPageHistory::cellsOf(_payout);
  const auto& columns = PayoutPageHistory::columns();
  // Stops one short of the list because the last column belongs to the operations button: eight
  // columns give seven labels. cells.value(i) gives an empty string if an index has no text.
  for (qsizetype i = 0; i + 1 < columns.size(); ++i) {
    auto* cell = new QLabel(cells.value(i), this);
    cell->setObjectName(QString("PayoutHistoryCell-%1").arg(i));
    cell->setFixedWidth(wi(columns[i].width));
    cell->setContentsMargins(wi(10), 0, wi(10), 0);
    cell->setFont(KitStyle::font(theme, spi(22)));
    // Labels let the mouse through, so a tap on a text reaches the row's mouseReleaseEvent and
    // selects it.
    cell->setAttribute(Qt::WA_TransparentForMouseEvents);
    KitStyle::inkText(cell, KitStyle::Ink::text);
    row->addWidget(cell);
  }
  _more = new QPushButton(QStringLiteral("\u22EE"), this);
  _more->setObjectName("PayoutHistoryMore");
  _more->setToolTip(i18n("pos.payoutPage.history.seeMore"));
  _more->setFocusPolicy(Qt::NoFocus);
  _more->setFlat(true);
  _more->setFixedWidth(wi(columns.last().width));
  _more->setFont(KitStyle::font(theme, spi(32), QFont::Bold));
  KitStyle::flatTextButton(_more, KitStyle::Ink::primaryDark);
  connect(_more, &QPushButton::clicked, this, [this] { toggleMenu(); });
  row->addWidget(_more);
  // Takes up surplus width. The header ends in the same stretch, so the fixed columns of both stay
  // in line.
  row->addStretch(1);
}

// The menu is a child of the window, so Qt's parent ownership would leave it on screen after the
// row is gone. The QPointer is null if the window has deleted it first.
PayoutPageHistoryRow::~PayoutPageHistoryRow() {
  if (_menu) delete _menu.data();
}

// Sliding off the row before letting go cancels the tap. The callback makes the history rebuild
// its rows, so nothing of this row may be used after it.
void PayoutPageHistoryRow::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && _onSelect) _onSelect();
}

// The fill comes first, so the one-pixel rule along the bottom stays visible on a selected row
// too.
void PayoutPageHistoryRow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (_selected) p.fillRect(rect(), KitStyle::ink(KitStyle::Ink::chosenRow));
  p.fillRect(QRect(0, height() - 1, width(), 1), AppTheme::color(ThemeScope::current().hintTextColor));
}

void PayoutPageHistoryRow::toggleMenu() {
  if (_menu) {
    closeMenu();
    return;
  }
  // The window as parent lets the menu reach beyond the row and the scroll area; in return the row
  // has to remove it itself.
  QWidget* top = window();
  const AppTheme theme = ThemeScope::current();
  auto* menu = new QFrame(top);
  menu->setObjectName("PayoutHistoryMenu");
  KitStyle::frame(menu, {.fill = KitStyle::Ink::cardFill, .border = KitStyle::Ink::popoverOutline, .radius = 8});
  auto* column = new QVBoxLayout(menu);
  column->setContentsMargins(wi(8), hi(8), wi(8), hi(8));
  column->setSpacing(hi(4));
  // The operation texts are a contract with the callback in _showRows, which matches edit and void
  // and takes any other text as print. A new entry needs its own branch there.
  const struct {
    const char* key;
    char32_t glyph;
    const char* label;
    const char* operation;
  } entries[] = {{"PayoutHistoryEdit", AppIcons::brelmEdit, "pos.payoutPage.history.edit", "edit"},
                 {"PayoutHistoryVoid", AppIcons::brelmClose, "pos.payoutPage.history.void", "void"},
                 {"PayoutHistoryPrint", kPrintGlyph, "pos.payoutPage.history.print", "print"}};
  for (const auto& entry : entries) {
    auto* button = new QPushButton(i18n(QString::fromLatin1(entry.label)), menu);
    button->setObjectName(QString::fromLatin1(entry.key));
    button->setFocusPolicy(Qt::NoFocus);
    button->setFlat(true);
    KitStyle::themedGlyph(button, entry.glyph, spi(26),
                          [](const AppTheme& t) { return KitStyle::ink(t, KitStyle::Ink::primaryDark); });
    button->setFont(KitStyle::font(theme, spi(22)));
    KitStyle::flatTextButton(button, KitStyle::Ink::text, QStringLiteral("text-align: left; padding: 6px 12px;"));
    // Choosing an entry does not close the menu here: _print closes it afterwards, and otherwise
    // it goes with the row.
    connect(button, &QPushButton::clicked, this, [this, op = QString::fromLatin1(entry.operation)] {
      if (_onOperation) _onOperation(op);
    });
    column->addWidget(button);
  }
  _menu = menu;
  // The position below depends on the menu's width and height, so the size has to be settled
  // first.
  menu->adjustSize();
  const QPoint at = _more->mapTo(top, QPoint(0, _more->height()));
  // Right edges are lined up and the result is kept inside the window. A button ending at x 1900,
  // a menu 240 wide and a window of 1920 give min(1660, 1680) = 1660. Near the bottom edge the
  // menu moves up, over its own button.
  menu->move(std::max(0, std::min(at.x() + _more->width() - menu->width(), top->width() - menu->width())),
             std::max(0, std::min(at.y(), top->height() - menu->height())));
  menu->show();
  menu->raise();
}

// Clearing the pointer makes isMenuOpen() false at once, although the frame itself lives until the
// event loop deletes it.
void PayoutPageHistoryRow::closeMenu() {
  if (!_menu) return;
  _menu->hide();
  _menu->deleteLater();
  _menu = nullptr;
}

// --- the history ----------------------------------------------------------------------------

const QList<PayoutPageHistory::Column>& PayoutPageHistory::columns() {
  // The widths add up to 2300 design units. Order and count must match cellsOf, and the entry
  // without a header key is the operations column.
  static const QList<Column> list{{"pos.payoutPage.history.payoutTime", 200},
                                  {"pos.payoutPage.history.payoutCategory", 800},
                                  {"pos.payoutPage.history.payoutTo", 200},
                                  {"pos.payoutPage.history.paymentType", 300},
                                  {"pos.payoutPage.history.amount", 200},
                                  {"pos.payoutPage.history.payoutBy", 200},
                                  {"pos.payoutPage.history.status", 200},
                                  {QString(), 200}};
  return list;
}

// Absent fields become empty text, except the amount, which is shown as a formatted zero. A voided
// payout stays in the list and is told apart by its status text.
QStringList PayoutPageHistory::cellsOf(const Payout& payout) {
  QString time;
  if (payout.payoutTime) time = DateTimeExtension::format(_local(*payout.payoutTime), QStringLiteral("hh:mm a"));
  return {time,
          payout.payoutCategory.value_or(QString()),
          payout.payoutTo.value_or(QString()),
          payout.paymentType ? PaymentTypeUtils::getPaymentType(*payout.paymentType) : QString(),
          MathUtils::currencyFormat(payout.amount.value_or(0)),
          payout.payoutBy.value_or(QString()),
          payout.isDeleted ? QStringLiteral("Void") : QString(),
          QString()};
}

PayoutPageHistory::PayoutPageHistory(PayoutPageState* state, QWidget* parent)
    : QWidget(parent), _state(state), _date(_now()) {
  setObjectName("PayoutPageHistory");
  // The mask is off because the run stops for a passcode and a question that staff must be able to
  // answer; _void puts up its own loading mask around the store call.
  _voidAction = new GuardedAction(this, {.name = QStringLiteral("PayoutHistoryVoidAction"),
                                         .work = [this](GuardedRun&) { return _void(); },
                                         .onAccepted = [this] { return _afterVoid(); },
                                         .mask = false});
  const AppTheme theme = ThemeScope::current();
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(wi(50), hi(10), wi(50), hi(10));
  column->setSpacing(hi(16));
  auto* pickerRow = new QHBoxLayout;
  pickerRow->addStretch(1);
  _picker = new PayoutPageDatePicker(_date, [this](DateTime date) {
    _date = date;
    _reload();
  }, this);
  pickerRow->addWidget(_picker);
  column->addLayout(pickerRow);

  _scroll = new QScrollArea(this);
  _scroll->setObjectName("PayoutHistoryTable");
  _scroll->setFrameShape(QFrame::NoFrame);
  _scroll->setWidgetResizable(true);
  _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  auto* table = new QWidget;
  table->setObjectName("PayoutHistoryTableContent");
  // Adds the same wi() values that set the cell widths, so the minimum equals the sum of the
  // columns exactly. Below that width the area scrolls sideways instead of squeezing the cells.
  int width = 0;
  for (const Column& c : columns()) width += wi(c.width);
  table->setMinimumWidth(width);
  auto* tableColumn = new QVBoxLayout(table);
  tableColumn->setContentsMargins(0, 0, 0, 0);
  tableColumn->setSpacing(0);
  auto* header = new QWidget(table);
  header->setObjectName("PayoutHistoryHeader");
  auto* headerRow = new QHBoxLayout(header);
  headerRow->setContentsMargins(0, 0, 0, 0);
  headerRow->setSpacing(0);
  for (const Column& c : columns()) {
    auto* cell = new QLabel(c.headerKey.isEmpty() ? QString() : i18n(c.headerKey), header);
    cell->setObjectName("PayoutHistoryHeaderCell");
    cell->setFixedWidth(wi(c.width));
    cell->setContentsMargins(wi(10), hi(12), wi(10), hi(12));
    cell->setFont(KitStyle::font(theme, spi(22), QFont::DemiBold));
    KitStyle::frame(cell, {.fill = std::nullopt,
                           .border = KitStyle::Ink::hintText,
                           .text = KitStyle::Ink::text,
                           .borderEdges = Qt::RightEdge | Qt::BottomEdge});
    headerRow->addWidget(cell);
  }
  headerRow->addStretch(1);
  tableColumn->addWidget(header);
  // A layout of its own for the rows, so emptying it leaves the header above and the stretch below
  // in place.
  _rows = new QVBoxLayout;
  _rows->setSpacing(0);
  tableColumn->addLayout(_rows);
  tableColumn->addStretch(1);
  _scroll->setWidget(table);
  column->addWidget(_scroll, 1);

  // A new refresh key loads the day again.
  ScreenWatch::follow(this, {.holders = {AppWideProviders::commonRefreshKey}, .language = false, .scale = false,
                             .theme = false},
                      [this] { _reload(); });
  // Comes last because a finished load writes into _rows.
  _reload();
}

// Gives null for an index out of range, and also when the item holds no row widget, since
// qobject_cast passes null through.
PayoutPageHistoryRow* PayoutPageHistory::row(int index) const {
  if (!_rows || index < 0 || index >= _rows->count()) return nullptr;
  return qobject_cast<PayoutPageHistoryRow*>(_rows->itemAt(index)->widget());
}

// Raising _loads makes each load still waiting outdated from this moment on.
void PayoutPageHistory::_reload() { spawn(_loadDay(_date, ++_loads), this); }

QCoro::Task<> PayoutPageHistory::_loadDay(DateTime date, int load) {
  QPointer<PayoutPageHistory> self(this);
  // Stays empty when the service throws, so the table is cleared and does not go on showing the
  // rows of another day.
  std::optional<QList<Payout>> payouts;
  try {
    payouts = co_await PayoutService::getPayouts(date);
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "payout history: the day did not load:" << e.what();
  }
  // Only the newest load is shown.
  if (!self || load != _loads) co_return;
  // Reached after a failed load too, so isLoading() ends either way. If loads 3 and 4 overlap, 3
  // is dropped whenever it returns, and 4 sets this to 4.
  _shownLoad = load;
  _payouts = std::move(payouts);
  _showRows();
}

void PayoutPageHistory::_showRows() {
  LayoutUtils::emptyLater(_rows);
  if (!_payouts) return;
  QWidget* host = _rows->parentWidget();
  for (const Payout& payout : *_payouts) {
    // Compared by value, not by position, so the selection lasts through a reload as long as an
    // equal payout is in the new list.
    const bool selected = _selected && *_selected == payout;
    auto* row = new PayoutPageHistoryRow(
        payout, selected,
        [this, payout] {
          // This runs inside the mouse handler of a row that _showRows is about to clear away, so
          // that clearing has to stay deferred. The captured payout is a copy and does not depend
          // on _payouts.
          _selected = payout;
          _showRows();
        },
        [this, payout](const QString& operation) {
          if (operation == u"edit") onEdit(payout);
          else if (operation == u"void") onVoid(payout);
          else onPrint(payout);
        },
        host);
    _rows->addWidget(row);
  }
}

// An empty result means nobody was approved; both callers then end without a message.
QCoro::Task<std::optional<Staff>> PayoutPageHistory::_approve() {
  PosStaffPasscode::Options options;
  options.permissions = {StaffPermission::modifyPayout};
  options.checkCurrentStaff = true;
  co_return co_await PosStaffPasscode::open(Navigator::of(this), std::move(options));
}

void PayoutPageHistory::onEdit(const Payout& payout) { spawn(_edit(payout), this); }
void PayoutPageHistory::onVoid(const Payout& payout) { _startVoid(payout); }
void PayoutPageHistory::onPrint(const Payout& payout) { spawn(_print(payout), this); }

// The payout is taken by value, because the row that passed it may be gone before the passcode is
// entered.
QCoro::Task<> PayoutPageHistory::_edit(Payout payout) {
  QPointer<PayoutPageHistory> self(this);
  const std::optional<Staff> approver = co_await _approve();
  if (!self || !approver) co_return;
  if (payout.isDeleted) {
    spawn(FailedAlert::show(this, i18n("pos.payout.alreadyVoided")), this);
    co_return;
  }
  if (!payout.id || !_state) co_return;
  // The page shows the form now, and this tab goes.
  _state->edit(*payout.id, *approver);
}

// _voiding is how the payout reaches _void and _afterVoid. The running check has to come before
// the assignment, or a tap on another row would swap the payout in the middle of a run.
void PayoutPageHistory::_startVoid(const Payout& payout) {
  if (_voidAction->isRunning()) return;
  _voiding = payout;
  _voidAction->trigger();
}

// Answers dropped when a step is cancelled, refused with a text when the payout cannot be voided,
// and accepted when the store agrees, which leads on to _afterVoid.
QCoro::Task<ActionAnswer> PayoutPageHistory::_void() {
  QPointer<PayoutPageHistory> self(this);
  const Payout payout = _voiding;
  const std::optional<Staff> approver = co_await _approve();
  if (!self || !approver) co_return ActionAnswer::dropped();
  if (payout.isDeleted) co_return ActionAnswer::refused(i18n("pos.payout.alreadyVoided"));
  QPointer<Navigator> nav(Navigator::of(this));
  if (!nav || !payout.id) co_return ActionAnswer::dropped();
  const QString question = i18n("pos.payout.voidConfirm");
  const QVariant answer = co_await nav->showDialog(new ConfirmAlert(question),
                                                   DialogOptions().named("payoutVoidConfirm"));
  if (!self) co_return ActionAnswer::dropped();
  if (!answer.toBool()) {
    // Declining also renews the key this history follows, so the day is loaded again.
    _refreshKey()->renew();
    co_return ActionAnswer::dropped();
  }
  // Recorded under the staff member whose passcode approved the void; the store's answer decides.
  LoadingWidget::showLoading(QString(), LoadingWidget::MaskType::black);
  CustomResponse voided;
  try {
    const QString id = *payout.id;
    const QString by = approver->nickName;
    voided = co_await PayoutService::voidPayout(id, by);
  } catch (...) {
    // The mask has to come down on a failure as well, or it would stay over the screen; the
    // exception then goes on to the guarded run.
    LoadingWidget::dismiss();
    throw;
  }
  LoadingWidget::dismiss();
  if (voided.code != 200) co_return ActionAnswer::refused(voided.message.value_or(kNotVoided));
  co_return ActionAnswer::accepted();
}

// Fetches the payout again after the void, so the slip shows what the store now holds and not the
// row's older copy.
QCoro::Task<> PayoutPageHistory::_afterVoid() {
  QPointer<PayoutPageHistory> self(this);
  const std::optional<QString> id = _voiding.id;
  _refreshKey()->renew();
  if (!id) co_return;
  const QString payoutId = *id;
  std::optional<Payout> voided = co_await PayoutService::getPayoutById(payoutId);
  if (!voided) co_return;
  Payout printed = *voided;
  if (printed.payoutTime) printed.payoutTime = _local(*printed.payoutTime);
  // The slip gets local times, and the current time stands in when the store gives no last change.
  printed.lastModified = printed.lastModified ? _local(*printed.lastModified) : _now();
  co_await PrinterService::printPayout(printed);
}

QCoro::Task<> PayoutPageHistory::_print(Payout payout) {
  QPointer<PayoutPageHistory> self(this);
  co_await PrinterService::printPayout(payout);
  if (!self) co_return;
  // Rows can be rebuilt while the slip prints, so the row is looked up again by its payout instead
  // of being remembered by pointer. Without a match nothing happens.
  for (int i = 0; i < _rows->count(); ++i)
    if (auto* r = row(i); r && r->payout() == payout) r->closeMenu();
}

}  // namespace landscape
