#include "models/company/branch.h"

#include "utils/record_kit.h"
#include "utils/sp_utils.h"

POS_RECORD_FIELDS(AdImage,
  POS_FIELD(branchId), POS_FIELD(imageId), POS_FIELD(image), POS_FIELD(adImageType))

POS_RECORD_FIELDS(Branch,
  POS_FIELD(id), POS_FIELD(companyID), POS_FIELD(name), POS_FIELD(street), POS_FIELD(city),
  POS_FIELD(state), POS_FIELD(country), POS_FIELD(zip), POS_FIELD(website), POS_FIELD(email),
  POS_FIELD(phone), POS_FIELD(fax), POS_FIELD(imageID), POS_FIELD(status), POS_FIELD(isParent),
  POS_FIELD(isDeleted), POS_FIELD(doAutoCloseout), POS_FIELD(autoCloseOutTime),
  POS_FIELD(isThisBranch), POS_FIELD(mid), POS_FIELD(latitude), POS_FIELD(longitude),
  POS_FIELD(adImages))

QString Branch::getFormattedAddress() const {
  QString out;
  auto present = [](const std::optional<QString>& part) { return part && !part->isEmpty(); };
  if (present(street)) out += *street;
  for (const auto* part : {&city, &state, &zip}) {
    if (present(*part)) out += QStringLiteral(", ") + **part;
  }
  return out;
}

QString storedBranchName() {
  try {
    const std::optional<Branch> branch =
        SpUtil::getObj<Branch>(QString::fromLatin1(kStoredBranchKey), &Branch::fromJson);
    return branch && branch->name ? *branch->name : QString();
  } catch (const std::exception&) {
    // A damaged stored branch must not stop a transaction from being recorded.
    return QString();
  }
}

// The conversions of the field kinds its header names.
POS_FIELD_KIND_DEFINE(QList<Branch>);
POS_FIELD_KIND_DEFINE(ReadOnlyList<AdImage>);
POS_FIELD_KIND_DEFINE(std::optional<Branch>);
