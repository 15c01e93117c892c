#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

#include "ui/front_ends/landscape/pages/customer_page/customer_page_form_text_input.h"
#include "ui/runtime/page_base.h"

namespace landscape {

class PosMainContent;
class CustomerPageCustomerList;
class CustomerPageCustomerInfo;

// The customer page ("/customer"): the customer list with its search on the left (11/26 of
// the width) and the information pane with the form and Save on the right. Opened with a
// phone number, it first looks that number up (dashes removed) under the loading overlay and
// selects the first customer found; the information pane comes once that has ended.
class CustomerPage : public PageBase {
  Q_OBJECT
 public:
  explicit CustomerPage(std::optional<QString> customerPhoneNumber = std::nullopt, QWidget* parent = nullptr);

  PosMainContent* frame() const { return _frame; }
  const std::shared_ptr<CustomerHolder>& selected() const { return _selected; }
  CustomerPageCustomerList* list() const { return _list; }
  CustomerPageCustomerInfo* info() const { return _info; }
  bool isReady() const { return _info != nullptr; }

 protected:
  // Every text of the page in the language of the moment; what is typed stays.
  void build() override;

 private:
  QCoro::Task<> _setDefaultCustomer();
  void _showInfo();

  std::optional<QString> _phone;
  std::shared_ptr<CustomerHolder> _selected;
  PosMainContent* _frame = nullptr;
  QWidget* _body = nullptr;
  CustomerPageCustomerList* _list = nullptr;
  CustomerPageCustomerInfo* _info = nullptr;
};

}  // namespace landscape
