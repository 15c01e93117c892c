#pragma once

#include <QList>
#include <QPair>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

#include "models/pos_setting/tablet_order_setting.h"
#include "ui/front_ends/tablet/pages/settings_page/settings_page_widgets.h"

class GuardedAction;
class QPushButton;
class QVBoxLayout;

namespace tablet {

// The Mode tab of the tablet's settings: the mode selector and the function settings of the
// selected mode, edited in a working copy of the tablet-order setting and stored by Save. A change
// of mode starts again from the stored setting with the new mode. Save is enabled unless a
// locked staff mode has no table or the user dine-in mode has none.
class SettingsPageMode : public QWidget {
  Q_OBJECT
 public:
  using Terminal = QPair<QString, QString>;  // terminalName, computerName

  // `branded`: the branded client's tab, with the dine-in and staff modes only and no card
  // payment switch in the staff mode.
  SettingsPageMode(std::function<void(bool)> setHasUnsaved, std::function<void()> onTableChooserClosed, bool branded = false,
                   QWidget* parent = nullptr);

  // The modes offered: value, label.
  static const QList<QPair<QString, QString>>& modes(bool branded = false);
  const TabletOrderSetting& workingCopy() const { return _copy; }
  const TabletOrderSetting& stored() const { return _stored; }
  const QString& selectedMode() const { return _mode; }
  QPushButton* saveButton() const { return _saveButton; }
  GuardedAction* saveAction() const { return _save; }
  const std::optional<QList<Terminal>>& terminals() const { return _terminals; }

  void selectMode(const QString& mode);

 private:
  // Applies an edit to the working copy; `rebuild`: the mode's block is made again to show it.
  void _edit(const std::function<void(TabletOrderSetting&)>& change, bool rebuild = true);
  void _showBlock();
  void _styleSelector();
  QWidget* _selfOrderBlock();
  QWidget* _staffOrderBlock();
  QWidget* _tableSideBlock();
  QWidget* _tableRow(std::shared_ptr<FloorSectionTable> TabletOrderSetting::*field, QWidget* parent);
  void _loadTerminals();
  void _chooseTable(std::shared_ptr<FloorSectionTable> TabletOrderSetting::*field);

  bool _branded = false;
  UnsavedFlag _unsaved;
  std::function<void()> _onTableChooserClosed;
  TabletOrderSetting _stored;
  TabletOrderSetting _copy;
  QString _mode;
  std::optional<QList<Terminal>> _terminals;
  bool _loadingTerminals = false;
  QList<QPushButton*> _segments;
  QVBoxLayout* _blockSlot = nullptr;
  QPointer<QWidget> _block;
  QPointer<SettingsPageMultiSelect> _servicePos;  // the block's "Call service send to" drop-down
  QPushButton* _saveButton = nullptr;
  GuardedAction* _save = nullptr;
};

}  // namespace tablet
