#pragma once

#include <QCoro/QCoroTask>
#include <QFrame>
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include "models/staff/staff.h"
#include "models/staff/staff_permission.h"
#include "ui/shared_widgets/dialog_card.h"
#include "ui/shared_widgets/round_key.h"

class Navigator;
class QLabel;
class QLineEdit;
class QKeyEvent;

namespace landscape {

// One round key of the staff passcode pad: filled with the primary colour, the dark primary
// colour while pressed. "clear" shows "C", "backspace" a backspace glyph.
class PosStaffPasscodeButton : public RoundKey {
  Q_OBJECT
 public:
  PosStaffPasscodeButton(QLineEdit* controller, QString label, int size, QWidget* parent = nullptr);
  QString label() const { return _label; }

 private:
  QLineEdit* _controller;
  QString _label;
};

// The pad: "1" "2" "3" / "4" "5" "6" / "7" "8" "9" / "clear" "0" "backspace".
class PosStaffPasscodeKeyboard : public QWidget {
  Q_OBJECT
 public:
  PosStaffPasscodeKeyboard(QLineEdit* controller, int width, QWidget* parent = nullptr);
  // The key's side: (width − 60 design units) / 3.
  static int keySize(int width);
};

// The dialog in which a staff member proves who they are by passcode, and in which the rights
// of a guarded action are tested. It closes with the `Staff` who authorised the action, or with
// nothing. Nobody signed in: a passcode with rights asked signs that staff member in first; one
// who then lacks the rights stays signed in and the dialog turns to supervisor mode, in which a
// staff member holding the rights authorises with their own passcode. Somebody signed in who
// lacks the rights (tested at opening with `checkCurrentStaff`): supervisor mode from the start.
// A staff member who must clock in and is not on shift is refused ("noShiftInProgress") when
// rights are asked. The passcode is never logged.
class PosStaffPasscode : public DialogCard {
  Q_OBJECT
 public:
  struct Options {
    QList<StaffPermission> permissions;
    bool checkCurrentStaff = false;
    std::optional<qint64> paymentTypeId;
    bool skipPopup = false;  // acts only with checkCurrentStaff
    QString key;
  };
  // What became of one open dialog.
  struct Outcome {
    std::optional<Staff> staff;
    enum class Alert { none, noShiftInProgress, noPermission } alert = Alert::none;
  };

  static constexpr qint64 kSubmitDebounceMs = 300;
  static inline const QString kSubmitTag = QStringLiteral("staffPasscode");

  // Opens the dialog on `navigator` (the program's dialog navigator when null) and gives the
  // `Staff` it closed with. Without a passcode when the signed-in staff member qualifies (with
  // `checkCurrentStaff`); with `skipPopup`, never asks. A tap outside closes it with nothing when
  // `barrierDismissible`. After it has closed, a refusal shows its alert.
  static QCoro::Task<std::optional<Staff>> open(Navigator* navigator, Options options, bool barrierDismissible = true);
  // True when the dialog closed with a `Staff` (tap outside allowed, no payment type).
  static QCoro::Task<bool> checkPermission(QWidget* context, QList<StaffPermission> permissions,
                                           bool checkCurrentStaff = true);
  // Runs `callback` (not awaited) when the dialog closed with a `Staff`.
  static QCoro::Task<> checkPermissionWithCallback(QWidget* context, QList<StaffPermission> permissions,
                                                   std::function<void()> callback);

  // The rights test for one staff member: every right in order, then the payment type.
  static bool checkPermissionsByStaff(const std::optional<Staff>& staff, const QList<StaffPermission>& permissions,
                                      const std::optional<qint64>& paymentTypeId);
  // The supervisor log line (names and ids, never a passcode).
  static QString supervisorLogLine(const Staff& supervisor, const std::optional<Staff>& current,
                                   const QList<StaffPermission>& permissions);

  PosStaffPasscode(Options options, bool supervisorMode, std::shared_ptr<Outcome> outcome, QWidget* parent = nullptr);
  ~PosStaffPasscode() override;

  QLineEdit* field() const { return _field; }
  bool isSupervisorMode() const { return _supervisor; }
  // The same as the "enter" button.
  void submit();
  // Appends, removes or clears as a key of the pad does.
  void pressKey(const QString& label);
  QSize sizeHint() const override;
  // The dialog's width: 520 design units, never narrower than 280 pixels.
  static int dialogWidth();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QCoro::Task<> _onEnter();
  void _setSupervisor();
  void _restyle();
  void _close(std::optional<Staff> staff, Outcome::Alert alert = Outcome::Alert::none);
  void _onKey(QKeyEvent* event);

  Options _options;
  bool _supervisor = false;
  std::shared_ptr<Outcome> _outcome;
  QLineEdit* _field = nullptr;
  QLabel* _context = nullptr;
  QLabel* _wrong = nullptr;
  const QEvent* _lastKeyEvent = nullptr;
  QPointer<QWidget> _lastKeyReceiver;
  bool _closed = false;
};

}  // namespace landscape
