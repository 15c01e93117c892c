#pragma once

#include <QPointer>
#include <QStringList>
#include <QCoro/QCoroTask>

#include "ui/runtime/page_base.h"

class QPushButton;
class QVBoxLayout;

namespace tablet {

// "/setting": the tablet's settings, a column of tabs ("Mode", "Device", "About") beside the
// selected tab's view. Each tab edits a working copy and saves it with its own Save; the tab
// raises and clears the frame's unsaved flag, and changing tabs while it is up asks first
// (the back glyph and the exit entry leave at once).
class TabletOrderSettingsPage : public PageBase {
  Q_OBJECT
 public:
  explicit TabletOrderSettingsPage(QWidget* parent = nullptr);

  static const QStringList& tabs();
  static const QStringList& brandedTabs();
  bool isBranded() const { return _branded; }
  static QString titleText();
  const QString& selectedTab() const { return _selected; }
  bool hasUnsaved() const { return _hasUnsaved; }
  void setHasUnsaved(bool value) { _hasUnsaved = value; }
  bool tableChooserClosed() const { return _tableChooserClosed; }
  QWidget* content() const { return _view; }

  // A tap on a tab's row: at once without unsaved edits, else after "LEAVE THIS PAGE".
  QCoro::Task<> onLabelChange(QString label);

 protected:
  // The branded client's page: its own tabs, start route and reduced Mode and Device tabs.
  TabletOrderSettingsPage(bool branded, QWidget* parent);
  void build() override;

 private:
  QWidget* _getContent(const QString& label);
  void _showTab(const QString& label);
  void _styleTabs();

  bool _branded = false;
  QString _selected = QStringLiteral("Mode");
  bool _hasUnsaved = false;
  bool _tableChooserClosed = false;
  bool _asking = false;
  QVBoxLayout* _contentSlot = nullptr;
  QPointer<QWidget> _view;
  quint64 _tabsMade = 0;  // the tab views made so far: the last one is the one shown
  QList<QPushButton*> _rows;
};

// "/vq-setting": the settings of the branded client's tablets: "Mode" (the dine-in and staff
// modes), "General" (the Note switch), "Device" (the local server and the printer) and "About";
// the back glyph returns to the branded home page.
class VQSettingPage : public TabletOrderSettingsPage {
  Q_OBJECT
 public:
  explicit VQSettingPage(QWidget* parent = nullptr);
};

}  // namespace tablet
