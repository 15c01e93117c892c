#pragma once

#include <QString>
#include <optional>

#include "utils/record.h"


// The store's layout of item labels. The terminal carries it with the store data unchanged;
// no printing here reads it. Its company key is "companyId".
struct LabelFormat {
  std::optional<QString> id;
  std::optional<QString> companyId;
  bool showHeader = false;
  qint64 orderNumberSize = 0;
  bool showLogo = false;
  bool showOrderTime = false;
  qint64 orderTimeSize = 0;
  bool showNumberOfOrder = false;
  bool dividedLine = false;
  bool showBody = false;
  bool itemAbbreviate = false;
  bool languageLayout = false;
  bool showPrice = false;
  bool modifierAbbreviate = false;
  bool separateModifier = false;
  bool showOrderType = false;
  bool customerInfo = false;
  bool showItemNotes = false;
  POS_RECORD(LabelFormat)
};

// Field kinds holding these records, converted once in their source.
POS_FIELD_KIND(QList<LabelFormat>);
