/*
 * Shows a customer's addresses as a column of cards that edit a private working list. Each card
 * reports typing, moves, removal and map presses to the section by its position in that list. The
 * section changes the list, rebuilds the cards when entries are added, moved or removed, and
 * writes the list back to the shared record after a delay. That write changes the holder, which
 * leads back to showRecord, where the unchanged id ends the round. Operations on positions first
 * flush edits still waiting in the inputs.
 */
#include "ui/front_ends/landscape/pages/customer_page/customer_page_customer_address.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "providers/app_wide_provider/app_wide_providers.h"
#include "services/map_service/geocoding_service.h"
#include "models/store/data/data.h"
#include "services/store/data/data_service.h"
#include "ui/front_ends/landscape/pages/customer_page/customer_page_customer_name_input.h"
#include "ui/runtime/icons.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/icon_button.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/async/debouncer.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"

namespace landscape {

namespace CustomerAddressRules {

List moved(const List& list, int position, const QString& direction) {
  if (position < 0 || position >= list.size() || !list[position] || !list[position]->index) return list;
  // An unknown direction gives -1, the same value as "up" from position 0, so the range check on
  // the next line turns both away. "down" from the last entry gives list.size() and is stopped
  // there too.
  const int other = direction == u"up" ? position - 1 : direction == u"down" ? position + 1 : -1;
  if (other < 0 || other >= list.size() || !list[other]) return list;
  const CustomerAddress::Ptr a = list[position];
  const CustomerAddress::Ptr b = list[other];
  // Moving the entry with index 2 at position 2 up gives other = 1 and step = -1: it lands at
  // position 1 with index 1, and its neighbour lands at position 2 with index 2.
  const qint64 step = other < position ? -1 : 1;
  List out = list;
  // The list shares its address objects with the record, so the new indexes go into copies.
  // Changing the objects in place would alter the record too and hide the move from same().
  out[other] = a->copyWith([&](CustomerAddress& x) { x.index = *a->index + step; });
  out[position] = b->copyWith([&](CustomerAddress& x) { x.index = position; });
  return out;
}

CustomerAddress::Ptr newAddress(const Customer& record) {
  return std::make_shared<CustomerAddress>(CustomerAddress{
      .id = 0,
      .customerID = record.id,
      .latitude = 0.0,
      .longitude = 0.0,
      .index = record.addresses ? qint64(record.addresses->size()) : 0,
  });
}

// A record without an address list counts as one with an empty list, so an empty working list is
// no change against it.
bool same(const List& a, const std::optional<List>& b) {
  const List other = b.value_or(List{});
  if (a.size() != other.size()) return false;
  for (int i = 0; i < a.size(); ++i) {
    // Two null entries match, a null and an address do not; either way toJson() is not called on a
    // null.
    if (!a[i] || !other[i]) {
      if (a[i] != other[i]) return false;
      continue;
    }
    if (a[i]->toJson() != other[i]->toJson()) return false;
  }
  return true;
}

}  // namespace CustomerAddressRules

// --- card -----------------------------------------------------------------------------------

QString CustomerPageAddressCard::tagPrefix(int position) { return QString("address/%1/").arg(position); }

// A card's position is fixed for its lifetime and is built into its keys, tags and callbacks.
// After an add, a move or a removal the section therefore replaces all the cards instead of
// rearranging them.
CustomerPageAddressCard::CustomerPageAddressCard(CustomerPageCustomerAddress* section, int position,
                                                 const CustomerAddress& address, QWidget* parent)
    : QWidget(parent), _section(section), _position(position) {
  setObjectName(QString("CustomerPageAddressCard-%1").arg(position));
  KitStyle::frame(this, {.fill = KitStyle::Ink::cardFill, .border = KitStyle::Ink::outline, .radius = ri(10)});
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, wi(12), 0);
  row->setSpacing(wi(12));

  // The strip of the move controls.
  auto* strip = new QWidget(this);
  strip->setObjectName(objectName() + "Strip");
  KitStyle::frame(strip, {.fill = KitStyle::Ink::primaryLight,
                          .rules = QString("border-top-left-radius: %1px; border-bottom-left-radius: %1px;").arg(ri(10))});
  strip->setFixedWidth(wi(64));
  auto* arrows = new QVBoxLayout(strip);
  arrows->setContentsMargins(0, hi(12), 0, hi(12));
  // The callbacks hold the section through this guarded pointer and do nothing once it has been
  // destroyed.
  QPointer<CustomerPageCustomerAddress> owner(section);
  arrows->addWidget(new IconButton({.key = QString("CustomerPageAddressUp-%1").arg(position), .glyph = AppIcons::arrowUpward,
                                    .size = ri(48), .ink = KitStyle::Ink::primary,
                                    .onPressed = [owner, position] { if (owner) owner->onMoveCard(position, "up"); }},
                                   strip),
                    0, Qt::AlignHCenter);
  arrows->addStretch(1);
  arrows->addWidget(new IconButton({.key = QString("CustomerPageAddressDown-%1").arg(position), .glyph = kDownGlyph,
                                    .size = ri(48), .ink = KitStyle::Ink::primary,
                                    .onPressed = [owner, position] { if (owner) owner->onMoveCard(position, "down"); }},
                                   strip),
                    0, Qt::AlignHCenter);
  row->addWidget(strip);

  auto* column = new QVBoxLayout;
  column->setContentsMargins(0, hi(12), 0, hi(12));
  column->setSpacing(hi(10));
  // The badge follows the place in the list, not the stored index, so whichever address is moved
  // to the top becomes the default one shown.
  if (position == 0) {
    auto* badge = new QLabel("Default", this);
    badge->setObjectName("CustomerPageAddressDefault");
    badge->setFont(KitStyle::font(ThemeScope::current(), spi(20), QFont::DemiBold));
    KitStyle::frame(badge, {.fill = KitStyle::Ink::primary,
                            .radius = ri(6),
                            .text = KitStyle::Ink::onPrimary,
                            .rules = QStringLiteral("padding: 2px 10px;")});
    column->addWidget(badge, 0, Qt::AlignLeft);
  }
  // A hint starting with "pos." is a translation key and is registered to follow the language;
  // other text, such as the apartment hint, is shown literally. onChanged captures by value
  // because it outlives this constructor.
  const auto input = [&](const QString& field, const std::optional<QString>& value, const QString& hint) {
    auto* made = new CustomerPageFormTextInput(
        {.key = QString("CustomerPageAddress-%1-%2").arg(field).arg(position),
         .tag = tagPrefix(position) + field,
         .value = value,
         .onChanged = [owner, position, field](const QString& text) {
           if (owner) owner->onFieldChange(position, field, text);
         },
         .hint = hint.startsWith("pos.") ? i18n(hint) : hint},
        this);
    if (hint.startsWith("pos.")) CustomerEdit::translate(made->field(), hint);
    return made;
  };
  auto* first = new QHBoxLayout;
  first->setSpacing(wi(8));
  first->addWidget(input("street", address.street, "pos.customerPage.address"), 1);
  first->addWidget(new IconButton({.key = QString("CustomerPageAddressMap-%1").arg(position), .glyph = kMapGlyph,
                                   .size = ri(56), .ink = KitStyle::Ink::primary, .onPressed = [owner, position] {
                                     if (owner) spawn(owner->onOpenMap(position), owner.data());
                                   }},
                                  this));
  first->addWidget(new IconButton({.key = QString("CustomerPageAddressRemove-%1").arg(position), .glyph = kRemoveGlyph,
                                   .size = ri(56), .ink = KitStyle::Ink::alert,
                                   .onPressed = [owner, position] { if (owner) owner->onRemoveAddress(position); }},
                                  this));
  column->addLayout(first);
  auto* second = new QHBoxLayout;
  second->setSpacing(wi(8));
  // The stretches 30, 65 and 5 add up to 100, as do 30, 30, 30 and 10 on the next row, so the
  // first inputs of both rows get about the same width.
  second->addWidget(input("address2", address.address2, QStringLiteral("Apt, Ste, Fl, etc")), 30);
  second->addWidget(input("organization", address.organization, "pos.customerPage.organization"), 65);
  second->addStretch(5);
  column->addLayout(second);
  auto* third = new QHBoxLayout;
  third->setSpacing(wi(8));
  third->addWidget(input("city", address.city, "pos.customerPage.city"), 30);
  third->addWidget(input("state", address.state, "pos.customerPage.state"), 30);
  third->addWidget(input("postalCode", address.postalCode, "pos.customerPage.zipCode"), 30);
  third->addStretch(10);
  column->addLayout(third);
  row->addLayout(column, 1);
}

// --- section --------------------------------------------------------------------------------

CustomerPageCustomerAddress::CustomerPageCustomerAddress(std::shared_ptr<CustomerHolder> customer, QWidget* parent)
    : QWidget(parent), _customer(std::move(customer)) {
  setObjectName("CustomerPageCustomerAddress");
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(hi(16));
  _cards = new QVBoxLayout;
  _cards->setSpacing(hi(16));
  column->addLayout(_cards);
  auto* add = new QPushButton(i18n("pos.customerPage.addAddress"), this);
  add->setObjectName("CustomerPageAddAddress");
  CustomerEdit::translate(add, "pos.customerPage.addAddress");
  add->setFlat(true);
  // Pressing the button leaves the keyboard focus in the field being typed in.
  add->setFocusPolicy(Qt::NoFocus);
  add->setCursor(Qt::PointingHandCursor);
  QFont font = KitStyle::font(ThemeScope::current(), spi(24));
  font.setUnderline(true);
  add->setFont(font);
  KitStyle::flatTextButton(add, KitStyle::Ink::primary, QStringLiteral("text-align: left;"));
  connect(add, &QPushButton::clicked, this, [this] { onAddAddress(); });
  column->addWidget(add, 0, Qt::AlignLeft);
  if (const Customer::Ptr c = _customer->state()) showRecord(*c);
}

void CustomerPageCustomerAddress::showRecord(const Customer& customer) {
  // The same record coming in again keeps the working list, which may hold edits not yet written
  // back. _seenRecord covers a first record without an id, which would otherwise equal the initial
  // _recordId and be skipped.
  if (_seenRecord && customer.id == _recordId) return;
  _seenRecord = true;
  _recordId = customer.id;
  _working = customer.addresses.value_or(CustomerAddressRules::List{});
  _buildCards();
}

void CustomerPageCustomerAddress::_buildCards() {
  // takeAt hands the layout item to the caller, so it is deleted here. The card itself goes
  // through discard, because the button being pressed may sit on that very card and its handler is
  // still running.
  while (QLayoutItem* item = _cards->takeAt(0)) {
    CustomerEdit::discard(item->widget());
    delete item;
  }
  // Null entries get no card but still use up a position, so every card's number remains a valid
  // index into _working.
  for (int i = 0; i < _working.size(); ++i)
    if (_working[i]) _cards->addWidget(new CustomerPageAddressCard(this, i, *_working[i], this));
}

void CustomerPageCustomerAddress::_setWorking(CustomerAddressRules::List list, bool rebuild) {
  _working = std::move(list);
  if (rebuild) _buildCards();
  // The comparison is by content, so a change that ends up equal to the record, such as a letter
  // typed and taken back, schedules nothing.
  const Customer::Ptr record = _customer->state();
  // An empty list is written back too: removing the only address is an edit like any other.
  if (record && CustomerAddressRules::same(_working, record->addresses)) return;
  QPointer<CustomerPageCustomerAddress> self(this);
  // The delay is 1000 ms under a single tag. The callback reads _working when it runs, not when it
  // was scheduled, so it writes the newest list whichever change started the wait.
  Debouncer::debounce(writeBackTag(), kWriteBackMs, this, [self] {
    if (!self) return;
    const CustomerAddressRules::List list = self->_working;
    CustomerEdit::edit(*self->_customer, [&](Customer& c) { c.addresses = list; });
  });
}

void CustomerPageCustomerAddress::onAddAddress() {
  const Customer::Ptr record = _customer->state();
  CustomerAddressRules::List list = _working;
  list.append(CustomerAddressRules::newAddress(record ? *record : Customer{}));
  _setWorking(std::move(list), true);
}

void CustomerPageCustomerAddress::onFieldChange(int position, const QString& field, const QString& text) {
  if (position < 0 || position >= _working.size() || !_working[position]) return;
  CustomerAddressRules::List list = _working;
  // The address is replaced by a changed copy, since the record may share the old object. A field
  // name outside these six leaves the copy as it was.
  list[position] = _working[position]->copyWith([&](CustomerAddress& a) {
    if (field == u"street") a.street = text;
    else if (field == u"address2") a.address2 = text;
    else if (field == u"organization") a.organization = text;
    else if (field == u"city") a.city = text;
    else if (field == u"state") a.state = text;
    else if (field == u"postalCode") a.postalCode = text;
  });
  // No rebuild here: it would replace the input while the user is typing in it.
  _setWorking(std::move(list), false);
}

void CustomerPageCustomerAddress::onMoveCard(int position, const QString& direction) {
  // Edits typed into the cards land on the addresses they were typed for before any moves.
  Debouncer::flushPrefixed(CustomerEdit::kTagPrefix + "address/");
  const CustomerAddressRules::List list = CustomerAddressRules::moved(_working, position, direction);
  // This compares pointers, which is enough: a refused move returns the very same entries, while a
  // real one puts new copies in both places.
  if (list == _working) return;
  _setWorking(list, true);
}

void CustomerPageCustomerAddress::onRemoveAddress(int position) {
  // Waiting edits carry a position. If one ran after entry 1 was removed, text typed for entry 2
  // would miss its address, which has become entry 1.
  Debouncer::flushPrefixed(CustomerEdit::kTagPrefix + "address/");
  if (position < 0 || position >= _working.size()) return;
  CustomerAddressRules::List list = _working;
  list.removeAt(position);
  _setWorking(std::move(list), true);
}

QCoro::Task<> CustomerPageCustomerAddress::onOpenMap(int position) {
  QPointer<CustomerPageCustomerAddress> self(this);
  // Brings the text just typed into _working before the address is read. The prefix ends in a
  // slash, so flushing "address/1/" leaves "address/10/" alone.
  Debouncer::flushPrefixed(CustomerEdit::kTagPrefix + CustomerPageAddressCard::tagPrefix(position));
  if (position < 0 || position >= _working.size() || !_working[position]) co_return;
  // A copy, because _working can change or vanish while the lookup is awaited.
  const CustomerAddress address = *_working[position];
  const auto data = DataService::storeData();
  const QString key = data ? data->googleMapKey.value_or(QString()) : QString();
  // The map opens in any case: with no result or a failed lookup, only lat and lng stay unset.
  CustomerAddressMapDto map{.toggleMap = true};
  try {
    const QList<Json> results = co_await GeocodingService::getGeocodingResult(address, key);
    if (const auto found = GeocodingService::firstPosition(results)) {
      map.lat = found->first;
      map.lng = found->second;
    }
  } catch (const std::exception& e) {
    qCDebug(lcUi).noquote() << "address map: no position:" << e.what();
  }
  if (!self) co_return;
  AppWideProviders::holder<CustomerAddressMap>(AppWideProviders::customerAddressMap)->setCustomerAddressMap(map);
}

}  // namespace landscape
