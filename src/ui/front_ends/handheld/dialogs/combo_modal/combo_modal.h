#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include "models/menu/combo_section.h"
#include "models/menu/menu_item.h"
#include "models/menu/menu_menu_item.h"
#include "models/store/order_detail/order_detail_req_body.h"
#include "services/store/option/option_rules.h"
#include "ui/runtime/page_base.h"

class GuardedAction;
class GuardedRun;
class ActionAnswer;
class QScrollArea;
class QVBoxLayout;
struct ModifierGroup;

namespace handpos {

// The bottom sheet in which one combo line is put together: the combo's own variant and
// modifiers, then its sections with their item grids. Every tap is the option rules' answer on
// the pending line body (OrderDetailRequest), a refusal told in their words, and nothing goes to
// the store server until "Add to Order": the modifier
// groups' and the sections' minimums are tested first (the unmet ones turn to the error colour,
// the first is scrolled into view and a toast says which kind is unmet); then one create (a new
// line) or replace (the first selected line) goes out under the sheet's guarded action, and
// only a line the store server made closes the sheet. The close button sends nothing.
class ComboModal : public PageBase {
  Q_OBJECT
 public:
  static inline const QString kModifiersUnmet = QStringLiteral("Modifiers not meet the requirements");
  static inline const QString kSectionsUnmet = QStringLiteral("Combo item not meet the requirements");

  // The options sheet of one chosen item in combo mode (it sets the choice's variant and
  // modifiers in the body and sends nothing). Installed by the order-taking page; without it an
  // added item keeps its defaults and its edit button opens nothing.
  using ChoiceOptions = std::function<QCoro::Task<>(QWidget* context, std::shared_ptr<MenuItem> item,
                                                    qint64 comboMenuItemId, QString comboSectionId, bool isEditing)>;
  static void setChoiceOptions(ChoiceOptions open);

  ComboModal(std::shared_ptr<MenuItem> item, qint64 menuId, bool isEdit, std::function<void()> onDone = {},
             QWidget* parent = nullptr);

  // Opens the sheet on the navigator of `context` over the body its opener filled; completes
  // when it has closed, true when the line was made.
  static QCoro::Task<bool> open(QWidget* context, std::shared_ptr<MenuItem> item, qint64 menuId, bool isEdit,
                                std::function<void()> onDone = {});
  // A new line of the combo: the body filled with the item's defaults (its menu-book prices in
  // `menuId`), then the sheet.
  static QCoro::Task<bool> openForNewLine(QWidget* context, std::shared_ptr<MenuItem> item, qint64 menuId);

  // The sections in the order shown: the item's steps (ascending `orderIndex`, a section without
  // one last).
  const QList<std::shared_ptr<ComboSection>>& sections() const { return _sections; }
  // The items a section offers, in the order shown ("TakingOrderPageComboModalItem_s_i").
  QList<std::shared_ptr<ComboItem>> sectionItems(int sectionIndex) const;
  const QList<bool>& sectionValid() const { return _sectionValid; }
  const QList<bool>& groupValid() const { return _groupValid; }
  std::optional<qint64> selectedModifier() const { return _selectedModifier; }
  bool showQuantityEditor() const;
  GuardedAction* action() const { return _action; }
  QScrollArea* body() const { return _scroll; }

  // The taps, as the cells and buttons run them.
  QCoro::Task<> tapItem(int sectionIndex, int itemIndex);
  void tapVariant(qint64 variantId);
  void tapModifier(int groupIndex, qint64 modifierId);
  void stepModifier(bool add);
  QCoro::Task<> done();
  void close();

 signals:
  // "Add to Order" ended: whether the line was made.
  void finished(bool made);

 protected:
  void build() override;

 private:
  std::optional<OrderDetailReqBody> _body() const;
  const options::OptionRules& _rules() const;
  void _store(const OrderDetailReqBody& body);
  QWidget* _buildOptions(QWidget* parent);
  QWidget* _buildSections(QWidget* parent);
  QWidget* _buildQuantityEditor(QWidget* parent);
  void _scrollTo(QWidget* target);
  QCoro::Task<> _addItem(std::shared_ptr<ComboSection> section, std::shared_ptr<ComboItem> item);
  QCoro::Task<> _openChoiceOptions(std::shared_ptr<ComboSection> section, std::shared_ptr<ComboItem> item, bool editing);
  QCoro::Task<ActionAnswer> _work(GuardedRun& run);
  ModifierGroup* _group(int index) const;

  std::shared_ptr<MenuItem> _item;
  qint64 _menuId = 0;
  bool _isEdit = false;
  std::function<void()> _onDone;
  std::shared_ptr<MenuMenuItem> _menuBookItem;
  std::shared_ptr<const options::OptionRules> _optionRules;  // the combo's rules, on its menu-book prices
  QList<std::shared_ptr<ModifierGroup>> _groups;           // the combo's own groups, as the rules show them
  std::optional<OrderDetailReqBody> _loaded;  // an edit: the line's body as it was opened
  QList<std::shared_ptr<ComboSection>> _sections;
  QList<bool> _sectionValid;
  QList<bool> _groupValid;
  std::optional<qint64> _selectedModifier;
  int _selectedGroupIndex = -1;
  QList<QPointer<QWidget>> _sectionKeys;
  QList<QPointer<QWidget>> _groupKeys;
  QVBoxLayout* _outer = nullptr;
  QPointer<QWidget> _content;
  QScrollArea* _scroll = nullptr;
  int _scrollValue = 0;
  GuardedAction* _action = nullptr;
  bool _busy = false;
  bool _made = false;
};

// The small sheet of an item already chosen in a section: what was chosen for it, a quantity
// stepper where the section allows the same item more than once, the edit button (items with
// options) and the delete button. It closes with true (edit), false (delete) or nothing.
class ComboItemEditSheet : public PageBase {
  Q_OBJECT
 public:
  // `rules`: the combo's, whose answer each step of the stepper is.
  ComboItemEditSheet(std::shared_ptr<ComboItem> item, std::shared_ptr<ComboSection> section,
                     std::shared_ptr<const options::OptionRules> rules, QWidget* parent = nullptr);
  // The name: the item's, then " (", the choice's variant and ")".
  static QString comboName(const OrderDetailReqBodyComboDetail& choice, qint64 languageId);
  static bool hasOptions(const MenuItem& item);
  void step(bool add);
  void answer(std::optional<bool> edit);

 protected:
  void build() override;

 private:
  std::shared_ptr<ComboItem> _item;
  std::shared_ptr<ComboSection> _section;
  std::shared_ptr<const options::OptionRules> _rules;
  OrderDetailReqBodyComboDetail _choice;  // as it was when the sheet opened
  bool _flag = false;
  QVBoxLayout* _outer = nullptr;
  QPointer<QWidget> _content;
  bool _closed = false;
};

}  // namespace handpos
