#pragma once

#include "utils/record.h"

// Request bodies that the terminal only sends: a field table and the writer derived from it,
// without reader, text form or value equality (each value is its own request).
//
//   struct BreakLineRequest {
//     std::optional<QString> detailId;
//     qint64 seat = 0;
//     POS_REQUEST_RECORD(BreakLineRequest)
//   };
//   POS_REQUEST_FIELDS(BreakLineRequest, POS_FIELD(detailId), POS_FIELD(seat))   // in the .cpp


#define POS_REQUEST_RECORD(T) Json toJson() const;

#define POS_REQUEST_FIELDS(T, ...)                                              \
  POS_RECORD_TABLE_(T, __VA_ARGS__)                                             \
  Json T::toJson() const { return ::rec::writeRecord(*this, T##_RecordTable::get()); }

// Replies that the terminal only reads: a field table and the reader derived from it.
#define POS_REPLY_RECORD(T)                                                     \
  static T fromJson(const Json& json);                                          \
  static T fromJson(const JsonView& json);

#define POS_REPLY_FIELDS(T, ...)                                                \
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
  }
