#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

#include "models/menu/menu_menu_item_price.h"
#include "models/menu/option_page_data.h"
#include "models/store/order_detail/order_detail_req_body.h"
#include "services/store/option/option_rules.h"
#include "ui/runtime/page_base.h"

class ActionAnswer;
class GuardedAction;
class GuardedRun;
class QStackedWidget;
struct ComboItem;
struct MenuItem;
struct ModifierGroup;
struct VariantGroup;

namespace tablet {

// The wizard that configures one order line before it is sent: one page per step of the option
// rules on a guest's device (the variant, each modifier group and each combo section offered),
// a stepper on top, a header with the line's running price and, on every page, a footer that
// goes back or on. Every tap is the rules' answer; the line's request body is only held locally
// (the line request holder) until the last page's button sends it, once the rules find nothing
// unmet. The system back action leaves the page in place.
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
  TabletOrderOptionsPage(ComboChoiceOptions, std::shared_ptr<const options::OptionRules> rules, QString sectionId,
                         const ComboItem& choice, QWidget* parent);
  void build() override;
  void showEvent(QShowEvent* event) override;

 private:
  void _onNextPage();
  // Asks the rules what the tap makes of the line, after the control's own short wait (a newer
  // press of the same control takes its place); `opens`, for a combo tile: the choice whose own
  // options open when the tap put it into the line.
  void _tapLater(const QString& control, const options::Tap& tap, const ComboItem* opens = nullptr);
  options::Tap _tap(options::Tap::Kind kind, options::StepKind step, qint64 stepId, qint64 choiceId) const;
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

  std::shared_ptr<MenuItem> _item;  // the item shown: the line's, or the combo choice's
  std::shared_ptr<const options::OptionRules> _rules;  // the line's item's, on a guest's device
  qint64 _menuId = 0;
  bool _isEdit = false;
  bool _comboOptions = false;
  QString _choiceSection;  // the combo choice these options edit: its section and menu item
  qint64 _choiceItem = 0;
  bool _closing = false;
  QList<OptionPageData> _pages;
  QList<options::Step> _steps;  // the rules' step of each page
  std::optional<OrderDetailReqBody> _loaded;  // an edit: the line as it was loaded
  int _current = 0;
  bool _ready = false;
  GuardedAction* _send = nullptr;
};

// The options of one item chosen inside a combo: a combo tile whose choice has steps of its own
// (more than one size, or groups offered) opens it over the wizard once the tap has put the
// choice into the line. Its pages (the choice's size, then its groups) edit only that choice,
// and its header shows the whole line's total. Nothing is sent from here: the last page's
// button closes it keeping the choice, as does the system back action; cancel on its first page
// and the header's back control take the choice out of the line again.
class TabletComboItemOptionsPage final : public TabletOrderOptionsPage {
  Q_OBJECT
 public:
  TabletComboItemOptionsPage(std::shared_ptr<const options::OptionRules> rules, QString sectionId,
                             const ComboItem& choice, QWidget* parent = nullptr);
};

}  // namespace tablet
