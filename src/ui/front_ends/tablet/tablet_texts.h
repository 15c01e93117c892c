#pragma once

#include <QString>

#include "ui/runtime/translations.h"

namespace tablet {

// A guest text of the tablet: its translation, or the English words while the translation tables
// have no such key.
inline QString say(const char* key, const char* english) {
  const QString k = QString::fromLatin1(key);
  return Translations::instance().contains(k) ? i18n(k) : QString::fromUtf8(english);
}

// The guest's words for an order another terminal holds now, shown read-only here.
inline QString orderHeldElsewhereText() {
  return say("tabletOrder.error.orderHeldElsewhere", "This order is open on another terminal now. Please ask a server.");
}

}  // namespace tablet
