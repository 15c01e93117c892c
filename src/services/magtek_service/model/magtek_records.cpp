#include "services/magtek_service/model/magtek_records.h"

#include "models/store/payment/masked_record.h"
#include "utils/record_kit.h"

POS_RECORD_FIELDS(MagtekDevice, POS_FIELD(name).required(), POS_FIELD(macAddress).required())

POS_RECORD_FIELDS(MagtekEvent, POS_FIELD(eventType).required(), POS_FIELD(data).required())

POS_RECORD_FIELDS(MagtekTransactionInput, POS_FIELD(transactionType), POS_FIELD(amount))

namespace {
void _maskData(MagtekEncryptedData& r) { CardTextMask::hide(r.data); }
void _maskInput(MagtekDataInput& r) {
  if (r.encryptedData) _maskData(*r.encryptedData);
}
void _maskRequest(MagtekTransactionRequest& r) {
  if (r.dataInput) _maskInput(*r.dataInput);
}
}  // namespace

POS_MASKED_RECORD_FIELDS(MagtekEncryptedData, _maskData, POS_FIELD(dataType), POS_FIELD(data))

POS_MASKED_RECORD_FIELDS(MagtekDataInput, _maskInput, POS_FIELD(paymentMode), POS_FIELD(paymentType),
                         POS_FIELD(encryptedData))

POS_MASKED_RECORD_FIELDS(MagtekTransactionRequest, _maskRequest, POS_FIELD(customerTransactionID),
                         POS_FIELD(transactionInput), POS_FIELD(dataInput))

POS_RECORD_FIELDS(MagtekReferenceTransactionRequest, POS_FIELD(referenceMagTranID), POS_FIELD(tipAmount),
                  POS_FIELD(amount), POS_FIELD(totalAmount))

// The conversions of the field kinds its header names.
POS_FIELD_KIND_DEFINE(std::optional<MagtekDataInput>);
POS_FIELD_KIND_DEFINE(std::optional<MagtekEncryptedData>);
POS_FIELD_KIND_DEFINE(std::optional<MagtekTransactionInput>);
