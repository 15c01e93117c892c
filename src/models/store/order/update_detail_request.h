#pragma once

#include <QString>
#include <optional>

#include "models/dto/order/selected_order_item.h"
#include "models/store/request_record.h"

// One change to one selected row of an order (delete, quantity, price, weight, note, comp,
// seat, discount, surcharge, special request). Each action sets only its own fields; all 19
// keys are written, nulls included, and the requests of one action go as one JSON array.
struct UpdateDetailRequest {
  std::optional<QString> itemID;
  std::optional<QString> itemType;
  std::optional<QString> detailParentID;
  std::optional<QString> note;
  std::optional<double> price;
  std::optional<qint64> quantity;
  std::optional<double> ptn;  // weight
  std::optional<qint64> seat;
  std::optional<QString> deletedBy;
  std::optional<QString> deleteReason;
  std::optional<QString> discountType;
  std::optional<double> value;
  std::optional<QString> name;
  std::optional<QString> surchargeName;
  std::optional<QString> surchargeType;
  std::optional<QString> staff;
  std::optional<QString> prefix;
  std::optional<qint64> requestID;
  std::optional<QString> requestType;

  // A break line is deleted as a "detail"; a modifier by its modifier item's id.
  static UpdateDetailRequest createDeleteRequest(const SelectedOrderItem& item, std::optional<QString> deletedBy,
                                                 std::optional<QString> reason);
  static UpdateDetailRequest createSetQuantityRequest(const SelectedOrderItem& item, qint64 quantity);
  static UpdateDetailRequest createPriceOverrideRequest(const SelectedOrderItem& item, double price);
  // A special request added to the selected row; `requestType` stays null for a row that
  // takes none, and such a request is not to be sent (see `isSendableSpecialRequest`).
  static UpdateDetailRequest createSetSpecialRequestRequest(const SelectedOrderItem& item, const QString& prefix,
                                                            qint64 requestId, std::optional<double> price);
  bool isSendableSpecialRequest() const { return requestType && !requestType->isEmpty(); }

  POS_REQUEST_RECORD(UpdateDetailRequest)
};
