#pragma once

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>

#include <optional>

#include "models/staff/staff.h"
#include "models/staff/staff_permission.h"
#include "ui/runtime/page_base.h"
#include "ui/runtime/settings_access_code.h"
#include "ui/shared_widgets/dialog_card.h"

class ActionAnswer;
class GuardedAction;
class GuardedRun;
class QLineEdit;
struct Data;

namespace tablet {

// A one-message notice of the branded home page with one outlined OK button (result true).
class VqHomeNotice : public DialogCard {
  Q_OBJECT
 public:
  VqHomeNotice(const QString& key, const QString& message, QWidget* parent = nullptr);
};

// The branded start screen of the table-side tablet ("/vq-home"). Opening it prepares the
// tablet once (program mode, theme reload, store data, the serving staff member by the mode, a
// stored "selfOrder" turned into "useTableSide"). Start binds the tablet to its table: the
// table's one open order is locked and opened on the menu; a new party goes to the membership
// page, which makes the order (in staff mode after the party size). A language selector offers
// English and the branch's second language; the gear, behind a staff passcode with the
// terminal-setting right, opens the branded settings.
class VQTabletOrderHomePage : public PageBase {
  Q_OBJECT
 public:
  static inline const QString kGearTag = QStringLiteral("navigateToPassword");
  // The program's mark beside "Powered By", white for the brand's ground.
  static inline const QString kMarkPicture = QStringLiteral("assets/images/logo-topleft.png");
  static constexpr qint64 kGearDebounceMs = 500;

  explicit VQTabletOrderHomePage(QWidget* parent = nullptr);
  ~VQTabletOrderHomePage() override;

  // The one staff member whose passcode this is (none for no one or for a shared passcode).
  static std::optional<Staff> staffByPasscode(const Data& data, const QString& passcode);

  QCoro::Task<> init();
  bool isReady() const { return _ready; }
  bool isLanguageListOpen() const { return _languageOpen; }
  GuardedAction* startAction() const { return _start; }

  void onStart();
  // True when the table holds one party with at most one order.
  QCoro::Task<bool> containOrder(QString tableName);
  void onGear();

 protected:
  void build() override;

 private:
  QCoro::Task<ActionAnswer> _startWork(GuardedRun& run);
  QCoro::Task<ActionAnswer> _staffOrdering();
  QCoro::Task<ActionAnswer> _tablePicked(QString tableName);
  QCoro::Task<ActionAnswer> _orderByTable(QString tableName, std::optional<qint64> guests);
  QCoro::Task<std::optional<qint64>> _askPartySize();
  void _chooseTable();
  void _startStaffOrdering(QLineEdit* entry);
  void _navigateToSettingPage(QLineEdit* entry);
  void _passcodeRefused(QLineEdit* entry, SettingsAccessCode::Answer answer);
  void _selectedLanguage(const QString& name);

  bool _ready = false;
  bool _initStarted = false;
  bool _languageOpen = false;
  QString _pickedTable;
  GuardedAction* _start = nullptr;   // the Start button
  GuardedAction* _staff = nullptr;   // a staff-served table, after the passcode
  GuardedAction* _picked = nullptr;  // a table chosen in the chooser
};

}  // namespace tablet
