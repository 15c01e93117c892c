#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

#include "models/menu/menu_menu_item_price.h"
#include "models/menu/option_page_data.h"
#include "ui/runtime/page_base.h"

class ActionAnswer;
class GuardedAction;
class GuardedRun;
class QStackedWidget;
struct ComboItem;
struct MenuItem;
struct ModifierGroup;
struct OrderDetailReqBody;
struct VariantGroup;

namespace tablet {

// The wizard that configures one order line before it is sent: one page per choice (the variant,
// each modifier group and each combo section offered for self order), a stepper on top, a
// header with the line's running price and, on every page, a footer that goes back or on. The
// line's request body is only held locally (the line request holder) until the last page's
// button sends it. The system back action leaves the page in place.
class TabletOrderOptionsPage : public PageBase {
  Q_OBJECT
 public:
  TabletOrderOptionsPage(std::shared_ptr<const MenuItem> item, qint64 menuId,
                         std::shared_ptr<const VariantGroup> variantGroup,
                         std::optional<QList<MenuMenuItemPrice>> priceList, bool isEdit, QWidget* parent = nullptr);

  const QList<OptionPageData>& pages() const { return _pages; }
  int currentPage() const { return _current; }
  bool isReady() const { return _ready; }
  // True on the options of an item chosen inside a combo (TabletComboItemOptionsPage).
  bool isComboOptions() const { return _comboOptions; }
  // The footer's buttons, as a tap runs them.
  void back();
  void next();
  GuardedAction* sendAction() const { return _send; }

 protected:
  // The options of a combo item: see TabletComboItemOptionsPage.
  struct ComboChoiceOptions {};
  TabletOrderOptionsPage(ComboChoiceOptions, std::shared_ptr<const MenuItem> comboItem,
                         std::shared_ptr<const VariantGroup> variantGroup,
                         std::optional<QList<MenuMenuItemPrice>> priceList,
                         const QList<std::shared_ptr<ModifierGroup>>& modificationGroups, QWidget* parent);
  void build() override;
  void showEvent(QShowEvent* event) override;

 private:
  void _onNextPage();
  void _openComboItemOptions(const ComboItem& item);
  void _dropComboChoiceAndClose();
  void _close();
  void _turn(int page);
  qint64 _selectedQty(const OptionPageData& page) const;
  QWidget* _header();
  QWidget* _titleArea();
  QWidget* _footer(int index);
  QWidget* _variantGrid(const OptionPageData& page, QWidget* parent);
  QWidget* _modifierGrid(const OptionPageData& page, QWidget* parent);
  QWidget* _comboGrid(const OptionPageData& page, QWidget* parent);
  QString _pageTitle(const OptionPageData& page, std::optional<int> index) const;
  QCoro::Task<ActionAnswer> _run(GuardedRun& run);

  std::shared_ptr<MenuItem> _item;
  qint64 _menuId = 0;
  std::optional<QList<std::shared_ptr<MenuMenuItemPrice>>> _prices;
  bool _isEdit = false;
  bool _comboOptions = false;
  bool _closing = false;
  QList<OptionPageData> _pages;
  int _current = 0;
  bool _ready = false;
  GuardedAction* _send = nullptr;
};

// The options of one item chosen inside a combo: a combo tile whose item has variant prices or
// modifier groups for self order opens it over the wizard, once the new choice is the line's
// last combo choice. Its pages (the item's variant, then each group it links for self order)
// edit only that choice, and its header shows the whole line's total. Nothing is sent from
// here: the last page's button closes it keeping the choice, as does the system back action;
// cancel on its first page and the header's back control take the choice out of the line again.
class TabletComboItemOptionsPage final : public TabletOrderOptionsPage {
  Q_OBJECT
 public:
  TabletComboItemOptionsPage(std::shared_ptr<const MenuItem> comboItem, std::shared_ptr<const VariantGroup> variantGroup,
                             std::optional<QList<MenuMenuItemPrice>> priceList,
                             const QList<std::shared_ptr<ModifierGroup>>& modificationGroups, QWidget* parent = nullptr);
};

}  // namespace tablet
