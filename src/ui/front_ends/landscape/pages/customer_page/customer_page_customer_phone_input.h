#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

#include "ui/front_ends/landscape/pages/customer_page/customer_page_form_text_input.h"

class QPushButton;
class IconButton;

namespace landscape {

// The phone's display form "###-###-####": masking puts the digits of a text into the pattern
// (ten at most), unmasking gives back the digits that fill it.
namespace CustomerPhoneMask {
QString mask(const QString& text);
QString unmask(const QString& text);
}  // namespace CustomerPhoneMask

// One row of the form's phone section for the entry at `position` of the record's phone
// numbers: the number and its extension in boxes that open the numeric pop-up, and an add
// control on the first row or a remove control on the others. A number entered is also the
// customer list's lookup phone from 4 characters on.
class CustomerPageCustomerPhoneInput : public QWidget {
  Q_OBJECT
 public:
  static constexpr char32_t kAddGlyph = 0xf2bc;
  static constexpr char32_t kRemoveGlyph = 0xf2c2;

  CustomerPageCustomerPhoneInput(std::shared_ptr<CustomerHolder> customer, int position, QWidget* parent = nullptr);

  void showRecord(const Customer& customer);
  QString phoneText() const { return _phoneText; }
  QString extensionText() const { return _extensionText; }

  QCoro::Task<> onTapPhoneNumber();
  QCoro::Task<> onTapExtension();
  void setPhoneNumber(const std::optional<QString>& text);
  void setExtension(const std::optional<QString>& text);
  void onAddPhoneNumber();
  void onRemovePhoneNumber();

 private:
  void _show();

  std::shared_ptr<CustomerHolder> _customer;
  int _position = 0;
  QString _phoneText;
  QString _extensionText;
  QPushButton* _phoneBox = nullptr;
  QPushButton* _extensionBox = nullptr;
};

}  // namespace landscape
