#include "models/menu/image.h"

#include "utils/record_kit.h"

POS_RECORD_FIELDS(Image, POS_FIELD(id), POS_FIELD(imageUrl), POS_FIELD(imageName),
                  POS_FIELD(oriImageName), POS_FIELD(companyID), POS_FIELD(type))

// The conversions of the field kinds its header names.
POS_FIELD_KIND_DEFINE(QList<Image>);
POS_FIELD_KIND_DEFINE(std::optional<Image>);
