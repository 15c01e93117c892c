#pragma once

#include "utils/record.h"


// A picture kept by the store; other records name it by `id`.
struct Image {
  std::optional<qint64> id;
  std::optional<QString> imageUrl;
  std::optional<QString> imageName;
  std::optional<QString> oriImageName;
  std::optional<QString> companyID;
  std::optional<qint64> type;
  POS_RECORD(Image)
};

// Field kinds holding these records, converted once in their source.
POS_FIELD_KIND(QList<Image>);
POS_FIELD_KIND(std::optional<Image>);
