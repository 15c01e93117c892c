#pragma once

#include <QString>

#include <optional>

#include "utils/record.h"


// One advertisement image of a branch.
struct AdImage {
  std::optional<QString> branchId;
  std::optional<qint64> imageId;  // the image among the store payload's images
  std::optional<QString> image;
  std::optional<qint64> adImageType;
  POS_RECORD(AdImage)
};

// One store branch. The terminal's own branch is stored under the preference "branch" as the
// JSON text of this writer.
struct Branch {
  std::optional<QString> id;
  std::optional<QString> companyID;
  std::optional<QString> name;
  std::optional<QString> street;
  std::optional<QString> city;
  std::optional<QString> state;
  std::optional<QString> country;
  std::optional<QString> zip;
  std::optional<QString> website;
  std::optional<QString> email;
  std::optional<QString> phone;
  std::optional<QString> fax;
  std::optional<qint64> imageID;
  std::optional<qint64> status;
  std::optional<bool> isParent;
  std::optional<bool> isDeleted;
  std::optional<bool> doAutoCloseout;
  std::optional<DateTime> autoCloseOutTime;
  std::optional<bool> isThisBranch;
  std::optional<QString> mid;
  std::optional<double> latitude;
  std::optional<double> longitude;
  ReadOnlyList<AdImage> adImages;

  // Street, city, state and zip on one line; each present part after the street is preceded
  // by ", " even when nothing comes before it.
  QString getFormattedAddress() const;

  POS_RECORD(Branch)
};

// The preference key of the stored branch.
inline constexpr const char* kStoredBranchKey = "branch";

// The name of the stored branch, or the empty text when none is stored, it has no name, or the
// stored text cannot be read as a branch.
QString storedBranchName();

// Field kinds holding these records, converted once in their source.
POS_FIELD_KIND(QList<Branch>);
POS_FIELD_KIND(ReadOnlyList<AdImage>);
POS_FIELD_KIND(std::optional<Branch>);
