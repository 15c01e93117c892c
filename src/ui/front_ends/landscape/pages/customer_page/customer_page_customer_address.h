#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

#include "ui/front_ends/landscape/pages/customer_page/customer_page_form_text_input.h"

class QVBoxLayout;
class QLabel;

namespace landscape {

// The rules of the address list, without widgets.
namespace CustomerAddressRules {
using List = QList<CustomerAddress::Ptr>;
// The list after moving the entry at `position` "up" or "down": the entry takes its neighbour's
// place with its index one lower or higher, the neighbour takes `position` as its index. A move
// off either end, or of an entry without an index, gives the list unchanged.
List moved(const List& list, int position, const QString& direction);
// The address that "add" appends: id 0, the record's id, position 0.0 / 0.0, the index the
// number of addresses in the record, everything else none.
CustomerAddress::Ptr newAddress(const Customer& record);
// Whether two lists hold the same addresses in the same order (by content).
bool same(const List& a, const std::optional<List>& b);
}  // namespace CustomerAddressRules

class CustomerPageCustomerAddress;

// One address of the section: arrows to move it, the "Default" badge on the first card, the
// street with the map and remove controls, then the second line and organisation, then city,
// state and zip, each a form text input whose edit writes into the section's working list.
class CustomerPageAddressCard : public QWidget {
  Q_OBJECT
 public:
  static constexpr char32_t kMapGlyph = 0xf35d;
  static constexpr char32_t kRemoveGlyph = 0xf2c6;
  static constexpr char32_t kDownGlyph = 0xe01d;

  CustomerPageAddressCard(CustomerPageCustomerAddress* section, int position, const CustomerAddress& address,
                          QWidget* parent = nullptr);
  int position() const { return _position; }
  // The tag prefix of this card's six inputs.
  static QString tagPrefix(int position);

 private:
  CustomerPageCustomerAddress* _section;
  int _position;
};

// The address section of the customer form. It works on a list of its own, a copy of the
// record's addresses taken whenever another record (another id) comes in; each change of the
// working list that leaves it non-empty and unlike the record's is written back to the record
// one second later (an empty list never is). The cards edit, move and remove addresses, and open
// the map at an address's position found through the geocoding service.
class CustomerPageCustomerAddress : public QWidget {
  Q_OBJECT
 public:
  static constexpr qint64 kWriteBackMs = 1000;
  static QString writeBackTag() { return CustomerEdit::kTagPrefix + QStringLiteral("updateAddress"); }

  explicit CustomerPageCustomerAddress(std::shared_ptr<CustomerHolder> customer, QWidget* parent = nullptr);

  void showRecord(const Customer& customer);
  const CustomerAddressRules::List& workingList() const { return _working; }

  void onAddAddress();
  // The card operations, by the card's position.
  void onFieldChange(int position, const QString& field, const QString& text);
  void onMoveCard(int position, const QString& direction);
  void onRemoveAddress(int position);
  QCoro::Task<> onOpenMap(int position);

 private:
  void _setWorking(CustomerAddressRules::List list, bool rebuild);
  void _buildCards();

  std::shared_ptr<CustomerHolder> _customer;
  std::optional<QString> _recordId;
  bool _seenRecord = false;
  CustomerAddressRules::List _working;
  QVBoxLayout* _cards = nullptr;
};

}  // namespace landscape
