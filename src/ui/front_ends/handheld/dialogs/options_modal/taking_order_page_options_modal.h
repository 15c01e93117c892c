#pragma once

#include <QAbstractButton>
#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "models/menu/menu_item.h"
#include "models/menu/modifier_group.h"
#include "models/store/order_detail/order_detail_req_body.h"
#include "services/store/option/option_rules.h"

struct MenuMenuItem;
class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace handpos {

// A button of the option grids (a variant or a modifier): the name in at most two lines and the
// price under it; filled when chosen.
class OptionsModalButton : public QAbstractButton {
  Q_OBJECT
 public:
  OptionsModalButton(QString key, QString name, QString price, bool chosen, QColor groupColor, QWidget* parent = nullptr);
  bool isChosen() const { return _chosen; }
  QString priceText() const { return _price; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString _name;
  QString _price;
  bool _chosen;
  QColor _groupColor;
};

// The bottom sheet in which a server chooses the variant and the modifiers of one item. The
// choices live in the pending line body (OrderDetailRequest), which the opener fills first;
// every tap replaces it at once with the option rules' answer (a refusal told in their words).
// Done asks the rules what the line still lacks (its size, the groups' limits), then creates
// the line (new item) or replaces it (editing), or in combo mode sends nothing; cancel closes
// (in combo mode, for a new choice, taking the item's choices out of the combo body).
class TakingOrderPageOptionsModal : public QWidget {
  Q_OBJECT
 public:
  struct Options {
    std::shared_ptr<MenuItem> menuItem;
    std::optional<qint64> menuId;
    std::optional<qint64> comboMenuItemId;
    std::optional<QString> comboSectionId;
    bool isCombo = false;
    bool isEditing = false;
    std::function<void()> onDone;
  };
  explicit TakingOrderPageOptionsModal(Options options, QWidget* parent = nullptr);

  // Opens the modal as a bottom sheet over the context's navigator and does not wait for it.
  static TakingOrderPageOptionsModal* open(QWidget* context, Options options);

  const Options& options() const { return _o; }
  QList<OrderDetailReqBodyModifier> getModifierList() const;
  double getModifierTotal() const;
  bool showQuantityEditor() const;
  int selectedGroupIndex() const { return _selectedGroupIndex; }
  const std::optional<ModifierItem>& selectedModifier() const { return _selectedModifier; }
  const QList<bool>& groupValid() const { return _groupValid; }
  const std::shared_ptr<MenuItem>& catalogItem() const { return _catalogItem; }
  QString doneCaption() const;
  QString subtitle() const;
  // The groups in the order shown (ascending order index).
  QList<std::shared_ptr<MenuItemModifierGroup>> groups() const { return _groups; }
  bool isClosing() const { return _closing; }

  void onCancel();
  QCoro::Task<> doneOnClicked();
  void modifierOnClicked(int groupIndex, const ModifierItem& modifier);
  void setModifierQty(bool add);
  void variantOnClicked(qint64 variantId);
  QWidget* groupBlock(int index) const;
  QScrollArea* scrollArea() const { return _scroll; }

 signals:
  void closed();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void _init();
  void _build();
  void _store(OrderDetailReqBody body);
  // The option rules' answer to a tap on an option of the group (none without a line or an
  // item to hold it).
  std::optional<options::TapAnswer> _optionTap(options::Tap::Kind kind, qint64 groupId, qint64 optionId) const;
  // Combo mode: the body's choice of this item in this section (the first), if any.
  const OrderDetailReqBodyComboDetail* _choiceIn(const OrderDetailReqBody& body) const;
  void _scrollToModifier(int index);
  QWidget* _variantSection();
  QWidget* _modifierSection();
  QWidget* _quantityEditor();
  void _close();

  Options _o;
  std::shared_ptr<MenuItem> _catalogItem;
  std::shared_ptr<MenuMenuItem> _menuBookItem;
  // The rules of the line's item (in combo mode, of the combo the choice is in).
  std::shared_ptr<const options::OptionRules> _rules;
  std::optional<OrderDetailReqBody> _loaded;  // an edit: the line's body as it was opened
  QList<std::shared_ptr<MenuItemModifierGroup>> _groups;
  int _selectedGroupIndex = -1;
  std::optional<ModifierItem> _selectedModifier;
  QList<bool> _groupValid;
  QList<QPointer<QWidget>> _groupBlocks;
  bool _closing = false;
  QVBoxLayout* _sections = nullptr;
  QScrollArea* _scroll = nullptr;
  QWidget* _bottomBlock = nullptr;
  std::optional<QString> _firstSelected;
};

}  // namespace handpos
