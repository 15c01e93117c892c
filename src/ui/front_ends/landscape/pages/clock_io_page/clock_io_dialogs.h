#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

#include "models/store/shift/shift.h"
#include "ui/runtime/page_base.h"
#include "ui/shared_widgets/dialog_card.h"
#include "utils/date_time.h"

class Navigator;
class QPushButton;

namespace landscape {

// The choice among a staff member's shifts at clock-in: a button per shift (its range at the
// left, its staff type at the right); a tap selects, "OK" closes with the selected shift and
// does nothing while none is; the close glyph closes with nothing.
class ShiftSelectionView : public DialogCard {
  Q_OBJECT

 public:
  explicit ShiftSelectionView(QList<clockin::Shift::Ptr> shifts, QWidget* parent = nullptr);
  static QCoro::Task<clockin::Shift::Ptr> show(Navigator* navigator, QList<clockin::Shift::Ptr> shifts);
  std::optional<int> selectedIndex() const { return _selected; }
  void select(int index);
  void confirm();

 private:
  void _restyle();
  QList<clockin::Shift::Ptr> _shifts;
  QList<QPushButton*> _buttons;
  std::optional<int> _selected;
};

// The overtime question at a late clock-out: the time worked, the shift and the overtime, and
// "not overtime" (false) or "approve" (true).
class OtRequestView : public DialogCard {
  Q_OBJECT

 public:
  struct Figures {
    qint64 workedMinutes = 0;
    qint64 shiftMinutes = 0;
    qint64 overtimeMinutes = 0;
  };
  static Figures figuresOf(const clockin::Shift& shift, const DateTime& clockIn, const DateTime& now);

  OtRequestView(QString staffName, clockin::Shift shift, DateTime clockIn, QWidget* parent = nullptr);
  static QCoro::Task<bool> show(Navigator* navigator, QString staffName, clockin::Shift shift, DateTime clockIn);
};

// The last view of the clock page: the greeting, the clock-in or clock-out time, the shift
// after a clock-out, and "OK", which closes the page.
class ClockIOView : public PageBase {
  Q_OBJECT

 public:
  // The greeting's two lines for a status ("in", "out" or "") at that hour.
  static std::pair<QString, QString> greetingOf(const QString& status, const QString& fullName, int hour);

  // The time shown (and the greeting's hour) is the moment the view was made, also when it is
  // built again in a new language or scale.
  ClockIOView(QString fullName, QString status, QString activeShift, std::optional<QString> clockIO,
              std::function<void()> onOk, QWidget* parent = nullptr);

 protected:
  void build() override;

 private:
  QString _fullName;
  QString _status;
  QString _activeShift;
  std::optional<QString> _clockIO;
  std::function<void()> _onOk;
  DateTime _madeAt;
};

}  // namespace landscape
