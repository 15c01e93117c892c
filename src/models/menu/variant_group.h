/*
 * Declares variant groups, the variants they hold and the names of each per language. A group
 * shares ownership of its variants through pointers, whereas names are plain values stored inside
 * their owner. Groups and variants are identity records, so two objects with the same field values
 * are still distinct.
 */
#pragma once

#include "utils/record.h"


struct VariantGroupName {
  std::optional<qint64> id;
  std::optional<qint64> variantGroupID;
  // Without a language this stays 0 and not empty, so absence cannot be told from a real 0.
  qint64 languageID = 0;
  std::optional<QString> fullName;
  std::optional<QString> shortName;
  std::optional<qint64> orderIndex;
  POS_RECORD(VariantGroupName)
};

struct VariantItemName {
  std::optional<qint64> id;
  std::optional<qint64> variantID;
  qint64 languageID = 0;
  std::optional<QString> fullName;
  std::optional<QString> shortName;
  std::optional<qint64> orderIndex;
  POS_RECORD(VariantItemName)
};

// One variant (a size, say); order lines and prices name it by `id`.
struct VariantItem {
  // Plain and 0 until set, unlike the optional id of the group.
  qint64 id = 0;
  std::optional<bool> isParent;
  std::optional<qint64> parentId;
  std::optional<QString> branchId;
  // Refers back to the group by id and not by pointer, so group and variants form no ownership
  // cycle.
  std::optional<qint64> variantGroupID;
  std::optional<bool> isEnabled;
  std::optional<QString> companyID;
  std::optional<bool> isDeleted;
  std::optional<qint64> orderIndex;
  QList<VariantItemName> nameList;
  POS_IDENTITY_RECORD(VariantItem)
};

// A set of mutually exclusive variants of an item.
struct VariantGroup {
  std::optional<qint64> id;
  std::optional<qint64> parentId;
  std::optional<QString> branchId;
  std::optional<QString> companyID;
  std::optional<bool> isDeleted;
  std::optional<QString> icon;
  std::optional<QString> unicode;
  std::optional<bool> isParent;
  std::optional<bool> isActive;
  std::optional<qint64> orderIndex;
  // Copying this list copies pointers: a change to a variant shows in every group that holds it.
  QList<std::shared_ptr<VariantItem>> variantList;
  QList<VariantGroupName> nameList;
  POS_IDENTITY_RECORD(VariantGroup)
};

// Field kinds holding these records, converted once in their source.
POS_FIELD_KIND(QList<VariantGroupName>);
POS_FIELD_KIND(QList<VariantItemName>);
POS_FIELD_KIND(QList<std::shared_ptr<VariantGroup>>);
POS_FIELD_KIND(QList<std::shared_ptr<VariantItem>>);
POS_FIELD_KIND(std::shared_ptr<VariantGroup>);
