#pragma once

#include <QString>

// One value of a Windows registry key, as the remote-assistance panel reads it.
struct RegistryKeyValuePair {
  static inline const QString kNonString = QStringLiteral("Non-string content.");

  QString key;
  QString value;  // the content of a string value; kNonString for any other kind
};
