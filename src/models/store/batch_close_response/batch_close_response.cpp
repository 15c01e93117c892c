/*
 * Turns the outcome of a batch close into JSON under three fixed keys, using a field table built
 * on the first call and reused afterwards.
 */
#include "models/store/batch_close_response/batch_close_response.h"

#include <tuple>

#include "utils/record_kit.h"

Json BatchCloseResponse::toJson() const {
  using T = BatchCloseResponse;
  static const auto table = std::make_tuple(rec::field(&T::terminalIP, "terminalIP"),
                                            rec::field(&T::isSuccessful, "isSuccessful"),
                                            rec::field(&T::message, "message"));
  return rec::writeRecord(*this, table);
}
