/*
 * Shows the close-out page in two halves: a panel that chooses a report and a view that draws the
 * report's page images. The two do not call each other; the panel asks the CloseOutReport holder
 * for a report, and the view redraws from the holder's state. The panel keeps its choices in _v,
 * and its setters change _v, send a request and rebuild the widgets from it. The close-out itself
 * is a chain of guarded actions: _ask awaits the checks and the checklist, then runs _close, which
 * fetches a fresh report, records the close-out and afterwards prints the report it fetched.
 */
#include "ui/front_ends/landscape/pages/closeout_page/closeout_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "local_storage/local_storage.h"
#include "models/online_order/online_order.h"
#include "providers/close_out_report_provider/close_out_report.h"
#include "services/staff_service/staff_service.h"
#include "services/store/external_order/external_order_service.h"
#include "services/store/order/order_service.h"
#include "services/store/payment/credit_card_service.h"
#include "services/store/printer/printer_service.h"
#include "services/store/report/report_service.h"
#include "ui/front_ends/landscape/pages/closeout_page/closeout_page_employee.h"
#include "ui/front_ends/landscape/pages/closeout_page/dialogs/closeout_check_list_dialog.h"
#include "ui/front_ends/landscape/widgets/pos_main_content.h"
#include "ui/front_ends/landscape/widgets/print_outcome.h"
#include "ui/runtime/guarded_action.h"
#include "ui/runtime/layout_utils.h"
#include "ui/runtime/loading_widget.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/screen_watch.h"
#include "ui/runtime/status_alert.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/kit_style.h"
#include "ui/shared_widgets/time_period_picker.h"
#include "utils/async/clock.h"
#include "utils/async/spawn.h"
#include "utils/date_pattern.h"
#include "utils/log_categories.h"

namespace landscape {

namespace {

// Midnight at the start of the given moment's day; it stands in wherever a period has no better
// bound.
DateTime _closeoutToday(const DateTime& now) { return DateTime::fromFields(now.year(), now.month(), now.day()); }

QString _closeoutNickName(const std::optional<Staff>& staff) { return staff ? staff->nickName : QString(); }

QLabel* _closeoutHeading(QWidget* parent, const QString& key, const QString& text) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(key);
  label->setAlignment(Qt::AlignCenter);
  label->setFont(KitStyle::boldFont(ThemeScope::current(), 18));
  KitStyle::inkText(label, KitStyle::Ink::text);
  return label;
}

}  // namespace

// --- the report ------------------------------------------------------------------------

CloseoutReportView::CloseoutReportView(QWidget* parent) : QWidget(parent) {
  setObjectName("CloseoutReportView");
  setAttribute(Qt::WA_StyledBackground);
  auto* fill = new QVBoxLayout(this);
  // One pixel on each side keeps the scroll area from covering the border that _build draws on
  // this widget.
  fill->setContentsMargins(1, 1, 1, 1);
  auto* scroll = new QScrollArea(this);
  scroll->setObjectName("CloseoutReportScroll");
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  KitStyle::filledScroll(scroll);
  auto* inner = new QWidget;
  _column = new QVBoxLayout(inner);
  _column->setContentsMargins(0, 0, 0, 0);
  _column->setSpacing(0);
  scroll->setWidget(inner);
  fill->addWidget(scroll);
  ScreenWatch::follow(this, {.holders = {CloseOutReport::providerName}}, [this] { _build(); });
  _build();
}

// Runs once at construction and again when the holder changes. The pages are made anew each time,
// so their labels hold no state of their own.
void CloseoutReportView::_build() {
  const AppTheme theme = ThemeScope::current();
  KitStyle::frame(this, {.fill = KitStyle::Ink::cardFill, .border = KitStyle::Ink::divider});
  LayoutUtils::emptyLater(_column);
  const QList<QImage> pages = CloseOutReport::read()->state();
  _count = int(pages.size());
  // The lower limit matters before the layout has given the view a real size: scaling an image to
  // a width of 0 or less yields a null image. At a width of 600 the pages are drawn 580 wide.
  const int width = std::max(100, this->width() - 20);
  for (int i = 0; i < pages.size(); ++i) {
    auto* image = new QLabel;
    image->setObjectName(QString("CloseoutReportImage-%1").arg(i));
    image->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    image->setPixmap(QPixmap::fromImage(pages[i].scaledToWidth(width, Qt::SmoothTransformation)));
    _column->addWidget(image);
  }
  // Takes up the spare height, so a short report sits at the top and its pages are not spread out.
  _column->addStretch();
}

// --- the rules -------------------------------------------------------------------------

QString CloseoutActionView::closeOutCompleteText() { return i18n("pos.closeout.complete"); }

// Decides whether somebody gets the end-of-day report or just the shift report. The first
// permission entry alone is judged; no staff, no entries or no staff type means no. An option that
// is not set reads as an empty text, which differs from "own", and so means yes.
bool CloseoutActionView::canCloseout(const std::optional<Staff>& staff) {
  if (!staff || staff->permissionsList.isEmpty()) return false;
  const std::optional<StaffType>& type = staff->permissionsList.first().staffType;
  if (!type) return false;
  return type->closeOutAccessOption.value_or(QString()) != QLatin1String("own");
}

// Missing bounds are filled in one by one. A shift that started at 09:00 and has no end gives
// 09:00 to 14:20 when asked at 14:20; without a start it would open at midnight. With no shift at
// all both ends are the same midnight.
std::pair<DateTime, DateTime> CloseoutActionView::shiftPeriod(const clockin::Shift* shift, const DateTime& now) {
  if (!shift) return {_closeoutToday(now), _closeoutToday(now)};
  const DateTime start = shift->start ? shift->start->toLocal() : _closeoutToday(now);
  const DateTime end = shift->end ? shift->end->toLocal() : now;
  return {start, end};
}

// --- the panel -------------------------------------------------------------------------

CloseoutActionView::CloseoutActionView(std::optional<Staff> staff, QWidget* parent)
    : QWidget(parent), _staff(std::move(staff)), _canCloseout(canCloseout(_staff)) {
  setObjectName("CloseoutActionView");
  auto* fill = new QVBoxLayout(this);
  fill->setContentsMargins(0, 0, 0, 0);
  auto* holder = new QWidget(this);
  _content = new QVBoxLayout(holder);
  _content->setContentsMargins(0, 0, 0, 0);
  fill->addWidget(holder);
  // The guards nest: the run of _ask lasts through the checks, the checklist and the close-out,
  // and awaits _checks and _close inside it. Only _close has a step for acceptance, so the closing
  // print and the success message depend on a recorded close-out, not on _ask, which ends as
  // dropped in each case.
  _ask = new GuardedAction(this, {.name = QStringLiteral("CloseoutAsk"),
                                  .work = [this](GuardedRun&) { return _askAndCloseOut(); },
                                  .mask = false});
  _checks = new GuardedAction(this, {.name = QStringLiteral("CloseoutChecks"),
                                     .work = [this](GuardedRun&) { return _runChecks(); }});
  _close = new GuardedAction(this, {.name = QStringLiteral("CloseoutRun"),
                                    .work = [this](GuardedRun&) { return _closeOut(); },
                                    .onAccepted = [this] { return _afterCloseOut(); }});
  // Print prints the last close-out once per tap, never while the close-out runs.
  _printAction = new GuardedAction(this, {.name = QStringLiteral("CloseoutPrint"),
                                          .work = [this](GuardedRun&) { return _printLast(); },
                                          .mask = false});
  ScreenWatch::follow(this, {}, [this] { _build(); });
  spawn(init(), this);
}

// Starts the fetch and returns at once; the setters do not wait for the figures, and the report
// view redraws when the holder has them. _fetch makes the same call for a caller that must know
// how it ended.
void CloseoutActionView::_request(DateTime start, DateTime end, std::optional<QString> staff,
                                  std::optional<QString> terminal) {
  Request request{start, end, std::move(staff), std::move(terminal)};
  _lastRequest = request;
  // The lambda captures nothing and gets its values as parameters. Captures would live in the
  // lambda object, which is gone at the end of this statement, while parameters are kept in the
  // coroutine's frame until it finishes.
  spawn(
      [](Request r, QString by) -> QCoro::Task<> {
        try {
          const std::shared_ptr<CloseOutReport> holder = CloseOutReport::read();
          co_await holder->getCloseout(r.start, r.end, by, r.staff, r.terminal);
        } catch (const std::exception& e) {
          // The images on screen stay; the store-server client has shown its failure.
          qCWarning(lcUi) << "close-out: the report did not load:" << e.what();
        }
      }(std::move(request), _closeoutNickName(_staff)),
      this);
}

// Answers true when the call ended without an exception. _closeOut needs that answer, as it must
// not record anything on figures that did not arrive.
QCoro::Task<bool> CloseoutActionView::_fetch(Request request) {
  try {
    const std::shared_ptr<CloseOutReport> holder = CloseOutReport::read();
    const QString by = _closeoutNickName(_staff);
    co_await holder->getCloseout(request.start, request.end, by, request.staff, request.terminal);
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "close-out: the report did not load:" << e.what();
    co_return false;
  }
  co_return true;
}

QCoro::Task<> CloseoutActionView::init() {
  QPointer<CloseoutActionView> self(this);
  // With _ready false, _build empties the panel and stops, so there are no controls to tap while
  // the shift is being asked for and _v is about to be replaced.
  _ready = false;
  _build();
  clockin::Shift::Ptr shift;
  if (_staff && _staff->id) {
    const ShiftResponse::Ptr answer = co_await StaffService::getShift(*_staff->id);
    if (!self) co_return;
    if (answer) shift = answer->shift;
  }
  _v = Values{};
  _v.shift = shift;
  // This decides the branch below: the end-of-day report covers the store since the last
  // close-out, while somebody without that right gets the report of their own shift.
  _v.reportType = _canCloseout ? QStringLiteral("eod") : QStringLiteral("shift");
  _v.allTerminals = true;
  _v.staffNickName = _staff ? std::optional<QString>(_staff->nickName) : std::nullopt;
  _v.shiftReportType = shift ? QStringLiteral("currentShift") : QStringLiteral("custom");
  const DateTime now = Clock::instance().now();
  // With a shift the period runs from its start to now; without one both ends are today's
  // midnight, and the custom pickers start from there.
  _v.start = shift && shift->start ? shift->start->toLocal() : _closeoutToday(now);
  _v.end = shift ? now : _closeoutToday(now);
  if (_v.reportType == u"eod") {
    std::optional<DateTime> last;
    try {
      last = co_await ReportService::getLastCloseoutTime();
    } catch (const std::exception& e) {
      qCWarning(lcUi) << "close-out: the last close-out time did not load:" << e.what();
    }
    if (!self) co_return;
    // Without the last close-out time the period is not known: that is said, and no figures of
    // a guessed period are shown. The close-out itself reads the time again.
    if (last) _request(*last, Clock::instance().now(), std::nullopt, std::nullopt);
    else spawn(FailedAlert::show(self, i18n("closeoutPage.lastTimeNotLoaded")), nullptr);
    _v.closeoutEnabled = true;
  } else {
    _request(_v.start, _v.end, _v.staffNickName, std::nullopt);
  }
  // Set after _v is complete, since the next _build reads nearly all of it.
  _ready = true;
  _build();
}

QCoro::Task<> CloseoutActionView::setReportType(QString type) {
  _v.reportType = type;
  // Built before the await, so the panel switches at a tap and does not wait for the store server.
  _build();
  if (type == u"eod") {
    // Each report type starts from its own default: all terminals here, the signed-in staff member
    // below. A terminal or a colleague chosen before the switch is not kept.
    co_await setIsAllTerminals(true);
  } else {
    const std::optional<QString> me = _staff ? std::optional<QString>(_staff->nickName) : std::nullopt;
    co_await setStaff(me);
  }
}

// The choice is shown first and the last close-out time read afterwards. If that time does not
// load, no request is sent: the new choice stays on the panel, an alert says why, and the earlier
// images remain.
QCoro::Task<> CloseoutActionView::setIsAllTerminals(bool all) {
  QPointer<CloseoutActionView> self(this);
  _v.allTerminals = all;
  _v.closeoutEnabled = true;
  _build();
  DateTime last;
  try {
    last = co_await ReportService::getLastCloseoutTime();
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "close-out: the last close-out time did not load:" << e.what();
    if (self) spawn(FailedAlert::show(self, i18n("closeoutPage.lastTimeNotLoaded")), nullptr);
    co_return;
  }
  if (!self) co_return;
  // No terminal name means all terminals. The staff name is left out in both cases, as an
  // end-of-day report is not narrowed to a person.
  _request(last, Clock::instance().now(), std::nullopt,
           all ? std::nullopt : std::optional<QString>(LocalStorage::terminalName()));
}

QCoro::Task<> CloseoutActionView::setStaff(std::optional<QString> nickName) {
  QPointer<CloseoutActionView> self(this);
  _v.staffNickName = nickName;
  const std::optional<Staff> found = nickName ? LocalStorage::getStaffByNickName(*nickName) : std::nullopt;
  // A cleared or unknown name is shown on the panel, but no request is sent for it.
  if (!found) {
    _build();
    co_return;
  }
  clockin::Shift::Ptr shift;
  if (found->id) {
    const ShiftResponse::Ptr answer = co_await StaffService::getShift(*found->id);
    if (!self) co_return;
    if (answer) shift = answer->shift;
  }
  // Has to be in place before the next call, which works out the period from _v.shift and then
  // sends the request and rebuilds; that is why neither is done here.
  _v.shift = shift;
  const QString type = shift ? QStringLiteral("currentShift") : QStringLiteral("custom");
  co_await setSelectedShiftReportType(type);
}

QCoro::Task<> CloseoutActionView::setSelectedShiftReportType(QString type) {
  // Compared before it is overwritten. Only a real change to "custom" sets both ends back to
  // midnight; with 08:00 to 12:00 already picked, a second tap on "custom" or a switch to a
  // colleague without a shift keeps those times.
  const bool changed = _v.shiftReportType != type;
  _v.shiftReportType = type;
  const DateTime now = Clock::instance().now();
  if (type == u"currentShift") {
    // Worked out afresh even when the type did not change: setStaff may have put another shift in
    // _v, and the end of an open shift moves with the clock.
    const auto [start, end] = shiftPeriod(_v.shift.get(), now);
    _v.start = start;
    _v.end = end;
  } else if (changed) {
    _v.start = _closeoutToday(now);
    _v.end = _closeoutToday(now);
  }
  // Reads the period back from _v, so it must follow the assignments above.
  _requestShiftReport();
  _build();
  // Nothing is awaited here; the co_return is what makes this function a coroutine, as its return
  // type asks.
  co_return;
}

QCoro::Task<> CloseoutActionView::setStartTime(DateTime time) {
  _v.start = time;
  _requestShiftReport();
  _build();
  co_return;
}

QCoro::Task<> CloseoutActionView::setEndTime(DateTime time) {
  _v.end = time;
  _requestShiftReport();
  _build();
  co_return;
}

// A shift report is narrowed by staff name and covers all terminals, so the terminal is left out.
void CloseoutActionView::_requestShiftReport() { _request(_v.start, _v.end, _v.staffNickName, std::nullopt); }

QCoro::Task<bool> CloseoutActionView::areAllOnlineOrdersComplete() {
  const OnlineOrders orders = co_await ExternalOrderService::getOnlineOrders();
  // New, in-progress and ready orders all hold the close-out up: 0 + 1 + 0 answers false. A failed
  // call throws, and _runChecks catches it.
  co_return orders.newOrders.size() + orders.inprogressOrders.size() + orders.readyOrders.size() == 0;
}

QCoro::Task<bool> CloseoutActionView::areAllOrdersClosed() {
  const std::shared_ptr<OrderService> service = OrderService::read();
  const DateTime now = Clock::instance().now();
  const QList<SimpleOrder> orders = co_await service->getOrdersSinceLastCloseout(now);
  for (const SimpleOrder& order : orders)
    if (order.orderStatus == u"open") co_return false;
  co_return true;
}

QCoro::Task<bool> CloseoutActionView::areCCTransactionsBatched() {
  const QList<CcTransactionResponse> open = co_await CreditCardService::getUnbatched();
  co_return open.isEmpty();
}

// Goes through the same guarded action as the button, so a call from code and a tap cannot start
// two close-outs side by side.
QCoro::Task<> CloseoutActionView::doCloseout() { co_await _ask->run(); }

QCoro::Task<ActionAnswer> CloseoutActionView::_askAndCloseOut() {
  QPointer<CloseoutActionView> self(this);
  // Accepted means that the checks answered, not that they passed. The panel is tested on the
  // right of the ||, which is evaluated after the await has resumed.
  if (co_await _checks->run() != ActionEnd::accepted || !self) co_return ActionAnswer::dropped();
  // The checklist is shown whatever the checks found, and its answer decides. The three results
  // are of the same kind and go in the order orders, online, batched; the compiler would not
  // notice two of them swapped.
  const CheckListResult answer = co_await CloseoutCheckListDialog::ask(Navigator::rootOf(this), _checked.orders,
                                                                      _checked.online, _checked.batched);
  if (!self) co_return ActionAnswer::dropped();
  if (!answer.proceed) {
    // Somebody who does not proceed may have picked a place to go and settle what is open; that
    // route is pushed and the close-out ends here.
    if (answer.route && !answer.route->isEmpty())
      if (Navigator* nav = Navigator::rootOf(this)) nav->pushRoute(RouteSettings::named(*answer.route));
    co_return ActionAnswer::dropped();
  }
  // The close-out tells its own outcome; this run only kept the taps out until it ended.
  co_await _close->run();
  co_return ActionAnswer::dropped();
}

QCoro::Task<ActionAnswer> CloseoutActionView::_runChecks() {
  try {
    // The checks run one after the other, and the first that throws ends the run. Results already
    // stored then go unused, because _askAndCloseOut stops at a run that was not accepted.
    _checked.online = co_await areAllOnlineOrdersComplete();
    _checked.orders = co_await areAllOrdersClosed();
    _checked.batched = co_await areCCTransactionsBatched();
  } catch (const std::exception& e) {
    // Nothing is closed out; the store-server client has shown the failure.
    qCWarning(lcUi) << "close-out: a check did not answer:" << e.what();
    co_return ActionAnswer::dropped();
  }
  co_return ActionAnswer::accepted();
}

QCoro::Task<ActionAnswer> CloseoutActionView::_closeOut() {
  QPointer<CloseoutActionView> self(this);
  // The printed report runs up to the close-out itself: it is fetched again first, so that the
  // orders taken since the report on screen was fetched are in it. Without it nothing is
  // closed out.
  bool fetched = false;
  try {
    const DateTime last = co_await ReportService::getLastCloseoutTime();
    if (!self) co_return ActionAnswer::dropped();
    // Covers the whole store, with no staff or terminal filter, whatever report the panel shows at
    // the moment.
    const Request upToNow{last, Clock::instance().now(), std::nullopt, std::nullopt};
    fetched = co_await _fetch(upToNow);
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "close-out: the last close-out time did not load:" << e.what();
  }
  if (!self || !fetched) co_return ActionAnswer::dropped();
  // Copied before the close-out is recorded, so that what gets printed is the report just fetched,
  // whatever the holder does with its answer afterwards.
  const std::optional<Json> report = CloseOutReport::lastCloseoutAnswer();
  bool done = false;
  try {
    const std::shared_ptr<CloseOutReport> holder = CloseOutReport::read();
    done = co_await holder->doCloseOut();
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "close-out: the store server did not record it:" << e.what();
    co_return ActionAnswer::dropped();
  }
  // A plain "no" from the store server is told with a text of its own, unlike the exception above,
  // which is logged and dropped.
  if (!done) co_return ActionAnswer::refused(i18n("pos.closeout.notRecorded"));
  // Hands the report to _afterCloseOut, which runs on acceptance and takes no arguments.
  _closedReport = report;
  co_return ActionAnswer::accepted();
}

QCoro::Task<> CloseoutActionView::_afterCloseOut() {
  QPointer<CloseoutActionView> self(this);
  const std::optional<Json> report = std::move(_closedReport);
  // Moving out of an optional leaves it engaged with a moved-from value, so it has to be reset for
  // the member to be empty again.
  _closedReport.reset();
  _v.closeoutEnabled = false;
  // Rebuilt before the print is awaited, so the close-out button is already off while the printer
  // works or its question is open.
  _build();
  if (report) {
    // A report that did not print is said so with the printer, and can be printed again here:
    // the close-out itself cannot be repeated for the period. The close-out's wait ring goes
    // first, so that the question is read whole.
    LoadingWidget::dismiss();
    co_await _printReport(*report);
  }
  if (!self) co_return;
  const QString when = DatePattern::format(Clock::instance().now(), QStringLiteral("yyyy-MM-dd hh:mm a"));
  // Shown whether or not the report came out of the printer: the close-out is recorded either way,
  // and _printReport has told its own outcome.
  spawn(SuccessfulAlert::show(this, closeOutCompleteText() + u'\n' + when), this);
}

QCoro::Task<> CloseoutActionView::print() { co_await _printAction->run(); }

QCoro::Task<ActionAnswer> CloseoutActionView::_printLast() {
  // The run of _ask spans the checks, the checklist and the close-out, so this one test keeps
  // printing out of all three.
  if (_ask->isRunning()) co_return ActionAnswer::dropped();
  const std::optional<Json> report = CloseOutReport::lastCloseoutAnswer();
  // Nothing has been loaded yet, as after a failed first request; the text keeps the tap from
  // seeming to do nothing.
  if (!report) co_return ActionAnswer::refused(i18n("closeout.nothingToPrint"));
  // A printer that failed is told (and offered again) by the print's own outcome.
  co_await _printReport(*report);
  co_return ActionAnswer::accepted();
}

QCoro::Task<bool> CloseoutActionView::_printReport(Json report) {
  PrintReport first;
  try {
    first = co_await PrinterService::printCloseOut(report);
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "close-out: the report did not print:" << e.what();
    // An exception is turned into a printer failure, so that it takes the same way through
    // print_outcome::check as the failures the printer service reports itself.
    first.failures.append(PrinterFailure{.message = QString::fromUtf8(e.what())});
  }
  // Keeps its own copy of the report: printing again sends the same figures, even if another
  // report was loaded while the question was open.
  const std::function<QCoro::Task<PrintReport>()> again = [report]() { return PrinterService::printCloseOut(report); };
  const QString document = i18n("pos.print.document.closeOut");
  co_return co_await print_outcome::check(this, first, document, again);
}

// A row of buttons of which one is drawn as chosen. The row does not move the highlight itself: a
// tap reports its index, the caller changes _v, and the next _build makes a new row. With two
// labels and chosen = 1, the second is filled and the first is not.
QWidget* CloseoutActionView::_segments(const QString& key, const QStringList& labels, int chosen,
                                       std::function<void(int)> onChosen) {
  auto* box = new QWidget;
  box->setObjectName(key);
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  const AppTheme theme = ThemeScope::current();
  for (int i = 0; i < labels.size(); ++i) {
    auto* segment = new QPushButton(labels[i], box);
    segment->setObjectName(QString("%1-%2").arg(key).arg(i));
    segment->setFixedHeight(48);
    segment->setCheckable(true);
    segment->setChecked(i == chosen);
    segment->setFont(KitStyle::font(theme, 16));
    const bool on = i == chosen;
    KitStyle::frame(segment, {.fill = on ? KitStyle::Ink::primaryDark : KitStyle::Ink::cardFill,
                              .border = KitStyle::Ink::primaryDark,
                              .text = on ? KitStyle::Ink::onPrimary : KitStyle::Ink::text});
    // Fires for the segment already chosen as well, so the callbacks must cope with a repeated
    // value. The row is the context object, so the connection ends with it.
    QObject::connect(segment, &QPushButton::clicked, box, [onChosen, i] { onChosen(i); });
    row->addWidget(segment, 1);
  }
  return box;
}

// Makes the whole panel anew from _v. Choices have to be stored in _v before this is called, as
// nothing is read back from the old widgets.
void CloseoutActionView::_build() {
  LayoutUtils::emptyLater(_content);
  if (!_ready) return;
  const AppTheme theme = ThemeScope::current();
  auto* scroll = new QScrollArea;
  KitStyle::clearScroll(scroll);
  scroll->setWidgetResizable(true);
  auto* inner = new QWidget;
  auto* column = new QVBoxLayout(inner);
  column->setContentsMargins(16, 16, 16, 16);
  column->setSpacing(12);
  // Staff without the close-out right do not get this switch. They stay on the "shift" that init
  // gave them, and with it they see neither the terminal choice nor the close-out button.
  if (_canCloseout) {
    column->addWidget(_closeoutHeading(inner, "CloseoutReportTypeHeading", i18n("closeoutPage.reportType")));
    column->addWidget(_segments("CloseoutReportType", {i18n("closeoutPage.shift"), i18n("closeoutPage.eod")},
                                _v.reportType == u"shift" ? 0 : 1, [this](int i) {
                                  spawn(setReportType(i == 0 ? QStringLiteral("shift") : QStringLiteral("eod")), this);
                                }));
  }
  if (_v.reportType == u"shift") {
    column->addWidget(new CloseoutPageEmployee(_v.staffNickName, _canCloseout,
                                               [this](std::optional<QString> nick) { spawn(setStaff(nick), this); },
                                               inner));
    column->addWidget(_closeoutHeading(inner, "CloseoutTimePeriodHeading", i18n("closeoutPage.timePeriod")));
    // Without a shift there is nothing to switch between: init and setStaff have then set
    // "custom", and the pickers below are shown directly.
    if (_v.shift) {
      column->addWidget(_segments("CloseoutShiftReportType",
                                  {i18n("closeoutPage.currentShift"), i18n("closeoutPage.custom")},
                                  _v.shiftReportType == u"currentShift" ? 0 : 1, [this](int i) {
                                    spawn(setSelectedShiftReportType(i == 0 ? QStringLiteral("currentShift")
                                                                            : QStringLiteral("custom")),
                                          this);
                                  }));
    }
    if (_v.shiftReportType == u"custom") {
      auto* period = new QWidget(inner);
      period->setObjectName("CloseoutCustomPeriod");
      auto* row = new QHBoxLayout(period);
      row->setContentsMargins(0, 0, 0, 0);
      // A menu closed without turning the spinner reports the time it started from.
      const DateTime startFrom = _v.start;
      const DateTime endFrom = _v.end;
      auto* start = new TimePeriodPicker(
          _v.start, [this, startFrom](std::optional<DateTime> t) { spawn(setStartTime(t.value_or(startFrom)), this); },
          period);
      start->setObjectName("CloseoutStartTime");
      auto* end = new TimePeriodPicker(
          _v.end, [this, endFrom](std::optional<DateTime> t) { spawn(setEndTime(t.value_or(endFrom)), this); }, period);
      end->setObjectName("CloseoutEndTime");
      auto* dash = new QLabel("-", period);
      dash->setFont(KitStyle::boldFont(theme, 18));
      row->addWidget(start, 1);
      row->addWidget(dash);
      row->addWidget(end, 1);
      column->addWidget(period);
    }
  } else {
    column->addWidget(_closeoutHeading(inner, "CloseoutSelectTerminalHeading", i18n("closeoutPage.selectTerminal")));
    // The first segment stands for all terminals, so the index is compared with 0 to get the flag.
    column->addWidget(_segments("CloseoutTerminal",
                                {i18n("closeoutPage.allTerminals"), i18n("closeoutPage.thisTerminal")},
                                _v.allTerminals ? 0 : 1, [this](int i) { spawn(setIsAllTerminals(i == 0), this); }));
  }
  column->addStretch();
  scroll->setWidget(inner);
  _content->addWidget(scroll, 1);

  auto* bottom = new QWidget;
  bottom->setObjectName("CloseoutButtons");
  bottom->setFixedHeight(std::max(hi(260), 130));
  auto* buttons = new QVBoxLayout(bottom);
  buttons->setContentsMargins(16, 8, 16, 16);
  buttons->setSpacing(12);
  // Offered for all terminals alone, because _closeOut records the whole store and not a single
  // terminal.
  if (_v.reportType != u"shift" && _v.allTerminals) {
    auto* closeout = new Button({.key = "CloseoutButton",
                                 .height = 56,
                                 .onPressed = [] {},  // the click is the guarded action's
                                 .radius = 4,
                                 .text = i18n("closeout"),
                                 .fontSize = 20,
                                 .backgroundInk = KitStyle::Ink::primary,
                                 .borderInk = KitStyle::Ink::primary},
                                bottom);
    // Goes off once a close-out is recorded; setIsAllTerminals turns it on again.
    closeout->setEnabled(_v.closeoutEnabled);
    // Attached again at each build: the buttons are replaced while the guarded actions stay, so a
    // run in progress, such as the close-out that triggers a rebuild itself, carries on over it.
    _ask->attach(closeout);
    buttons->addWidget(closeout);
  }
  auto* print = new Button({.key = "CloseoutPrintButton",
                                 .height = 56,
                                 .onPressed = [] {},  // the click is the guarded action's
                                 .radius = 4,
                                 .text = i18n("print"),
                                 .fontSize = 20,
                                 .backgroundInk = KitStyle::Ink::cardFill,
                                 .borderInk = KitStyle::Ink::primaryDark,
                                 .textInk = KitStyle::Ink::primaryDark},
                                bottom);
  _printAction->attach(print);
  buttons->addWidget(print);
  buttons->addStretch();
  _content->addWidget(bottom);
}

// --- the page --------------------------------------------------------------------------

CloseoutPage::CloseoutPage(QWidget* parent) : PageBase(parent) {
  setObjectName("CloseoutPage");
  // The callback is empty because redrawing on a new report is done by CloseoutReportView.
  _reportWatch = Providers::watch(CloseOutReport::providerName, this, [] {});
  auto* body = new QWidget;
  body->setObjectName("CloseoutPageBody");
  auto* halves = new QHBoxLayout(body);
  halves->setContentsMargins(16, 8, 16, 16);
  halves->setSpacing(16);
  // The staff member is read once, when the page is made. The panel starts its init from its
  // constructor, so the first report is on its way without a further call.
  _action = new CloseoutActionView(StaffService::read()->state(), body);
  halves->addWidget(_action, 1);
  _report = new CloseoutReportView(body);
  halves->addWidget(_report, 1);
  _frame = new PosMainContent({.body = body}, this);
  auto* fill = new QVBoxLayout(this);
  fill->setContentsMargins(0, 0, 0, 0);
  fill->addWidget(_frame);
  shows({}, {.language = false, .scale = false, .theme = false});
}

// Left empty because the constructor lays the page out once. The halves rebuild themselves through
// ScreenWatch; making them anew here would lose the choices held in the panel's _v.
void CloseoutPage::build() {}

}  // namespace landscape
