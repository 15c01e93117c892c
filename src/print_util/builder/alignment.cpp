/*
 * Maps an alignment to its text name; a value outside the three enumerators gives the left name.
 */
#include "print_util/builder/alignment.h"

QString alignmentName(Alignment alignment) {
  switch (alignment) {
    case Alignment::left: return QStringLiteral("Alignment.left");
    case Alignment::right: return QStringLiteral("Alignment.right");
    case Alignment::center: return QStringLiteral("Alignment.center");
  }
  return QStringLiteral("Alignment.left");
}
