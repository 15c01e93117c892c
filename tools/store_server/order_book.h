#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

#include "utils/json.h"

namespace store_server {

// What an order operation gives: the answer's status and either a JSON body or a refusal text.
struct Outcome {
  int status = 200;
  Json body;      // the order (or a list of orders) on success
  QString error;  // the refusal's text otherwise

  bool ok() const { return status >= 200 && status < 300; }
  static Outcome of(Json body) { return {200, std::move(body), {}}; }
  static Outcome refused(int status, QString error) { return {status, Json(), std::move(error)}; }
};

// The store's orders as the store server keeps them: every order a JSON tree the terminal's
// Order record reads, each terminal (by its "pos_id") holding at most one locked, every change
// priced again from its lines. Money is summed in cents. The orders, the locks and the next
// sequence number are kept in one file, written whole to a new file that replaces the old one,
// so a restart finds them and a crash never leaves half a file.
class OrderBook {
 public:
  static inline const QString kNoPermission = QStringLiteral("You have no permission for this order");
  static inline const QString kNoLockedOrder = QStringLiteral("No order is locked by this terminal");

  // `store`: the store payload (menu items, taxes, settings); `file`: where the orders are kept
  // (nothing kept when empty).
  OrderBook(Json store, QString file);

  // Reads the kept file; true when there was none. A file that does not read is left as it is
  // (for a person to look at) and the book starts empty: `error` says why.
  bool load(QString* error = nullptr);
  // Called after every change with the order, the device that changed it.
  void setOnChange(std::function<void(const Json& order, const QString& device)> onChange) {
    _onChange = std::move(onChange);
  }
  // Called when the kept file could not be written.
  void setOnSaveFailure(std::function<void(const QString&)> onFailure) { _onSaveFailure = std::move(onFailure); }
  // The clock of created and sent times (the system's unless set).
  void setNow(std::function<QDateTime()> now) { _now = std::move(now); }

  // --- reading ---
  std::optional<Json> order(const QString& id) const;
  QList<Json> orders() const;
  QString lockedBy(const QString& orderId) const;    // the device, empty when none
  QString lockedOrder(const QString& device) const;  // the order id, empty when none
  qint64 nextSequence() const { return _nextSequence; }

  // --- life and locks ---
  // A new open order from the query values of the create call, locked by `device`.
  Outcome create(const QString& device, const QHash<QString, std::optional<QString>>& query);
  Outcome lock(const QString& device, const QString& orderId);
  void unlock(const QString& device);
  Outcome locked(const QString& device) const;
  // Changes the order that `device` holds locked (kNoPermission when none) and prices it again.
  // `change` gives a refusal or nullopt; on a refusal nothing is kept.
  Outcome change(const QString& device, const std::function<std::optional<Outcome>(Json& order)>& change);

  // --- lines (each on the locked order) ---
  Outcome addItem(const QString& device, const Json& body);
  Outcome updateLines(const QString& device, const QString& what, const Json& body);
  Outcome deleteLines(const QString& device, const Json& body);
  Outcome replaceLine(const QString& device, const QString& detailId, const Json& body);
  Outcome send(const QString& device, const std::optional<QStringList>& detailIds);
  // --- a line's options, priced from the served menu (order_book_options.cpp) ---
  // Whole new lines (a JSON array), each with its variant, modifiers and combo choices.
  Outcome addLines(const QString& device, const Json& body);
  Outcome setVariant(const QString& device, const QString& detailId, qint64 variantId);
  // A modifier of a line, or of a combo choice when `onChoice` (`holderId` then names the choice).
  Outcome toggleModifier(const QString& device, const QString& holderId, qint64 modifierId, bool onChoice);
  Outcome setModifierQuantity(const QString& device, const QString& holderId, qint64 modifierId, bool onChoice,
                              qint64 quantity);
  Outcome removeModifier(const QString& device, const QString& holderId, qint64 modifierId, bool onChoice);
  // A choice of a combo section on the combo line `detailId`; `value` is an open item's price
  // or a weighed item's weight.
  Outcome addComboChoice(const QString& device, const QString& detailId, const QString& sectionId, qint64 itemId,
                         std::optional<double> value);
  Outcome removeComboChoice(const QString& device, const QString& detailId, const QString& choiceId);
  Outcome setComboChoiceVariant(const QString& device, const QString& detailId, const QString& choiceId,
                                qint64 variantId);
  // The lines of {"detailIDs", "deletedBy", "deleteReason"} taken off as deleteLines does.
  // The entries of the batch deletion for a deletion by ids (`detailIDs`, who and why); not an
  // array when the body does not read.
  static Json lineDeletions(const Json& body);
  Outcome deleteItems(const QString& device, const Json& body);
  // The first live line of the locked order that lacks a required variant, modifier or combo
  // choice (or has more than a group allows): 200 with {"detailID", "reason"}; 204 when none.
  Outcome incompleteLine(const QString& device) const;
  // --- the whole order ---
  Outcome setDiscount(const QString& device, const QString& name, const QString& type, double value,
                      const QString& staff);
  Outcome setSurcharge(const QString& device, const QString& name, const QString& type, double value,
                       const QString& staff);
  Outcome payCash(const QString& device, double handed);
  // A card approval is one payment: one whose POSReferenceNumber an order holds already is not
  // recorded again, and the answer is that order as it is (`alreadyHeld` set).
  Outcome payCard(const QString& device, const Json& transaction, bool* alreadyHeld = nullptr);
  // `guests` guests at the order: one seat entry per guest besides the shared seat 0 (the
  // terminals' seat column reads them so); an empty seat above the count goes, a seat that holds
  // lines stays.
  static void seatGuests(Json& order, qint64 guests);
  // Unsent lines wait as "hold" until a send.
  Outcome hold(const QString& device);
  Outcome voidOrder(const QString& device, const QString& orderId, const QString& by, const QString& authorizedBy,
                    const QString& reason);
  // Equal checks of the locked order's lines; the first check keeps the order's id.
  Outcome splitEvenly(const QString& device, qint64 count);
  // Checks of these amounts (cents, adding up to the balance): each carries every line at its
  // amount's part, its sums shared out in proportion; the first keeps the order's id.
  Outcome splitByAmounts(const QString& device, const QList<qint64>& cents);
  // One check per seat with lines: the first keeps the order's id, the others are new orders.
  Outcome splitBySeat(const QString& device);
  // Checks made by hand: `checks` is the terminal's list of checks, each a list of pieces
  // ({"id": line, "splits": how many checks share the piece}). A piece on one check goes
  // whole, a shared one as its share; what no check was given stays on the order's own id.
  Outcome splitByItem(const QString& device, const Json& checks);
  // The locked order takes in the lines of the others (open, unpaid, held by no other
  // terminal); each of them is left "combined", without lines, naming the order that took
  // them. The pieces of a split that meet again become the line they came from.
  Outcome combine(const QString& device, const QStringList& orderIds, const QString& by, const QString& authorizedBy);
  // Moves lines between the locked order and another open one: `away` from this order to the
  // other, `back` from the other to this one, each onto the seat of its number; both are
  // priced again. A bar tab's move goes to an open bar order only.
  Outcome transferLines(const QString& device, const QString& otherId, const QStringList& away,
                        const QStringList& back, bool toBarTab);
  // Opens again a paid order this terminal holds; its payments (given back by the terminal
  // first) come off, a bar tab's card hold stays.
  Outcome reopen(const QString& device);
  // The card hold of a bar tab: the terminal's approval, or an empty object to take it off.
  // An approval of the transaction the order holds already (an increment) raises the amount.
  Outcome setAuthorization(const QString& device, const Json& body);
  // Parties of the floor: each open table order is a party of its own ("party-" and its id)
  // until it is put in another. Puts the orders of the parties `from` into the party `into`,
  // which then covers their tables too.
  Outcome combineParties(const QString& into, const QStringList& from);
  // The party covers these tables besides its orders' own (the tables of a combined order).
  Outcome addPartyTables(const QString& partyId, const QStringList& tables);
  // The party's orders move to another table.
  Outcome moveParty(const QString& partyId, const QString& table);
  // The orders of a party, in the order they were made.
  QList<Json> partyOrders(const QString& partyId) const;
  static QString partyOf(const Json& order);
  // A table order is on the floor from its making until its party is cleared, open or paid.
  static bool onTheFloor(const Json& order);
  // Its table's state: "seated", "sent" once the kitchen has a line, "check" once the check was
  // asked for, "paid".
  static QString tableStatus(const Json& order);
  // The party leaves its tables; its orders stay as they are.
  Outcome clearParty(const QString& partyId);
  // The guests of the order this terminal holds asked for the check.
  Outcome checkRequested(const QString& device);
  // The tip of the card payment named by its POS reference on an order, open or paid, as a
  // later tip adjustment of the card charge sets it.
  Outcome setCardTip(const QString& orderId, const QString& reference, double tip, const QString& device);
  // A change of the order `orderId` whoever holds no lock on it (or `device` does), priced
  // again and kept; refused as `change` is.
  Outcome changeOrder(const QString& orderId, const QString& device,
                      const std::function<std::optional<Outcome>(Json& order)>& change);
  // The lines `ids` of the locked order take the order type `type` (and its taxes).
  Outcome setLineOrderType(const QString& device, const QStringList& ids, const QString& type);
  // One more receipt of the order came out (a terminal counts a print once it was made).
  Outcome countPrint(const QString& orderId, const QString& device);

  // Prices an order again from its lines and payments (public for the tests of the sums).
  void reprice(Json& order) const;

 private:
  const Json* _menuItem(qint64 id) const;
  Json _taxesOf(const Json& item, const QString& orderType) const;
  void _changed(const Json& order, const QString& device);
  // The checks of a split kept, each under its id (new ids listed), the first told as changed.
  Outcome _keepChecks(Json& checks, const QString& device);
  bool _save(QString* error) const;
  Json _newLine(const Json& item, const Json& body, const QString& orderType) const;
  Outcome _setOrderAdjustment(const QString& device, bool discount, const QString& name, const QString& type,
                              double value, const QString& staff);
  QString _newId(const char* prefix);
  // Keeps changed orders (each priced again) and tells of each once the file is written.
  void _keep(QList<Json> changed, const QString& device);
  // The lock of another terminal on `id`, or the order's state, as a refusal; nullopt when
  // this terminal may move lines of it.
  std::optional<Outcome> _mayTouch(const QString& device, const QString& id) const;
  void _retype(Json& line, const QString& orderType) const;
  // The order's seat of this number, made when it has none.
  static Json& _seatOf(Json& order, qint64 number);
  // A refusal unless the order is open.
  static std::optional<Outcome> _openOrRefused(const Json& order);
  // The variant, modifiers and combo choices a terminal's line body names, checked against the
  // menu (`variantKey`: "variantID" of a new line, "variantId" of a replaced one).
  std::optional<Outcome> _applyOptions(Json& line, const Json& item, const Json& body, const char* variantKey);
  std::optional<Outcome> _setModifiers(Json& holder, const Json& item, const Json& entries);
  Json _modifierEntry(const Json& option, qint64 groupId, const QString& holderId, qint64 quantity,
                      std::optional<double> priceOverride);
  std::optional<Outcome> _comboChoice(Json& choice, const Json& line, const Json& section, const Json& sectionItem,
                                      const Json& entry);
  // Takes off the part of a line a deletion entry names ("modifier", "combo_detail",
  // "combo_modifier" under their parent's ids): nullopt when the entry names a whole line.
  std::optional<Outcome> _deletePart(Json& order, const Json& entry) const;
  // Sets the quantity of such a part (a quantity change entry); nullopt for a whole line.
  std::optional<Outcome> _setPartQuantity(Json& order, const Json& entry) const;
  // Sets the note of a combo choice (a note change entry of "combo_detail" under its line's id);
  // nullopt for a whole line.
  static std::optional<Outcome> _setPartNote(Json& order, const Json& entry);
  // A change of the option holder `holderId` (a live line, or a combo choice when `onChoice`).
  Outcome _changeHolder(const QString& device, const QString& holderId, bool onChoice,
                        const std::function<std::optional<Outcome>(Json& holder, const Json& item, Json& line)>& f);

  Json _store;
  QString _file;
  QHash<QString, Json> _orders;
  QStringList _orderIds;          // in the order they were made
  QHash<QString, QString> _locks;  // device -> order id
  qint64 _nextSequence = 1;
  qint64 _nextId = 1;
  std::function<void(const Json&, const QString&)> _onChange;
  std::function<void(const QString&)> _onSaveFailure;
  std::function<QDateTime()> _now = [] { return QDateTime::currentDateTimeUtc(); };
};

// Money as the store keeps it.
qint64 toCents(const Json& value);
double fromCents(qint64 cents);

}  // namespace store_server
