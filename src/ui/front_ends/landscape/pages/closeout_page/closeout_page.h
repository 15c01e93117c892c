#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

#include "models/staff/staff.h"
#include "models/store/shift/shift.h"
#include "utils/async/providers.h"
#include "utils/date_time.h"
#include "ui/runtime/page_base.h"

class QVBoxLayout;
class GuardedAction;
class ActionAnswer;

namespace landscape {

class PosMainContent;

// The close-out report as page images, one under the other in a scrolling white panel.
class CloseoutReportView : public QWidget {
  Q_OBJECT

 public:
  explicit CloseoutReportView(QWidget* parent = nullptr);
  int imageCount() const { return _count; }

 private:
  void _build();
  QVBoxLayout* _column = nullptr;
  int _count = 0;
};

// The left half of the close-out page: the report type (end of day or shift), the terminal or
// the employee, the period, and the Close Out and Print buttons. Each choice asks the store
// server for the report of the period chosen; the report view shows what comes back.
class CloseoutActionView : public QWidget {
  Q_OBJECT

 public:
  struct Values {
    QString reportType = QStringLiteral("eod");            // "eod" or "shift"
    QString shiftReportType = QStringLiteral("custom");    // "currentShift" or "custom"
    bool allTerminals = true;
    clockin::Shift::Ptr shift;                             // the chosen employee's current shift
    std::optional<QString> staffNickName;                  // the chosen employee
    DateTime start;
    DateTime end;
    bool closeoutEnabled = false;
  };
  // One report request as it went out.
  struct Request {
    DateTime start;
    DateTime end;
    std::optional<QString> staff;
    std::optional<QString> terminal;
  };
  // The close-out's success, in the language on screen.
  static QString closeOutCompleteText();

  // Whether the staff member may close out the day and see other employees' reports: the
  // access option of the first staff type is not "own" (staff without a staff type may not).
  static bool canCloseout(const std::optional<Staff>& staff);
  // The period of a shift report type: the shift's start to its end (now while it runs), or
  // for "custom" the start of today twice (the whole day).
  static std::pair<DateTime, DateTime> shiftPeriod(const clockin::Shift* shift, const DateTime& now);

  explicit CloseoutActionView(std::optional<Staff> staff, QWidget* parent = nullptr);

  const Values& values() const { return _v; }
  bool isReady() const { return _ready; }
  const std::optional<Request>& lastRequest() const { return _lastRequest; }

  QCoro::Task<> init();
  QCoro::Task<> setReportType(QString type);
  QCoro::Task<> setIsAllTerminals(bool all);
  QCoro::Task<> setStaff(std::optional<QString> nickName);
  QCoro::Task<> setSelectedShiftReportType(QString type);
  QCoro::Task<> setStartTime(DateTime time);
  QCoro::Task<> setEndTime(DateTime time);
  // The close-out, one at a time: the checks under the loading mask, the check list, then the
  // close-out itself under the mask. A tap while one is under way does nothing.
  QCoro::Task<> doCloseout();
  QCoro::Task<> print();

  // The three checks before a close-out; each throws when its request fails.
  static QCoro::Task<bool> areAllOnlineOrdersComplete();
  static QCoro::Task<bool> areAllOrdersClosed();
  static QCoro::Task<bool> areCCTransactionsBatched();

 private:
  // Prints the report; a printer that did not take it is named and the print offered again.
  QCoro::Task<bool> _printReport(Json report);
  QCoro::Task<ActionAnswer> _askAndCloseOut();
  QCoro::Task<ActionAnswer> _runChecks();
  QCoro::Task<ActionAnswer> _closeOut();
  QCoro::Task<ActionAnswer> _printLast();
  QCoro::Task<> _afterCloseOut();
  // Asks for the report and does not wait for it (a failure keeps the images on screen).
  void _request(DateTime start, DateTime end, std::optional<QString> staff, std::optional<QString> terminal);
  QCoro::Task<bool> _fetch(Request request);
  void _requestShiftReport();
  void _build();
  QWidget* _segments(const QString& key, const QStringList& labels, int chosen, std::function<void(int)> onChosen);

  std::optional<Staff> _staff;
  bool _canCloseout = false;
  GuardedAction* _ask = nullptr;     // the tap: checks, check list, close-out
  GuardedAction* _checks = nullptr;  // the three checks under the mask
  GuardedAction* _close = nullptr;   // the close-out under the mask
  GuardedAction* _printAction = nullptr;  // Print: the last close-out's report
  struct Checks {
    bool online = false;
    bool orders = false;
    bool batched = false;
  } _checked;
  std::optional<Json> _closedReport;
  Values _v;
  bool _ready = false;
  std::optional<Request> _lastRequest;
  QVBoxLayout* _content = nullptr;
};

// "/closeout": the close-out reports and the end-of-day close-out, in the landscape frame.
class CloseoutPage : public PageBase {
  Q_OBJECT

 public:
  explicit CloseoutPage(QWidget* parent = nullptr);
  PosMainContent* frame() const { return _frame; }
  CloseoutActionView* action() const { return _action; }
  CloseoutReportView* report() const { return _report; }

 protected:
  // Nothing of its own: the action panel and the reports follow on their own.
  void build() override;

 private:
  PosMainContent* _frame = nullptr;
  CloseoutActionView* _action = nullptr;
  CloseoutReportView* _report = nullptr;
  ProviderWatch _reportWatch;
};

}  // namespace landscape
