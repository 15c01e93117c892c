#pragma once

#include "models/order/order_type.h"
#include "utils/record.h"

// An order type for which a tax does not apply.
struct TaxOrderType {
  std::optional<qint64> taxId;
  std::optional<qint64> orderTypeId;
  std::optional<qint64> parentTaxId;
  std::optional<qint64> parentOrderTypeId;
  std::optional<OrderType> orderType;
  POS_RECORD(TaxOrderType)
};

// A tax of the store. The store server computes taxes; the terminal carries these.
struct Tax {
  std::optional<qint64> id;
  std::optional<qint64> taxSectionId;
  std::optional<QString> name;
  std::optional<QString> description;
  std::optional<QString> taxNumber;
  std::optional<QString> branchId;
  std::optional<QString> companyId;
  std::optional<double> rate;
  std::optional<bool> isParent;
  std::optional<qint64> parentId;
  std::optional<bool> isEnabled;
  std::optional<qint64> orderIndex;
  std::optional<bool> inclusiveTax;
  ReadOnlyList<TaxOrderType> excludedOrderTypes;
  POS_RECORD(Tax)
};

// The store's tax section.
struct TaxSection {
  std::optional<qint64> id;
  std::optional<double> serviceTaxPerc;
  POS_RECORD(TaxSection)
};

// Field kinds holding these records, converted once in their source.
POS_FIELD_KIND(QList<Tax>);
POS_FIELD_KIND(ReadOnlyList<TaxOrderType>);
POS_FIELD_KIND(std::optional<Tax>);
POS_FIELD_KIND(std::optional<TaxSection>);
