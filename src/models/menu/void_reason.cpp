/*
 * Registers the fields of void reasons and finds the name of the default one.
 */
#include "models/menu/void_reason.h"

#include "utils/record_kit.h"

// `default` is a C++ keyword and cannot name a member, hence the separate key.
POS_RECORD_FIELDS(VoidReason, POS_FIELD(id), POS_FIELD(name), POS_FIELD(isDeleted),
                  POS_FIELD(isParent), POS_FIELD(parentId), POS_FIELD(isDefault).key("default"))

QString VoidReason::defaultName(const QList<VoidReason>& reasons) {
  for (const VoidReason& reason : reasons) {
    // The first default ends the search even when it has no name, so an empty result can also mean
    // a nameless default.
    if (reason.isDefault) return reason.name.value_or(QString());
  }
  return QString();
}

// The conversions of the field kinds its header names.
POS_FIELD_KIND_DEFINE(QList<VoidReason>);
