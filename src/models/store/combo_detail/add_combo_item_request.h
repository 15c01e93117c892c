#pragma once

#include <QString>
#include <optional>

#include "models/store/request_record.h"

struct OrderComboDetail;
struct OrderModifierDetail;

// A combo item added to the line that owns the combo. Sent as query parameters; this is the
// record's JSON form.
struct AddComboItemRequest {
  QString detailId;
  std::optional<QString> comboSectionId;
  std::optional<qint64> menuItemId;
  std::optional<double> price;

  POS_REQUEST_RECORD(AddComboItemRequest)
};

// A modifier removed from a combo line (sent as a one-element array).
struct DeleteComboModifierItemRequest {
  std::optional<QString> deletedBy;
  QString deleteReason;
  QString itemID;
  QString itemType;
  QString detailParentID;

  // Removing `modifier` from the combo line `combo`: reason "Not a right one", the modifier
  // item's id in decimal, type "combo_modifier", parent "<line id>,<combo line id>".
  static DeleteComboModifierItemRequest forComboModifier(const OrderComboDetail& combo,
                                                         const OrderModifierDetail& modifier,
                                                         std::optional<QString> deletedBy);

  POS_REQUEST_RECORD(DeleteComboModifierItemRequest)
};
