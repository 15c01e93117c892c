#pragma once

#include <QString>
#include <functional>

// Lets the foundation translate label keys without knowing the translation tables,
// which live above it. The UI runtime installs the real lookup at start-up; until
// then (and in foundation tests) a key translates to itself.
class TranslationHook {
 public:
  using Lookup = std::function<QString(const QString& key)>;

  static void install(Lookup lookup);
  static QString tr(const QString& key);
};
