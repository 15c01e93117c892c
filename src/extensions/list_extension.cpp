/*
 * Normalises a name for getTestingName by removing white space, then lower-casing.
 */
#include "extensions/list_extension.h"

#include "extensions/string_extension.h"

QString getName::_squash(const QString& text) {
  return StringExtension::removeWhiteSpaces(text).toLower();
}
