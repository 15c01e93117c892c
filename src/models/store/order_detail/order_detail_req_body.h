#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "utils/record.h"


struct ComboItem;

// A special request of an item line being edited. The lists that hold these are always
// written empty.
struct OrderDetailReqBodySpecialRequest {
  std::optional<QString> prefix;
  std::optional<qint64> requestID;
  std::optional<double> price;
  POS_RECORD(OrderDetailReqBodySpecialRequest)
};

// A discount of an item line being edited; always written as an empty list.
struct OrderDetailReqBodyDiscount {
  std::optional<QString> discountType;
  std::optional<double> value;
  std::optional<QString> name;
  POS_RECORD(OrderDetailReqBodyDiscount)
};

// One unit, or group of units, of one modifier on an item line being edited.
struct OrderDetailReqBodyModifier {
  std::optional<qint64> modifierId;
  qint64 quantity = 0;
  std::optional<double> priceOverride;
  std::optional<double> total;        // not written; null counts as 0 in every sum
  std::optional<qint64> orderIndex;   // not written; place within its modifier group

  // One entry per modifier id, in order of first appearance: the first entry's id and
  // orderIndex, the summed quantity and the summed total rounded to cents.
  static QList<OrderDetailReqBodyModifier> merge(const QList<OrderDetailReqBodyModifier>& entries);

  POS_RECORD(OrderDetailReqBodyModifier)
};

// One chosen combo item of an item line being edited.
struct OrderDetailReqBodyComboDetail {
  qint64 menuItemId = 0;
  std::optional<qint64> variantId;
  qint64 quantity = 0;
  double weight = 0.0;
  std::optional<double> priceOverride;
  std::optional<double> basePrice;  // not written
  std::optional<double> total;      // not written
  std::optional<QString> note;
  ReadOnlyList<OrderDetailReqBodySpecialRequest> specialRequestList;
  ReadOnlyList<OrderDetailReqBodyModifier> modifierList;
  std::optional<QString> comboSectionId;
  std::optional<qint64> orderIndex;  // not written

  // The same entry with its modifier entries merged per modifier.
  OrderDetailReqBodyComboDetail withMergedModifiers() const;

  POS_RECORD(OrderDetailReqBodyComboDetail)
};

// The editable body of one item line while its option dialogs are open. Written as the body
// that replaces a line; the fields marked "not written" stay on the terminal.
struct OrderDetailReqBody {
  qint64 seat = 0;
  std::optional<QString> modifiedBy;
  std::optional<QString> orderType;
  std::optional<qint64> variantId;
  qint64 quantity = 0;
  std::optional<double> weight;
  std::optional<double> priceOverride;
  std::optional<double> basePrice;   // not written
  double modifierTotal = 0.0;        // not written
  double comboTotal = 0.0;           // not written
  double total = 0.0;                // not written; one unit of the line
  std::optional<qint64> menuId;      // not written
  std::optional<qint64> menuItemId;  // not written
  std::optional<QString> note;
  ReadOnlyList<OrderDetailReqBodySpecialRequest> specialRequestList;
  ReadOnlyList<OrderDetailReqBodyModifier> modifierList;
  ReadOnlyList<OrderDetailReqBodyComboDetail> comboDetailsList;
  ReadOnlyList<OrderDetailReqBodyDiscount> discountList;

  // The same body with the modifier entries merged per modifier, on the line and inside
  // each combo entry.
  OrderDetailReqBody withMergedModifiers() const;

  POS_RECORD(OrderDetailReqBody)
};

// Field kinds holding these records, converted once in their source.
POS_FIELD_KIND(ReadOnlyList<OrderDetailReqBodyComboDetail>);
POS_FIELD_KIND(ReadOnlyList<OrderDetailReqBodyDiscount>);
POS_FIELD_KIND(ReadOnlyList<OrderDetailReqBodyModifier>);
POS_FIELD_KIND(ReadOnlyList<OrderDetailReqBodySpecialRequest>);
