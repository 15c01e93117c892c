/*
 * Takes one staff member through a clock-in or clock-out as a coroutine, behind a page that has no
 * size until something is recorded. The first show starts _run, which awaits handleShift; without
 * an attendance in progress that clocks in, otherwise ClockOutRules picks the questions to ask
 * before _clockOut sends the request. The steps leave their results in members: _status,
 * _activeShift and _clockIO feed the closing greeting, while a non-empty _refusal makes _run show
 * an alert before it closes the page. The page can be destroyed during an await, which is why the
 * longer coroutines hold a QPointer to it.
 */
#include "ui/front_ends/landscape/pages/clock_io_page/clock_io_page.h"

#include <QPointer>
#include <QVBoxLayout>

#include "local_storage/local_storage.h"
#include "models/store/data/data.h"
#include "services/staff_service/staff_service.h"
#include "services/store/data/data_service.h"
#include "services/store/order/order_service.h"
#include "services/store/printer/printer_service.h"
#include "ui/front_ends/landscape/pages/clock_io_page/clock_io_dialogs.h"
#include "ui/front_ends/landscape/widgets/dialogs/notice_dialog.h"
#include "ui/shared_widgets/dialogs/selection_dialog.h"
#include "ui/front_ends/landscape/widgets/pos_staff_passcode/pos_staff_passcode.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_watch.h"
#include "ui/runtime/status_alert.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/kit_dialog.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/async/clock.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"

namespace landscape {

// --- the rules -------------------------------------------------------------------------

qint64 ClockOutRules::shiftMinutes(const clockin::Shift& shift) {
  // A duration counts as soon as it is present, also when it is 0; start and end are then not
  // looked at.
  if (shift.duration) return *shift.duration;
  // Microseconds become whole minutes with the rest cut off: 09:00:00 to 17:30:59 gives 510.
  if (shift.start && shift.end) return shift.end->microsSince(*shift.start) / (60LL * 1000 * 1000);
  // With no duration and one end missing the length is 0, so a worked time of 0 or more cannot
  // count as early.
  return 0;
}

// Example for a shift of 480 minutes that ends at 17:00, with a threshold of 15: 470 minutes
// worked is early at whatever hour, 480 minutes at 17:10 is plain, and 480 minutes at 17:20 is
// overtime.
ClockOutRules::Route ClockOutRules::route(const clockin::Shift* shift, qint64 workedMinutes, const DateTime& now,
                                          qint64 thresholdMinutes) {
  if (!shift) return Route::plain;
  const qint64 length = shiftMinutes(*shift);
  // Tested before the clock is looked at: somebody who started late and leaves long after the
  // shift's end, but short of its length, gets the early question and not the overtime one.
  if (workedMinutes < length) return Route::early;
  if (shift->end && now.isAfter(shift->end->addSeconds(thresholdMinutes * 60))) return Route::overtime;
  return Route::plain;
}

// --- the page --------------------------------------------------------------------------

namespace {

QString _clockNoticeTitle(const char* key) { return i18n(QString::fromLatin1(key)); }

// A "No" / "Yes" notice that a tap outside leaves open; true for "Yes".
QCoro::Task<bool> _clockAsk(QWidget* context, std::optional<QString> title, QString message) {
  // Without a navigator the question cannot be put, and the answer is "No", so the callers do not
  // go on unasked.
  Navigator* nav = Navigator::rootOf(context);
  if (!nav) co_return false;
  NoticeDialog::Options options;
  options.title = std::move(title);
  options.text = std::move(message);
  options.cancelText = QStringLiteral("No");
  options.confirmText = QStringLiteral("Yes");
  const QVariant answer =
      co_await nav->showDialog(new NoticeDialog(std::move(options)), DialogOptions().named("clockNotice").dismissible(false));
  // An invalid answer means the dialog closed without a choice; it counts as "No".
  co_return answer.isValid() && answer.toBool();
}

}  // namespace

ClockIOPage::ClockIOPage(Staff staff, QWidget* parent) : QWidget(parent), _staff(std::move(staff)) {
  setObjectName("ClockIOPage");
  // A plain QWidget subclass paints its style sheet background just when this attribute is set;
  // _restyle relies on it.
  setAttribute(Qt::WA_StyledBackground);
  _column = new QVBoxLayout(this);
  _column->setContentsMargins(0, 0, 0, 0);
  // The card's fill follows the theme once the greeting shows.
  ScreenWatch::onTheme(this, [this] { _restyle(); });
}

QString ClockIOPage::clockInRefused() { return i18n("clockio.clockInRefused"); }
QString ClockIOPage::clockOutRefused() { return i18n("clockio.clockOutRefused"); }

void ClockIOPage::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Qt sends a show event again after each hide. The flag keeps a second show from starting a
  // second run, which could record the opposite of the first.
  if (_started) return;
  _started = true;
  spawn(_run(), this);
}

void ClockIOPage::_restyle() {
  // Until the greeting is up there is no card to draw, so a theme change before that does nothing.
  if (!_done) return;
  KitStyle::frame(this, {.fill = KitStyle::Ink::dialogFill, .radius = 12});
}

QSize ClockIOPage::sizeHint() const {
  // Nothing shows until something was recorded.
  if (!_done) return {0, 0};
  return {kWidth, std::max(layout()->sizeHint().height(), 200)};
}

AttendanceSetting ClockIOPage::_settings() const {
  const std::shared_ptr<const Data> store = DataService::storeData();
  // Returned by value, so a caller can keep the settings across awaits while the store data is
  // replaced. Fields left unset get their defaults (false or 0) where they are read.
  if (store && store->clockInOutSettings) return *store->clockInOutSettings;
  return {};
}

// There are three ways out: something was recorded and the greeting stays up, a refusal is told
// and the page closes, or the staff member backed out of a question and the page closes without a
// word.
QCoro::Task<> ClockIOPage::_run() {
  QPointer<ClockIOPage> self(this);
  bool recorded = false;
  if (LocalStorage::isDemoMode()) {
    // No store server keeps shifts here: said, and the page goes.
    _refusal = i18n("clockio.needsStoreServer");
  } else {
    try {
      recorded = co_await handleShift();
    } catch (const std::exception& e) {
      qCWarning(lcUi) << "clock in/out: the shift was not handled:" << e.what();
    }
  }
  if (!self) co_return;
  if (recorded) {
    _showDone();
    co_return;
  }
  // A clock-in or clock-out the store server did not record is said so before the page goes:
  // the staff member must not believe the shift is recorded.
  if (!_refusal.isEmpty()) {
    // Copied into the coroutine's frame, so the text outlives the page should that be destroyed
    // while the alert is up.
    const QString told = _refusal;
    try {
      co_await FailedAlert::show(this, told);
    } catch (const std::exception& e) {
      // The page still goes: a dim left behind with nothing on it would hold the screen.
      qCWarning(lcUi) << "clock in/out: the refusal was not shown:" << e.what();
    }
    if (!self) co_return;
  }
  _close();
}

void ClockIOPage::_close() { closeDialog(this); }

void ClockIOPage::_showDone() {
  // Set first, because _restyle and sizeHint both do nothing useful while it is false.
  _done = true;
  _restyle();
  _column->addWidget(new ClockIOView(_staff.getFullName(), _status.value_or(QString()), _activeShift.value_or(QString()),
                                     _clockIO, [this] { _close(); }, this));
  // The size hint has just gone from 0 by 0 to the card's size; the surrounding layout has to be
  // told to ask for it again.
  updateGeometry();
}

// True means the store server recorded the change. False covers both a refusal and a question
// answered with "No" or closed; _refusal is what tells _run the two apart.
QCoro::Task<bool> ClockIOPage::handleShift() {
  QPointer<ClockIOPage> self(this);
  const qint64 staffId = _staff.id.value_or(0);
  const AttendanceSetting settings = _settings();
  const ShiftResponse::Ptr current = co_await StaffService::getShift(staffId);
  if (!self) co_return false;

  // A reply without an attendance is no spell in progress: the staff member clocks in.
  if (!current || !current->attendance) {
    const QList<clockin::Shift::Ptr> shifts = co_await StaffService::getAvailableShifts(staffId);
    if (!self) co_return false;
    bool clockedIn = false;
    if (shifts.size() >= 2) {
      const clockin::Shift::Ptr chosen = co_await ShiftSelectionView::show(Navigator::rootOf(this), shifts);
      // A dialog closed without a shift leaves _refusal empty, so the page closes without an
      // alert.
      if (!self || !chosen) co_return false;
      clockedIn = co_await StaffService::clockIn(staffId, chosen->id);
      if (!self) co_return false;
      _activeShift = chosen->getActiveShift();
    } else if (shifts.size() == 1) {
      clockedIn = co_await StaffService::clockIn(staffId, shifts.first()->id);
      if (!self) co_return false;
      _activeShift = shifts.first()->getActiveShift();
    } else if (settings.clockInWithoutShift.value_or(false)) {
      // No shift is passed on, and _activeShift stays empty; the greeting then gets an empty text
      // for it.
      clockedIn = co_await StaffService::clockIn(staffId, std::nullopt);
      if (!self) co_return false;
    } else {
      // The reason is told here and _refusal stays empty, otherwise _run would show a second
      // alert.
      co_await InfoAlert::show(this, i18n("clockInOut.noShift"));
      co_return false;
    }
    if (!clockedIn) {
      _refusal = clockInRefused();
      co_return false;
    }
    _status = QStringLiteral("in");
    co_return true;
  }

  // A bare pointer is enough: current lives in this coroutine's frame and keeps the shift alive
  // through the awaits below.
  const clockin::Shift* shift = current->shift.get();
  const DateTime now = Clock::instance().now();
  const qint64 worked = current->attendance ? current->attendance->getDuration() : 0;
  // Also the lower bound of the open-order search. An attendance without a start falls back to
  // midnight of today.
  const DateTime clockIn = current->attendance && current->attendance->start
                               ? current->attendance->start->toLocal()
                               : DateTime::fromFields(now.year(), now.month(), now.day());
  bool clockedOut = false;
  switch (ClockOutRules::route(shift, worked, now, settings.threshold.value_or(0))) {
    case ClockOutRules::Route::plain:
      clockedOut = co_await _clockOutWithOpenOrderCheck(ClockOutRules::kClockOut, clockIn);
      break;
    case ClockOutRules::Route::early: {
      const QString early = i18n("clockInOut.coEarly");
      // A "No" leaves clockedOut false and runs into the common test after the switch, without a
      // refusal.
      if (co_await _clockAsk(this, std::nullopt, early)) {
        if (!self) co_return false;
        clockedOut = co_await _clockOutWithOpenOrderCheck(ClockOutRules::kClockOut, clockIn);
      }
      break;
    }
    case ClockOutRules::Route::overtime: {
      const QString fullName = _staff.getFullName();
      const bool approve = co_await OtRequestView::show(Navigator::rootOf(this), fullName, *shift, clockIn);
      if (!self || !approve) co_return false;
      const QList<StaffPermission> rights{StaffPermission::approveOT};
      PosStaffPasscode::Options options;
      options.permissions = rights;
      options.checkCurrentStaff = false;
      // The approver is tested for presence alone; what goes on to the store server is the type
      // "request overtime", not who approved it.
      const std::optional<Staff> approver = co_await PosStaffPasscode::open(Navigator::rootOf(this), std::move(options));
      if (!self || !approver) co_return false;
      clockedOut = co_await _clockOutWithOpenOrderCheck(ClockOutRules::kRequestOvertime, clockIn);
      break;
    }
  }
  if (!self || !clockedOut) co_return false;
  _status = QStringLiteral("out");
  co_return true;
}

// Without open orders this goes straight to _clockOut. Otherwise the staff member either hands
// them to a colleague or confirms a second time that they stay; backing out at a later question
// records nothing.
QCoro::Task<bool> ClockIOPage::_clockOutWithOpenOrderCheck(QString clockOutType, DateTime clockIn) {
  QPointer<ClockIOPage> self(this);
  const QList<QString> open = co_await _getOpenOrderIdsForStaff(_staff.nickName, clockIn);
  if (!self) co_return false;
  std::optional<qint64> transferTo;
  if (!open.isEmpty()) {
    QVariantMap args;
    args.insert(QStringLiteral("count"), QString::number(open.size()));
    const QString title = _clockNoticeTitle("clockInOut.openOrdersTransferTitle");
    const QString message = i18n("clockInOut.openOrdersTransferMessage", args);
    const bool transfer = co_await _clockAsk(this, title, message);
    if (!self) co_return false;
    if (transfer) {
      const QList<ClockedInResponse::Ptr> clockedIn = co_await StaffService::getClockedInStaff();
      QList<ClockedInResponse::Ptr> others;
      for (const ClockedInResponse::Ptr& s : clockedIn)
        if (s && s->staffId != _staff.id.value_or(-1)) others.append(s);
      if (!self) co_return false;
      if (others.isEmpty()) {
        // Nobody else is clocked in (or the list did not come): an empty choice would leave the
        // staff member stuck. Say so, and offer the clock-out without a transfer instead.
        const bool goOn = co_await _clockAsk(this, title, i18n("clockInOut.noColleagueToTransfer"));
        if (!self || !goOn) co_return false;
        co_return co_await _clockOut(clockOutType, std::nullopt);
      }
      QStringList names;
      // names and others run in parallel, so the index picked from the names is also the index of
      // the colleague. Filtering or sorting one of them alone would send the orders to the wrong
      // person.
      for (const ClockedInResponse::Ptr& s : others) names.append(s->staffName);
      Navigator* nav = Navigator::rootOf(this);
      if (!nav) co_return false;
      auto* dialog = new SelectionDialog(i18n("clockInOut.transferToStaff"), names);
      const QVariant picked = co_await nav->showDialog(dialog, DialogOptions().named("transferToStaff"));
      if (!self) co_return false;
      bool ok = false;
      const int index = picked.toInt(&ok);
      // A closed dialog gives an invalid value; that and an index outside the list end the
      // clock-out with nothing recorded.
      if (!picked.isValid() || !ok || index < 0 || index >= others.size()) co_return false;
      transferTo = others[index]->staffId;
    } else {
      const QString again = i18n("clockInOut.continueClockOutWithoutTransfer");
      const bool goOn = co_await _clockAsk(this, title, again);
      if (!self || !goOn) co_return false;
    }
  }
  co_return co_await _clockOut(clockOutType, transferTo);
}

QCoro::Task<QList<QString>> ClockIOPage::_getOpenOrderIdsForStaff(QString nickName, DateTime clockIn) {
  QList<QString> ids;
  try {
    // The search runs from the clock-in to 24 hours past now: clocked in at 09:00 and asked at
    // 17:00, it reaches to 17:00 the next day.
    const DateTime end = Clock::instance().now().addSeconds(24 * 3600);
    const std::shared_ptr<OrderService> service = OrderService::read();
    const QString from = clockIn.toIso();
    const QString to = end.toIso();
    const QList<Order::Ptr> orders = co_await service->getOrdersByDate(from, to, std::nullopt);
    for (const Order::Ptr& order : orders) {
      if (!order || order->id.isEmpty()) continue;
      // Orders are matched by the nickname they carry, not by a staff id, and an order without an
      // id was skipped above.
      if (order->serverName == nickName && order->orderStatus == u"open") ids.append(order->id);
    }
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "clock in/out: the open orders did not load:" << e.what();
    // A failed load comes back as an empty list, so the clock-out goes on without the transfer
    // question.
    ids.clear();
  }
  co_return ids;
}

QCoro::Task<bool> ClockIOPage::_clockOut(QString clockOutType, std::optional<qint64> transferTo) {
  QPointer<ClockIOPage> self(this);
  const qint64 staffId = _staff.id.value_or(0);
  const ShiftResponse::Ptr reply = co_await StaffService::clockOut(staffId, transferTo, clockOutType);
  if (!self) co_return false;
  if (!reply) {
    _refusal = clockOutRefused();
    co_return false;
  }
  // Both are taken from the reply before the printing starts, since the greeting reads them once
  // this returns.
  _clockIO = reply->attendance ? std::optional<QString>(reply->attendance->getClockIO()) : std::nullopt;
  _activeShift = reply->shift ? std::optional<QString>(reply->shift->getActiveShift()) : std::nullopt;
  if (_settings().printReportAtClockOut.value_or(false)) {
    try {
      // The clock-out is already recorded at this point, so a failed print is logged and the
      // answer stays true.
      co_await PrinterService::printAttendance(*reply);
    } catch (const std::exception& e) {
      qCWarning(lcUi) << "clock in/out: the attendance report did not print:" << e.what();
    }
  }
  co_return true;
}

}  // namespace landscape
