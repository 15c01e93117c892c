#include "utils/selected_item_utils.h"

int SelectedItemUtils::bitOf(const QString& kind) {
  if (kind == "breakline") return 2;
  if (kind == "detail") return 4;
  if (kind == "combo_detail") return 8;
  if (kind == "combo_modifier" || kind == "modifier") return 16;
  if (kind == "special_request" || kind == "modifier_special_request" || kind == "combo_special_request" ||
      kind == "combo_modifier_special_request")
    return 32;
  return 0;
}

int SelectedItemUtils::getSelectionCode(const QList<QString>& kinds) {
  int code = 0;
  for (const QString& kind : kinds) code |= bitOf(kind);
  return code == 0 ? 1 : code;
}
