#pragma once

#include <QList>
#include <QString>
#include <memory>
#include <optional>

#include "utils/record.h"


// Tip suggestions that replace the general ones for the order types they name. Compared by
// identity.
struct SpecificTipSuggestion {
  qint64 id = 0;
  qint64 specificTipId = 0;    // carried only
  QList<qint64> orderTypeIds;  // 0 for orders without a type, 1 to 6 the order types
  std::optional<double> tip1Perc;
  std::optional<double> tip2Perc;
  std::optional<double> tip3Perc;
  std::optional<double> tip4Perc;
  std::optional<double> tip1Amt;
  std::optional<double> tip2Amt;
  std::optional<double> tip3Amt;
  std::optional<double> tip4Amt;
  std::optional<qint64> defaultTipPercIndex;  // 1 to 4
  std::optional<qint64> defaultTipAmtIndex;   // 1 to 4

  // The entry's percentages (or amounts) above 0, ascending, duplicates kept.
  QList<double> getPercentTipsList() const;
  QList<double> getAmountTipsList() const;
  // Whether the entry applies to the order type: "" is 0, "delivery" … "sale" 1 to 6, any
  // other text -1 (so it matches only an entry listing -1).
  bool containsOrderType(const QString& orderType) const;

  POS_IDENTITY_RECORD(SpecificTipSuggestion)
};

// The store's tip suggestions and card/cash price adjustment. Percentages are numbers of
// percent (15 is 15 %), amounts dollars.
struct TipsSetting {
  std::optional<qint64> id;
  std::optional<QString> branchId;
  std::optional<QString> companyId;
  double tipsThreshold = 0.0;  // below it fixed amounts are suggested, above it percentages
  bool isTipBeforeTax = false;
  bool isTipAfterOrderDiscount = false;
  double tip1Perc = 0.0;
  double tip2Perc = 0.0;
  double tip3Perc = 0.0;
  double tip4Perc = 0.0;
  double tip1Amt = 0.0;
  double tip2Amt = 0.0;
  double tip3Amt = 0.0;
  double tip4Amt = 0.0;
  // Carried only.
  std::optional<double> creditCardTipRate;
  std::optional<qint64> serviceChargeCondition;
  std::optional<double> serviceChargePercentage;
  std::optional<qint64> gratutityCondition;
  std::optional<double> gratutityPercentage;
  qint64 paymentAdjustmentType = 0;  // 0 card surcharge, 1 cash discount, otherwise neither
  QString ccSurchargeDisplayName;
  QString cashDiscountDisplayName;
  double ccSurchargeValue = 0.0;
  qint64 ccSurchargeFlag = 0;  // 0: the value is a percentage, otherwise an amount
  double cashDiscountValue = 0.0;
  qint64 cashDiscountFlag = 0;  // 0: the value is a percentage, otherwise an amount
  bool ccSurchargeDisplayOnly = false;
  ReadOnlyList<QString> branchIds;  // carried only
  ReadOnlyList<std::shared_ptr<SpecificTipSuggestion>> specificTipSuggestionList;
  std::optional<qint64> defaultTipPercIndex;  // 1 to 4
  std::optional<qint64> defaultTipAmtIndex;   // 1 to 4

  // The tips to offer for an order type, ascending: those of the first specific suggestion
  // that applies to it (even when it offers none), else the general ones above 0.
  QList<double> getPercentTipsList(const QString& orderType) const;
  QList<double> getAmountTipsList(const QString& orderType) const;

  POS_RECORD(TipsSetting)
};

// Field kinds holding these records, converted once in their source.
POS_FIELD_KIND(ReadOnlyList<std::shared_ptr<SpecificTipSuggestion>>);
POS_FIELD_KIND(std::optional<TipsSetting>);
