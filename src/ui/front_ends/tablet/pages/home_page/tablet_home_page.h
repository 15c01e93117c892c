#pragma once

#include <QCoro/QCoroTask>
#include <QImage>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QStringList>

#include <optional>

#include "models/staff/staff.h"
#include "ui/runtime/page_base.h"
#include "ui/shared_widgets/dialog_card.h"

class ActionAnswer;
class GuardedAction;
class GuardedRun;
class QLabel;
class QLineEdit;
struct Data;

namespace tablet {

// The language choice of the home page: "English" and the store's second language. A choice
// switches the translations and the language number; nothing is stored.
class HomePageLanguageDropdown : public QPushButton {
  Q_OBJECT
 public:
  explicit HomePageLanguageDropdown(QWidget* parent = nullptr);
  // "English" and the label of the store's second language.
  static QStringList getLanguages();
  // The label of a translation locale ("" for one outside the table).
  static QString labelOf(const QString& locale);
  // Applies a label of the table: locale, then language number; a label outside it does nothing.
  void selectLanguage(const QString& label);
  // The label the box shows: the chosen one when it is offered, else "English".
  QString shownLabel() const;

 private:
  void _open();
  void _show();
  QString _label = QStringLiteral("English");
  QLabel* _text = nullptr;
};

// "This table is occupied" with one OK button (result true).
class HomePageTableOccupiedDialog : public DialogCard {
  Q_OBJECT
 public:
  explicit HomePageTableOccupiedDialog(QWidget* parent = nullptr);
};

// The start screen of the table-side tablet. Opening it prepares the tablet once (the program
// mode, a theme reload, the store data, the ordering staff member by the tablet's mode, the
// home-page logo); its start button begins an order the way the mode asks (to go, at the bound
// table, at a table a server picks, or the menu alone); a table's open order is resumed, an
// occupied table refused, and a free one gets a new dine-in order for the guests counted. The
// gear opens the settings behind the settings code, or a staff passcode with the right to them.
class TabletOrderHomePage : public PageBase {
  Q_OBJECT
 public:
  explicit TabletOrderHomePage(QWidget* parent = nullptr);

  // The first staff member who may take orders (none without one).
  static std::optional<Staff> firstOrderTaker(const Data& data);
  // The home-page logo's address in the image store; empty when it cannot be made.
  static QString homeLogoUrl();
  // The address of the self-order background picture; empty for the built-in picture.
  static QString backgroundUrl();
  // Whether exactly one staff member has that passcode and the right to the terminal settings.
  static bool staffMayOpenSettings(const Data& data, const QString& passcode);

  QCoro::Task<bool> init();
  bool isReady() const { return _ready; }
  bool logoPresent() const { return _logoPresent; }
  GuardedAction* startAction() const { return _start; }
  // The start button's action (also run by the button).
  void startClick();
  // Binds an order to the table of that name: its open order, the occupied notice, or a new
  // order for the guests counted.
  QCoro::Task<ActionAnswer> orderByTableName(QString tableName);
  void settingOnClicked();

 protected:
  void build() override;

 private:
  QCoro::Task<ActionAnswer> _startWork(GuardedRun& run);
  QCoro::Task<ActionAnswer> _createAndOpenMenu(QString orderType, qint64 guests, std::optional<QString> tableName);
  QCoro::Task<> _loadPictures();
  void _settingsCode(QLineEdit* entry);

  bool _ready = false;
  bool _initStarted = false;
  bool _logoPresent = false;
  QImage _logo;
  QImage _background;
  GuardedAction* _start = nullptr;
};

}  // namespace tablet
