#include "print_util/escpos/capability_profile.h"

const CapabilityProfile& CapabilityProfile::load() {
  static const CapabilityProfile profile{
      QStringLiteral("default"),
      {{0, QStringLiteral("CP437")}, {16, QStringLiteral("CP1252")}, {255, QStringLiteral("GBK")}}};
  return profile;
}
