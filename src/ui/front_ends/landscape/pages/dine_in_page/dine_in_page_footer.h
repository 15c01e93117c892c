#pragma once

#include <QCoro/QCoroTask>
#include <QMap>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

#include "models/floor_plan_setting.h"
#include "utils/async/state_holder.h"

class QHBoxLayout;

class ActionAnswer;
class GuardedAction;

namespace landscape {

// The row of the five information switches of the floor plan, in a sheet under the plan. It
// starts from the stored switches and lets at most two be on: with two on, a tap on a third
// changes nothing and a tap on one of the two turns it off. Every change is stored under
// "floorPlanSetting" and becomes the state of tableStatusSettingProvider at once.
class FloorPlanSettingRow : public QWidget {
  Q_OBJECT
 public:
  using Switches = QMap<QString, bool>;
  explicit FloorPlanSettingRow(QWidget* parent = nullptr);

  const Switches& shown() const { return _shown; }
  void onClicked(const QString& name);

  // The switches after a tap on `name`: `stored` read again, then that switch set to the
  // opposite of what the row shows while fewer than two are on, and off otherwise.
  static Switches toggled(const Switches& stored, const Switches& shown, const QString& name);
  static Switches fromSetting(const FloorPlanSetting& setting);
  static FloorPlanSetting toSetting(const Switches& switches);

 private:
  void _build();

  Switches _shown;
  QHBoxLayout* _row = nullptr;
};

// The bar under the floor plan. Normal face: the edit button (when the store lets the floor be
// edited; the floorPlanEdit right is asked), the floor info button, in the bar mode the
// ask-for-name switch and the new bar order, and the legend of table statuses. Edit face:
// cancel (drops the changes) and save (publishes them), each ending edit mode first.
class DineInPageFooter : public QWidget {
  Q_OBJECT
 public:
  DineInPageFooter(QString mode, std::shared_ptr<ValueHolder<bool>> editFlag, std::function<void(bool publish)> save,
                   QWidget* parent = nullptr);

  // A new bar order: the guest's name first when the switch says so ("Tab 001" for an empty
  // one; a cancelled dialog creates nothing), then the order-taking page once the order exists.
  // One at a time: the creation runs under the loading mask, and a tap meanwhile does nothing.
  QCoro::Task<> newBarOrderOnClicked();

 private:
  void _build();
  void _buildDefault();
  void _buildEdit();
  QCoro::Task<> _startEditing();
  void _openSettings();
  QCoro::Task<ActionAnswer> _askAndCreate();
  QCoro::Task<ActionAnswer> _createBarOrder();

  QString _mode;
  std::shared_ptr<ValueHolder<bool>> _editFlag;
  std::function<void(bool)> _save;
  QHBoxLayout* _row = nullptr;
  GuardedAction* _newOrderAsk = nullptr;  // the tap: the name, the order, the page
  GuardedAction* _newOrderRun = nullptr;  // the creation under the mask
  std::optional<QString> _newOrderName;
};

}  // namespace landscape
