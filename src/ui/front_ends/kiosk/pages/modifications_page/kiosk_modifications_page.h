#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <memory>

#include "models/menu/combo_section.h"
#include "models/menu/modifier_group.h"
#include "models/menu/variant_group.h"
#include "models/order/order_detail.h"
#include "ui/runtime/page_base.h"

class GuardedAction;
class QVBoxLayout;

namespace kiosk {

// "/options": one line of the order shaped by the guest. The item card at the top (name, the
// choices made so far, quantity, the line's amount and remove) and the steps below it: the
// combo sections of a combo (one step, each section with its limits), the variant of a
// multi-priced item, then each self-order modifier group with its minimum. Every
// choice is one call to the store server; the page shows the line that comes back. The last
// step's button asks the store server whether the order is valid and then closes the page.
class KioskModificationsPage : public PageBase {
  Q_OBJECT
 public:
  explicit KioskModificationsPage(bool isEditing, QWidget* parent = nullptr);

  struct Step {
    std::shared_ptr<VariantGroup> variants;  // the variant step, or
    ModifierGroup::Ptr group;                // a modifier group's step, or
    bool combo = false;                      // the combo sections' step
  };
  const QList<Step>& steps() const { return _steps; }
  // The combo's sections in their order, each choice linked to its catalogue item.
  const QList<std::shared_ptr<ComboSection>>& sections() const { return _sections; }
  int stepIndex() const { return _step; }
  bool isEditing() const { return _isEditing; }
  // Whether a combo choice is being added or removed (a tap meanwhile sends nothing).
  bool isComboSending() const;

  // The quantity of a modifier group on `line`: the sum of its modifiers' quantities.
  static qint64 groupQuantity(const OrderDetail& line, qint64 groupId);
  // The step title's count for a group: "" for type "0", else the minimum ("upTo" below 1) and
  // the maximum.
  static QString countText(const ModifierGroup& group, const QString& upTo);
  // The choice summary line of one modifier group: its options in the short list form, without
  // parentheses, a quantity of 2 or more after "* ".
  static QString groupSummary(const OrderDetail& line, qint64 groupId, qint64 language);
  // The modifiers of one combo choice in the short list form, parentheses kept: each name, a
  // quantity of 2 or more after "* ", then an amount above 0.
  static QString comboModifierText(const OrderComboDetail& combo, qint64 language);

  // The first section whose choices on `line` fall short of its minimum; null when none does.
  static std::shared_ptr<ComboSection> firstUnmetSection(const QList<std::shared_ptr<ComboSection>>& sections,
                                                         const OrderDetail* line);

  void nextClick();
  void backClick();

 protected:
  void build() override;

 private:
  void _prepare();
  void _buildCard(QVBoxLayout* column, const OrderDetail::Ptr& line);
  void _buildComboSummary(QVBoxLayout* box, QWidget* card, const OrderDetail& line, qint64 language);
  void _buildStep(QVBoxLayout* column, const OrderDetail::Ptr& line);
  void _buildFooter(QVBoxLayout* column);
  void _buildComboStep(QVBoxLayout* box, QWidget* card, const OrderDetail::Ptr& line);
  void _choiceTap(const ModifierGroup::Ptr& group, qint64 optionId);
  enum class ComboEdit { plus, card, minus };
  void _comboEdit(const std::shared_ptr<ComboItem>& item, const ComboSection* section, ComboEdit edit);
  QCoro::Task<> _afterComboAdd();
  void _removeClick();
  void _close();

  bool _isEditing = false;
  std::shared_ptr<MenuMenuItem> _item;
  QList<ModifierGroup::Ptr> _groups;
  QList<std::shared_ptr<VariantGroup>> _variantGroups;
  QList<Step> _steps;
  int _step = 0;
  GuardedAction* _done = nullptr;    // the validity check of the last step
  GuardedAction* _toggle = nullptr;  // a choice tile's toggle, awaited
  ModifierGroup::Ptr _toggleGroup;
  qint64 _toggleOption = 0;
  QList<std::shared_ptr<ComboSection>> _sections;
  GuardedAction* _combo = nullptr;  // one combo choice added or removed at a time
  std::shared_ptr<ComboItem> _comboItem;
  ComboEdit _comboKind = ComboEdit::plus;
  int _comboScroll = 0;
};

}  // namespace kiosk
