#pragma once

#include <QCoro/QCoroTask>
#include <QImage>
#include <QList>
#include <QString>

#include <memory>

#include "models/menu/combo_section.h"
#include "models/menu/modifier_group.h"
#include "models/menu/variant_group.h"
#include "models/order/order_detail.h"
#include "services/store/option/option_rules.h"
#include "ui/runtime/page_base.h"

#include "services/store/option/option_store_call.h"

class GuardedAction;
class QVBoxLayout;

namespace kiosk {

// "/options": one line of the order shaped by the guest. The item card at the top (name, the
// choices made so far, quantity, the line's amount and remove) and the steps below it: the
// combo sections of a combo (one step, each section with its limits), the variant of a
// multi-priced item, then each modifier group a guest's device offers, as the option rules
// give them. A tap asks the rules for its answer (a refusal is told, with nothing sent) and
// makes the one store call that gives the line that answer, one call at a time; the page shows
// the line that comes back. Next holds the guest at a step the rules find unmet; the last
// step's button asks the store server whether the order is valid and then closes the page.
class KioskModificationsPage : public PageBase {
  Q_OBJECT
 public:
  explicit KioskModificationsPage(bool isEditing, QWidget* parent = nullptr);

  struct Step {
    std::shared_ptr<VariantGroup> variants;  // the variant step, or
    ModifierGroup::Ptr group;                // a modifier group's step, or
    bool combo = false;                      // the combo sections' step
    options::Step rule;                      // the rules' step (unused for the combo step)
  };
  const QList<Step>& steps() const { return _steps; }
  // The combo's sections in their order, each choice linked to its catalogue item.
  const QList<std::shared_ptr<ComboSection>>& sections() const { return _sections; }
  int stepIndex() const { return _step; }
  bool isEditing() const { return _isEditing; }
  // Whether a tap's call is under way (a tap meanwhile sends nothing).
  bool isComboSending() const;
  bool isSending() const { return isComboSending(); }
  // The option rules of the item on this device; null before the item is known.
  const std::shared_ptr<const options::OptionRules>& rules() const { return _rules; }

  // What the guest is told of a refused tap on a step (a group's or a combo section's name).
  static QString refusalText(options::Refusal refusal, const QString& name, qint64 max);
  // The step title's count for a group: "" for type "0", else the minimum ("upTo" below 1) and
  // the maximum.
  static QString countText(const ModifierGroup& group, const QString& upTo);
  // The choice summary line of one modifier group: its options in the short list form, without
  // parentheses, a quantity of 2 or more after "* ".
  static QString groupSummary(const OrderDetail& line, qint64 groupId, qint64 language);
  // The modifiers of one combo choice in the short list form, parentheses kept: each name, a
  // quantity of 2 or more after "* ", then an amount above 0.
  static QString comboModifierText(const OrderComboDetail& combo, qint64 language);

  void nextClick();
  void backClick();

 protected:
  void build() override;

 private:
  void _prepare();
  void _buildCard(QVBoxLayout* column, const OrderDetail::Ptr& line);
  QWidget* _picture(QWidget* card);
  void _buildComboSummary(QVBoxLayout* box, QWidget* card, const OrderDetail& line, qint64 language);
  void _buildStep(QVBoxLayout* column, const OrderDetail::Ptr& line);
  void _buildFooter(QVBoxLayout* column);
  void _buildComboStep(QVBoxLayout* box, QWidget* card, const OrderDetail::Ptr& line);
  // One gesture: the rules' answer, then its one call (nothing while another runs). `name`
  // and `max` are the step's, for a refusal's words.
  void _tapOn(const options::Tap& tap, const QString& name, qint64 max);
  QCoro::Task<> _afterComboAdd();
  // The start the rules give a choice just added (its size, its default options); a failure
  // comes back, never thrown.
  QCoro::Task<options::CallFailure> _choiceStart(const options::StoreCall& added);
  void _removeClick();
  void _close();

  bool _isEditing = false;
  std::shared_ptr<MenuMenuItem> _item;
  QList<ModifierGroup::Ptr> _groups;
  QList<std::shared_ptr<VariantGroup>> _variantGroups;
  QList<Step> _steps;
  int _step = 0;
  std::shared_ptr<const options::OptionRules> _rules;
  GuardedAction* _done = nullptr;  // the validity check of the last step
  GuardedAction* _tap = nullptr;   // one tap's call at a time, awaited
  GuardedAction* _start = nullptr;  // the calls that give a new line the rules' start
  QList<options::StoreCall> _startCalls;
  options::Tap _pending;
  options::StoreCall _call;
  bool _advance = false;   // a choice step moves on once its pick is answered
  bool _openChoice = false;  // a combo choice just added opens its own options
  QList<std::shared_ptr<ComboSection>> _sections;
  int _comboScroll = 0;
  QImage _itemPicture;  // the item's picture once it has come (asked for once per page)
  bool _pictureAsked = false;
};

}  // namespace kiosk
