#pragma once

#include <QCoro/QCoroTask>
#include <QList>

#include <functional>
#include <optional>

#include "models/menu/combo_section.h"
#include "models/menu/modifier_group.h"
#include "models/order/order_combo_detail.h"
#include "ui/runtime/page_base.h"

class GuardedAction;
class QVBoxLayout;
struct Data;

namespace kiosk {

// "/combo-options": the size and the modifiers of one combo choice that the combo step has just
// added to the line. The page keeps no choice of its own: each tap is one call to the store
// server, and the tiles show the selected combo line that comes back. Confirm closes the page
// once every group's minimum is met (without a result); cancel closes it with "cancel", and the
// caller then takes the choice off the line again when it asked for that.
class ComboItemOptionsPage : public PageBase {
  Q_OBJECT
 public:
  static inline const QString kCancel = QStringLiteral("cancel");

  explicit ComboItemOptionsPage(ComboItem comboItem, QWidget* parent = nullptr);

  // The sizes offered: the enabled prices in `orderIndex` order.
  static QList<ComboItemPrice> shownSizes(const ComboItem& item);
  // The store's modifier groups that the choice's catalogue item links, in `orderIndex` order.
  static QList<ModifierGroup::Ptr> shownGroups(const ComboItem& item, const Data& data);
  // The first of `groups` whose minimum the combo line does not meet (its modifiers of the
  // group summed); null when all are met. Without a combo line every sum is 0.
  static ModifierGroup::Ptr firstUnmetGroup(const QList<ModifierGroup::Ptr>& groups, const std::optional<OrderComboDetail>& combo);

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
  // Sends one edit of the combo line; nothing while another is under way.
  void _send(std::function<QCoro::Task<>()> edit);

  ComboItem _item;
  QList<ModifierGroup::Ptr> _groups;
  GuardedAction* _edit = nullptr;
  std::function<QCoro::Task<>()> _pending;
  int _scroll = 0;
};

}  // namespace kiosk
