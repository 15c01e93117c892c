#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

#include "ui/front_ends/landscape/widgets/customer_info/customer_field_view.h"
#include "ui/runtime/page_base.h"

class QHBoxLayout;
class QLineEdit;

namespace landscape {

class CustomerSearchView;
class PosMainContent;

// The customer-info page ("/customer-info"), where a pickup or delivery order gets its customer
// before the items are taken: the search pane on the left, the customer form on the right, in
// the landscape frame (its app bar shows the customer button while an order is open). The
// entry kind follows the open order's type, else the route's default order type. On its first
// build it fetches the open order's customer (which becomes the selected customer) and then
// closes any route panel an earlier visit left open; until then the form stands alone. Its
// fill follows the theme; the form and the search pane keep what was typed and chosen.
class CustomerInfoPage : public PageBase {
  Q_OBJECT
 public:
  explicit CustomerInfoPage(std::optional<QString> defaultOrderType = std::nullopt, QWidget* parent = nullptr);

  CustomerInfoEntree entree() const { return _entree; }
  bool isNewOrder() const { return _newOrder; }
  bool isReady() const { return _search != nullptr; }
  PosMainContent* frame() const { return _frame; }
  CustomerFieldView* form() const { return _form; }
  CustomerSearchView* search() const { return _search; }
  const std::shared_ptr<CustomerFieldView::CustomerHolder>& selected() const { return _selected; }

 protected:
  void build() override;

 private:
  QCoro::Task<> _init();
  void _showSearch();

  CustomerInfoEntree _entree = CustomerInfoEntree::setting;
  bool _newOrder = true;
  std::shared_ptr<CustomerFieldView::CustomerHolder> _selected;
  QLineEdit* _phoneText = nullptr;
  QLineEdit* _searchText = nullptr;
  PosMainContent* _frame = nullptr;
  QWidget* _body = nullptr;
  QHBoxLayout* _row = nullptr;
  CustomerFieldView* _form = nullptr;
  CustomerSearchView* _search = nullptr;
};

}  // namespace landscape
