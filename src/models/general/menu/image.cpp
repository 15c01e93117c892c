/*
 * Lists the fields that make up the image record, without further logic.
 */
#include "models/general/menu/image.h"

#include "utils/record_kit.h"

POS_RECORD_FIELDS(Image, POS_FIELD(id), POS_FIELD(imageUrl), POS_FIELD(imageName),
                  POS_FIELD(oriImageName), POS_FIELD(companyID), POS_FIELD(type))
