#pragma once

#include <QCoro/QCoroTask>
#include <QList>

#include <functional>
#include <optional>

#include "models/menu/combo_section.h"
#include "models/menu/modifier_group.h"
#include "models/order/order_combo_detail.h"
#include "services/store/option/option_rules.h"
#include "services/store/option/option_store_call.h"
#include "ui/runtime/page_base.h"

class GuardedAction;
class QVBoxLayout;
struct Data;

namespace kiosk {

// "/combo-options": the size and the modifiers of one combo choice that the combo step has just
// added to the line, as the option rules of the combo give them on a guest's device. The page
// keeps no choice of its own: each tap asks the rules for its answer and is then one call to
// the store server, and the tiles show the selected combo line that comes back. Confirm closes
// the page once the rules find the choice's own steps met (without a result); cancel closes it
// with "cancel", and the caller then takes the choice off the line again when it asked for that.
class ComboItemOptionsPage : public PageBase {
  Q_OBJECT
 public:
  static inline const QString kCancel = QStringLiteral("cancel");

  explicit ComboItemOptionsPage(ComboItem comboItem, QWidget* parent = nullptr);


  const ComboItem& comboItem() const { return _item; }
  // Whether an edit is under way (a tap meanwhile sends nothing).
  bool isSending() const;

  void _confirmClick();
  void _backClick();

 protected:
  void build() override;

 private:
  void _buildSizes(QVBoxLayout* list, const std::optional<OrderComboDetail>& combo);
  void _buildGroup(QVBoxLayout* list, const ModifierGroup::Ptr& group, const std::optional<OrderComboDetail>& combo);
  // One tap on the choice's own size or options: the rules' answer, then its one call; nothing
  // while another is under way.
  void _tapOn(options::Tap tap, const QString& name, qint64 max);

  ComboItem _item;
  std::shared_ptr<const options::OptionRules> _rules;
  MenuItem::Ptr _combo;
  QList<options::Step> _steps;  // the choice's own: its size, then its groups
  QList<ModifierGroup::Ptr> _groups;
  GuardedAction* _edit = nullptr;
  options::StoreCall _call;
  int _scroll = 0;
};

}  // namespace kiosk
