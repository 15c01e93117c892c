#pragma once

#include "models/store/payment/card_text_mask.h"
#include "utils/record.h"

// Field tables of records that carry card data. The same members as POS_RECORD_FIELDS /
// POS_IDENTITY_RECORD_FIELDS, except the text form: it prints a copy after `mask` (a function
// `void mask(T&)`) has hidden the card data, so a logged record never shows it.
#define POS_MASKED_WRITER_AND_TEXT_(T, mask)                                    \
  Json T::toJson() const { return ::rec::writeRecord(*this, T##_RecordTable::get()); } \
  void T::appendJson(::rec::TextOut& out) const {                               \
    ::rec::appendRecordText(out, *this, T##_RecordTable::get());                \
  }                                                                             \
  QString T::toString() const {                                                 \
    T shown = *this;                                                            \
    mask(shown);                                                                \
    return ::rec::recordText(shown, #T, T##_RecordTable::get());                \
  }

#define POS_MASKED_RECORD_FIELDS(T, mask, ...)                                  \
  POS_RECORD_TABLE_(T, __VA_ARGS__)                                             \
  T T::fromJson(const JsonView& json) {                                         \
    T record{};                                                                 \
    ::rec::readFields(json, record, T##_RecordTable::get());                    \
    return record;                                                              \
  }                                                                             \
  T T::fromJson(const Json& json) {                                             \
    T record{};                                                                 \
    ::rec::readFields(json, record, T##_RecordTable::get());                    \
    return record;                                                              \
  }                                                                             \
  POS_MASKED_WRITER_AND_TEXT_(T, mask)                                          \
  bool T::operator==(const T& other) const {                                    \
    return ::rec::recordEquals(*this, other, T##_RecordTable::get());           \
  }                                                                             \
  size_t T::hashValue() const { return ::rec::recordHash(*this, #T, T##_RecordTable::get()); }

#define POS_MASKED_IDENTITY_RECORD_FIELDS(T, mask, ...)                         \
  POS_RECORD_TABLE_(T, __VA_ARGS__)                                             \
  std::shared_ptr<T> T::fromJson(const JsonView& json) {                        \
    auto record = std::make_shared<T>();                                        \
    ::rec::readFields(json, *record, T##_RecordTable::get());                   \
    return record;                                                              \
  }                                                                             \
  std::shared_ptr<T> T::fromJson(const Json& json) {                            \
    auto record = std::make_shared<T>();                                        \
    ::rec::readFields(json, *record, T##_RecordTable::get());                   \
    return record;                                                              \
  }                                                                             \
  POS_MASKED_WRITER_AND_TEXT_(T, mask)
