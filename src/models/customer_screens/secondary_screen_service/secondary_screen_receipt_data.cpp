#include "models/customer_screens/secondary_screen_service/secondary_screen_receipt_data.h"

#include "utils/record_kit.h"

POS_RECORD_FIELDS(SecondaryScreenReceiptData, POS_FIELD(order), POS_FIELD(themeColor),
                  POS_FIELD(terminalName).required(), POS_FIELD(posId).required(),
                  POS_FIELD(serverIp).required(), POS_FIELD(versionNumber),
                  POS_FIELD(companyId).required(), POS_FIELD(branchId).required(),
                  POS_FIELD(branchName).required(), POS_FIELD(salesPrinterId).required())
