#include "models/customer_screens/secondary_screen_service/secondary_screen_payment_data.h"

#include "utils/record_kit.h"

POS_RECORD_FIELDS(PaymentDataTipSelection, POS_FIELD(percentage), POS_FIELD(amount),
                  POS_FIELD(index), POS_FIELD(isDefaultTip).required())

POS_RECORD_FIELDS(SecondaryScreenPaymentData, POS_FIELD(order), POS_FIELD(ccSurcharge),
                  POS_FIELD(themeColor), POS_FIELD(tipsSetting), POS_FIELD(terminalName).required(),
                  POS_FIELD(posId).required(), POS_FIELD(serverIp).required(),
                  POS_FIELD(versionNumber), POS_FIELD(companyId).required(),
                  POS_FIELD(branchId).required(), POS_FIELD(terminalType).required(),
                  POS_FIELD(terminalIp).required(), POS_FIELD(hardwareSerialNumber),
                  POS_FIELD(requiredSignature).required(), POS_FIELD(requireCCSurcharge).required(),
                  POS_FIELD(staffId).required())

// The conversions of the field kinds its header names.
POS_FIELD_KIND_DEFINE(ReadOnlyList<PaymentDataTipSelection>);
