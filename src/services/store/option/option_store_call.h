#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <exception>
#include <optional>

#include "models/order/order_combo_detail.h"
#include "models/order/order_detail.h"
#include "models/store/order_detail/order_detail_req_body.h"
#include "services/store/option/option_rules.h"

// The front ends that change a line the store already holds, one store call per tap (the
// kiosk's option steps), ask the option rules for the tap's answer and then make the one call
// that gives the store's line that answer. This is that call, worked out from the line before
// the tap and the rules' answer, and its sending through the option services.
namespace options {

struct StoreCall {
  enum class Kind {
    none,               // the answer changes nothing the store holds
    toggleOption,       // an option on, or off (in a group of one, the store's toggle replaces)
    setOptionQuantity,  // an option's quantity, above 0
    setVariant,         // the line's variant, or a combo choice's
    addChoice,          // one more of a combo item (in a section of one, the store's add replaces)
    removeChoice,       // one less of a combo item
  } kind = Kind::none;
  qint64 id = 0;  // the option, the variant or the combo item's menu item
  qint64 quantity = 0;
  QString sectionId;                  // the combo section of a choice, or of `comboChoice`
  std::optional<qint64> comboChoice;  // the combo choice whose own option or variant changes
  bool operator==(const StoreCall&) const = default;
};

// A call's failure, if any (the exception its service threw).
struct CallFailure {
  std::exception_ptr error;
  explicit operator bool() const { return bool(error); }
  // Throws the failure again, where a guarded action reads it.
  void rethrow() const {
    if (error) std::rethrow_exception(error);
  }
};

// The call that takes the store's line from `before` to `after`, the rules' answer to `tap`.
StoreCall storeCallOf(const OrderDetailReqBody& before, const OrderDetailReqBody& after, const Tap& tap);

// The calls that bring a line the store has just added (`line`, of the rules' item) to what the
// rules put on a new line: its default variant, then the defaults of its option groups, then the
// default choices of its sections. A group or a section in which the line holds a pick that a new
// line would not have keeps what it holds: no default is added beside the store's pick (in a
// group or section of one, the store's toggle would replace it). Made again after each call, the
// list goes on where the last one left off, so a front end may send them all or one at a time.
QList<StoreCall> newLineCalls(const OptionRules& rules, const OrderDetail& line);
// The same for a combo choice the store has just added to a line of the rules' combo: its
// default size and the defaults of its own option groups.
QList<StoreCall> newChoiceCalls(const OptionRules& rules, const OrderComboDetail& choice);

// Sends `call` for the line of `item` the option page edits (a combo choice's own option or
// variant: that of the selected combo line), through the option services: their holders then
// show the store's answer. A call the store refuses, or that cannot be made, comes back as its
// failure, for the caller to rethrow where its guarded action reads it; `Kind::none` sends
// nothing. Both arguments must outlive the call: pass named values, never temporaries.
QCoro::Task<CallFailure> sendStoreCall(const StoreCall& call, const MenuItem::Ptr& item);

}  // namespace options
