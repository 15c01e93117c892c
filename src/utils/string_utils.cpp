#include "utils/string_utils.h"

#include <QRegularExpression>

QString StringUtils::formatPhoneNumber(const QString& text) {
  const QRegularExpression digitsOnly(QStringLiteral("^[0-9]+\\z"));
  if (text.size() != 10 || !digitsOnly.match(text).hasMatch()) return QString();
  return text.left(3) + u'-' + text.mid(3, 3) + u'-' + text.mid(6);
}
