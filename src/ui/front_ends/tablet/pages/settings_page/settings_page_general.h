#pragma once

#include <QWidget>

#include <functional>

#include "models/pos_setting/tablet_order_setting.h"
#include "ui/front_ends/tablet/pages/settings_page/settings_page_widgets.h"

class GuardedAction;

namespace tablet {

class SettingsPageToggleWidget;

// The General tab of the branded settings page: the "Note" switch (whether guests may add notes)
// on a working copy of the tablet-order setting, stored by its Save, which is always enabled.
class SettingsPageGeneral : public QWidget {
  Q_OBJECT
 public:
  explicit SettingsPageGeneral(std::function<void(bool)> setHasUnsaved, QWidget* parent = nullptr);

  const TabletOrderSetting& workingCopy() const { return _copy; }
  GuardedAction* saveAction() const { return _save; }

 private:
  void _edit(bool allowNote);

  UnsavedFlag _unsaved;
  TabletOrderSetting _stored;
  TabletOrderSetting _copy;
  SettingsPageToggleWidget* _note = nullptr;
  GuardedAction* _save = nullptr;
};

}  // namespace tablet
