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
  static QString titleText();
  const QString& selectedTab() const { return _selected; }
  bool hasUnsaved() const { return _hasUnsaved; }
  void setHasUnsaved(bool value) { _hasUnsaved = value; }
  bool tableChooserClosed() const { return _tableChooserClosed; }
  QWidget* content() const { return _view; }

  // A tap on a tab's row: at once without unsaved edits, else after "LEAVE THIS PAGE".
  QCoro::Task<> onLabelChange(QString label);

 protected:
  void build() override;

 private:
  QWidget* _getContent(const QString& label);
  void _showTab(const QString& label);
  void _styleTabs();

  QString _selected = QStringLiteral("Mode");
  bool _hasUnsaved = false;
  bool _tableChooserClosed = false;
  bool _asking = false;
  QVBoxLayout* _contentSlot = nullptr;
  QPointer<QWidget> _view;
  QList<QPushButton*> _rows;
};

}  // namespace tablet
