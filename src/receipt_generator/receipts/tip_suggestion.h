#pragma once

#include "models/setting/tips_setting.h"
#include "print_util/builder/receipt_builder.h"

#include <QString>

// The block of suggested tips under a card slip: fixed amounts up to the store's
// threshold, percentages above it, with check boxes and a custom-tip line when the
// guest still writes the tip by hand.
namespace TipSuggestion {

// `base` is the amount tips are taken of (the tax is added unless tips come before
// tax); `totalWithoutTip` is what each suggested tip is added to.
void write(IReceiptBuilder& builder, const TipsSetting& tips, const QString& orderType, bool withBoxes, double base,
           double tax, double totalWithoutTip);

}  // namespace TipSuggestion
