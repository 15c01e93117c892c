#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

#include "models/setting/attendance_setting.h"
#include "models/staff/staff.h"
#include "models/store/shift/shift.h"
#include "models/store/shift/shift_response.h"
#include "utils/date_time.h"

class QVBoxLayout;

namespace landscape {

// Where a clock-out goes, from the shift, the minutes worked, the time and the store's
// threshold (minutes after the shift's end).
class ClockOutRules {
 public:
  enum class Route { plain, early, overtime };
  static inline const QString kClockOut = QStringLiteral("clock out");
  static inline const QString kRequestOvertime = QStringLiteral("request overtime");

  // The shift's length in minutes: its duration, else its end less its start.
  static qint64 shiftMinutes(const clockin::Shift& shift);
  // No shift: a plain clock-out. Fewer minutes worked than the shift's length: early. After
  // the shift's end plus the threshold with the shift worked: overtime. A full shift worked up
  // to that limit: a plain clock-out.
  static Route route(const clockin::Shift* shift, qint64 workedMinutes, const DateTime& now, qint64 thresholdMinutes);
};

// Clocks one staff member in or out, as a dialog of the landscape main page: a clock-in on the
// shift chosen (or the only one, or none when the store allows it), or a clock-out after the
// early, overtime and open-order questions; then the greeting. It closes itself when nothing
// was recorded.
class ClockIOPage : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kWidth = 520;
  explicit ClockIOPage(Staff staff, QWidget* parent = nullptr);
  QSize sizeHint() const override;

 protected:
  // The run starts once the page is shown: its alerts and questions need the navigator.
  void showEvent(QShowEvent* event) override;

 public:

  const std::optional<QString>& status() const { return _status; }
  bool isDone() const { return _done; }
  // The refusals, in the language on screen.
  static QString clockInRefused();
  static QString clockOutRefused();
  QCoro::Task<bool> handleShift();

 private:
  QCoro::Task<bool> _clockOutWithOpenOrderCheck(QString clockOutType, DateTime clockIn);
  QCoro::Task<QList<QString>> _getOpenOrderIdsForStaff(QString nickName, DateTime clockIn);
  QCoro::Task<bool> _clockOut(QString clockOutType, std::optional<qint64> transferTo);
  QCoro::Task<> _run();
  void _close();
  void _showDone();
  void _restyle();
  AttendanceSetting _settings() const;

  Staff _staff;
  std::optional<QString> _status;
  std::optional<QString> _activeShift;
  std::optional<QString> _clockIO;
  // Why the store server did not record the shift change; empty when nothing was refused.
  QString _refusal;
  bool _done = false;
  bool _started = false;
  QVBoxLayout* _column = nullptr;
};

}  // namespace landscape
