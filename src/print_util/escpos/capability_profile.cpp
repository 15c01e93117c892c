/*
 * Keeps one shared printer profile and finds code table numbers in it by exact name; CP1252 gives
 * 16, and so does a name that is not listed.
 */
#include "print_util/escpos/capability_profile.h"

#include "print_util/escpos/code_pages.h"

const CapabilityProfile& CapabilityProfile::load() {
  static const CapabilityProfile profile{
      QStringLiteral("default"),
      {{0, QStringLiteral("CP437")}, {16, QStringLiteral("CP1252")}, {255, QStringLiteral("GBK")}}};
  return profile;
}

int CapabilityProfile::tableOf(const QString& codePageName) const {
  for (const CodePage& page : codePages) {
    if (page.name == codePageName) return page.id;
  }
  return CodePage1252::escPosTable;
}
