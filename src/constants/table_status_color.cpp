/*
 * Finds a table status's colour by a linear, case-sensitive search of a small constant table.
 */
#include "constants/table_status_color.h"

#include <array>
#include <utility>

std::optional<QString> TableStatusColor::fromValue(const QString& tableStatus) {
  static const std::array<std::pair<const char16_t*, const char16_t*>, 8> colors{{
      {u"sent", u"FF6B00"},
      {u"seated", u"FFE600"},
      {u"check", u"1895E7"},
      {u"paid", u"56D02B"},
      {u"reserved", u"DA144F"},
      {u"share", u"742BD0"},
      {u"open", u"FFE600"},
      {u"available", u"6BBDBE"},
  }};
  // The match is copied into a new QString; an empty or differently cased status falls through to
  // nullopt.
  for (const auto& [status, color] : colors)
    if (tableStatus == QStringView(status)) return QString::fromUtf16(color);
  return std::nullopt;
}
