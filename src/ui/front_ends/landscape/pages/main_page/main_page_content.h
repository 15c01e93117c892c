#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QPushButton>
#include <QWidget>

#include <functional>
#include <optional>

#include "models/setting/pos_home_setting.h"
#include "models/staff/staff_permission.h"
#include "platform/app_theme.h"
#include "ui/runtime/page_base.h"
#include "ui/shared_widgets/dialog_card.h"

class QGridLayout;

namespace landscape {

// The grid of home buttons that the store lays out in its back office ("posHomeSetting"): one
// button a type at a column and row, rows 0 to 2. Buttons that need rights ask for a staff
// passcode first, which also signs a staff member in when nobody is. It shows the store data:
// a reload (or the hourly sync) lays the grid out anew, as do a language switch (the labels), a
// new design scale (the cell size) and a theme change (the buttons that follow its colour).
class MainPageContent : public PageBase {
  Q_OBJECT
 public:
  // One type of button.
  struct ButtonType {
    QString keyWord;  // translation key and identity key suffix
    char32_t icon;
  };
  static ButtonType buttonType(std::optional<qint64> typeId);
  // The cells, row by row: the entries ordered by row and column, from the first entry's row to
  // row 2, one column for each column number from the smallest to the largest; a cell is the
  // entry at that place (the first of several) or empty. Cells stop after the last placed entry.
  static QList<QList<std::optional<PosHomeSetting>>> getHomeIcons(QList<PosHomeSetting> entries);
  // The fill of a button: the theme's primary colour for exactly "#6CBEBF", otherwise the
  // entry's colour (opaque); none for a colour that is not "#" and six hexadecimal digits.
  static std::optional<QColor> buttonColor(const PosHomeSetting& entry, const AppTheme& theme);

  explicit MainPageContent(QWidget* parent = nullptr);

  // A press of a button of that type.
  void onClicked(std::optional<qint64> typeId);
  // Forgets an order start left under way (tests).
  static void resetForTesting();

 protected:
  void build() override;

 private:
  // The passcode dialog for the rights, then the action (not awaited) with a staff member.
  QCoro::Task<> _checkPermission(QList<StaffPermission> permissions, std::function<QCoro::Task<>()> action);
  QCoro::Task<> _clockInOutOnClicked();
  QCoro::Task<> _createOrderAndOpen(QString orderType);
  // "Stay", "To Go" and "Start Order": the passcode, then a new order of the type (a local one
  // in demo mode) and order entry; held while one is under way.
  void _startOrder(QString orderType);
  QCoro::Task<> _startOrderTask(QString orderType);
  static bool& _orderStartUnderway();

  QGridLayout* _grid = nullptr;
};

// A round button in the primary colour with a white glyph and its label under it, in the primary
// colour; the label is looked up again after a language switch.
class MainPageRoundButton : public PageBase {
  Q_OBJECT
 public:
  MainPageRoundButton(QString key, char32_t glyph, QString labelKey, std::function<void()> onPressed,
                      QWidget* parent = nullptr);

 protected:
  void build() override;
  void restyle() override;

 private:
  QString _key;
  char32_t _glyph;
  QString _labelKey;
};

// The round sign-out button with its label: signs the staff member out.
class MainPageSignOutButton : public MainPageRoundButton {
  Q_OBJECT
 public:
  explicit MainPageSignOutButton(QWidget* parent = nullptr);
};

// The same with the exit glyph: ends the program with exit code 0, without a question.
class MainPageExitButton : public MainPageRoundButton {
  Q_OBJECT
 public:
  explicit MainPageExitButton(QWidget* parent = nullptr);
  using ExitAction = std::function<void(int exitCode)>;
  // Tests replace it; the default quits the application with the code.
  static void setExitAction(ExitAction action);
  // A press this soon after the button appeared is ignored.
  static constexpr qint64 kIgnoreAfterShownMs = 500;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  qint64 _shownAtMicros = 0;
};

}  // namespace landscape
