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
struct MenuItem;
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
  // The footer's buttons, as a tap runs them.
  void back();
  void next();
  GuardedAction* sendAction() const { return _send; }

 protected:
  void build() override;
  void showEvent(QShowEvent* event) override;

 private:
  void _onNextPage();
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
  QList<OptionPageData> _pages;
  int _current = 0;
  bool _ready = false;
  GuardedAction* _send = nullptr;
};

}  // namespace tablet
