#pragma once

#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

#include "ui/front_ends/landscape/pages/customer_page/customer_page_form_text_input.h"

class QPlainTextEdit;

namespace landscape {

// The section label of the customer form: the translated key in a column of its own, with a
// red "*" after it when `required` (the mark checks nothing).
QWidget* customerFormLabel(QWidget* parent, const QString& key, const QString& i18nKey, bool required = false);

// First and last name, side by side; the first name's hint "Guest" is what a first save of an
// empty first name stores.
class CustomerPageCustomerNameInput : public QWidget {
  Q_OBJECT
 public:
  explicit CustomerPageCustomerNameInput(std::shared_ptr<CustomerHolder> customer, QWidget* parent = nullptr);
  void showRecord(const Customer& customer, bool reset = false);
  void setFName(const QString& text);
  void setLName(const QString& text);
  CustomerPageFormTextInput* first() const { return _first; }
  CustomerPageFormTextInput* last() const { return _last; }

 private:
  std::shared_ptr<CustomerHolder> _customer;
  CustomerPageFormTextInput* _first = nullptr;
  CustomerPageFormTextInput* _last = nullptr;
};

// The e-mail, stored as typed (empty text included, no format test).
class CustomerPageCustomerEmailInput : public QWidget {
  Q_OBJECT
 public:
  explicit CustomerPageCustomerEmailInput(std::shared_ptr<CustomerHolder> customer, QWidget* parent = nullptr);
  void showRecord(const Customer& customer, bool reset = false);
  void setEmail(const QString& text);
  CustomerPageFormTextInput* input() const { return _input; }

 private:
  std::shared_ptr<CustomerHolder> _customer;
  CustomerPageFormTextInput* _input = nullptr;
};

// The screen note (the record's "notes") in a bordered box of four visible lines; the text has
// no length limit and scrolls. A record whose note differs from the box replaces the box's text
// (none empties it).
class CustomerPageCustomerScreenNote : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kVisibleLines = 4;
  explicit CustomerPageCustomerScreenNote(std::shared_ptr<CustomerHolder> customer, QWidget* parent = nullptr);
  void showRecord(const Customer& customer, bool reset = false);
  void setScreenNote(const QString& text);
  QPlainTextEdit* box() const { return _box; }
  static QString tag() { return CustomerEdit::kTagPrefix + QStringLiteral("note"); }
  // The note of a record as text: none and non-text values give "".
  static QString noteOf(const Customer& customer);

 private:
  std::shared_ptr<CustomerHolder> _customer;
  QPlainTextEdit* _box = nullptr;
  std::optional<QString> _shownNote;
};

}  // namespace landscape
