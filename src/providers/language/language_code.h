#pragma once

#include <functional>
#include <memory>

#include "utils/async/state_holder.h"

// The current language id that screens watch (1 English, 2 the branch's second language),
// under the provider "languageCodeProvider". Starts from the preference "currentLanguage";
// switching it does not store the preference (the language buttons do that).
class LanguageCode : public ValueHolder<qint64> {
  Q_OBJECT

 public:
  static inline const QString providerName = QStringLiteral("languageCodeProvider");

  LanguageCode();

  // Declares the provider (once, at start-up or in a test).
  static void defineProvider();
  static std::shared_ptr<LanguageCode> read();
  // The language chosen now; 1 (the store's first language) when the holder is not there.
  static qint64 current();

  // Renews the language refresh key, then switches the state to `languageId`.
  void setLanguageCode(qint64 languageId);

  // What renews the refresh key; installed by the holder of that key. Without one, only the
  // state changes.
  static void setRefreshKeyRenewer(std::function<void()> renew);
};
