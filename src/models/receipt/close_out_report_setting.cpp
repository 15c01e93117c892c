/*
 * Registers the fields of the close-out report layout with the record macros and defines the
 * conversion for lists of such layouts. PrinterBinding::closeOutReportOf searches such a list by
 * id.
 */
#include "models/receipt/close_out_report_setting.h"

#include "utils/record_kit.h"

// The entries name the struct's members in declaration order, and all of them are listed; a member
// added, renamed or removed in the header needs the same change here. The switches start as false,
// so a default-constructed layout has every part of the report turned off.
POS_RECORD_FIELDS(CloseOutReportSetting, POS_FIELD(id), POS_FIELD(companyID), POS_FIELD(showHeader),
                  POS_FIELD(showTimeOfActions), POS_FIELD(branchAddress), POS_FIELD(branchPhone),
                  POS_FIELD(closeOutSummary), POS_FIELD(salesBreakdown), POS_FIELD(sales),
                  POS_FIELD(paymentSummary), POS_FIELD(cashPayment), POS_FIELD(creditCardPayment),
                  POS_FIELD(creditCardSale), POS_FIELD(creditCardBank), POS_FIELD(loyalty),
                  POS_FIELD(otherPayments), POS_FIELD(prepaid), POS_FIELD(giftCardSales),
                  POS_FIELD(certificateSales), POS_FIELD(loyaltyReloads), POS_FIELD(salesSummary),
                  POS_FIELD(foodSales), POS_FIELD(salesCategory), POS_FIELD(surcharge),
                  POS_FIELD(orderSummary), POS_FIELD(bar), POS_FIELD(barBreakdown),
                  POS_FIELD(pickUp), POS_FIELD(pickUpBreakdown), POS_FIELD(delivery),
                  POS_FIELD(deliveryBreakdown), POS_FIELD(togo), POS_FIELD(togoBreakdown),
                  POS_FIELD(dineIn), POS_FIELD(dineInBreakdown), POS_FIELD(otherDetails),
                  POS_FIELD(deletedDishBreakdown), POS_FIELD(discount), POS_FIELD(unpaidOrder),
                  POS_FIELD(voidOrderBreakdown), POS_FIELD(payout), POS_FIELD(tipSummary),
                  POS_FIELD(creditCardTips), POS_FIELD(celebrationCakes), POS_FIELD(taxSummary),
                  POS_FIELD(taxInfo), POS_FIELD(averageSales), POS_FIELD(review))

// The conversions of the field kinds its header names.
POS_FIELD_KIND_DEFINE(QList<CloseOutReportSetting>);
