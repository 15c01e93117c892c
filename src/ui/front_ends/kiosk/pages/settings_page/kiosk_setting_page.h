#pragma once

#include <QPointer>
#include <QStringList>

#include "ui/runtime/page_base.h"

class QLabel;
class QVBoxLayout;

namespace kiosk {

// The kiosk's staff settings, shown in a dialog once the settings access code was typed on the
// home page: a title bar with the back control (to the kiosk's start) and the branch's name, a
// rail of tabs ("Terminal", "Printers" unless the device is a Sunmi, "Payment", "About") with the
// exit control, and the selected tab's view. There is no Save: every control stores its value
// at once, a text field once its text has rested. A tab's view is made afresh each time it is
// selected, so it starts from the stored values and runs its start-up work again.
class KioskSettingPage : public PageBase {
  Q_OBJECT
 public:
  explicit KioskSettingPage(QWidget* parent = nullptr);

  // The tab titles for a device brand ("sunmi" has no printer tab).
  static QStringList tabTitles(const QString& deviceBrand);
  const QStringList& tabs() const { return _tabs; }
  int selectedTab() const { return _selected; }
  QWidget* currentView() const { return _view; }
  // Selects a tab: the keyboard focus is let go, then the tab's view is made.
  void selectTab(int index);

  static QString titleText();

 protected:
  void build() override;
  void showEvent(QShowEvent* event) override;

 private:
  void _showView();
  void _styleTabs();

  QStringList _tabs;
  int _selected = 0;
  QVBoxLayout* _content = nullptr;
  QPointer<QWidget> _view;
  QList<QWidget*> _tabRows;
};

}  // namespace kiosk
