#pragma once

#include <QString>
#include <optional>

#include "utils/record.h"


// A MagTek reader as the reader channel lists it; stored under the preference "magtekDevice".
struct MagtekDevice {
  QString name;
  QString macAddress;
  POS_RECORD(MagtekDevice)
};

// One event of the reader's event channel; eventType "0" carries the connection state.
struct MagtekEvent {
  QString eventType;
  QString data;
  POS_RECORD(MagtekEvent)
};

// The amount of an EMV authorisation at the gateway.
struct MagtekTransactionInput {
  std::optional<QString> transactionType;
  std::optional<double> amount;  // dollars
  POS_RECORD(MagtekTransactionInput)
};

// The reader's cryptogram as the gateway takes it. The text form hides `data`.
struct MagtekEncryptedData {
  std::optional<QString> dataType;  // "ARQC"
  std::optional<QString> data;
  POS_RECORD(MagtekEncryptedData)
};

struct MagtekDataInput {
  std::optional<QString> paymentMode;
  std::optional<QString> paymentType;
  std::optional<MagtekEncryptedData> encryptedData;
  POS_RECORD(MagtekDataInput)
};

// A sale ("transaction/emv"). The text form hides the cryptogram.
struct MagtekTransactionRequest {
  std::optional<QString> customerTransactionID;
  std::optional<MagtekTransactionInput> transactionInput;
  std::optional<MagtekDataInput> dataInput;
  POS_RECORD(MagtekTransactionRequest)
};

// A follow-up on an earlier gateway transaction (void, refund, tip adjust, capture,
// incremental authorisation). All four keys are written, unset ones as null.
struct MagtekReferenceTransactionRequest {
  std::optional<QString> referenceMagTranID;
  std::optional<double> tipAmount;
  std::optional<double> amount;
  std::optional<double> totalAmount;
  POS_RECORD(MagtekReferenceTransactionRequest)
};

// Field kinds holding these records, converted once in their source.
POS_FIELD_KIND(std::optional<MagtekDataInput>);
POS_FIELD_KIND(std::optional<MagtekEncryptedData>);
POS_FIELD_KIND(std::optional<MagtekTransactionInput>);
