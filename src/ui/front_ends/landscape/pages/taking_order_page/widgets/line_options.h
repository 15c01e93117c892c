#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

#include "models/dto/order/selected_order_item.h"
#include "models/order/order_detail.h"
#include "services/store/option/option_rules.h"
#include "services/store/option/option_store_call.h"

struct ComboItem;
struct MenuItem;
struct ModifierGroup;

namespace landscape {

// The option panels' view of one selected row of the order on screen (an item line, or a
// chosen item of a combo line) through the shared option rules, at the counter: which
// variants and option groups the row offers, in the rules' order, what a tap on one of them
// answers, and the one call of the order on screen that gives the store's line that answer.
// The panels keep their look and their gestures (a tile toggles an option or sets a variant,
// a combo tile adds the item); every limit, replacement and refusal is the rules'.
class LineOptions {
 public:
  // The row's rules; none when the row is not an item line or a combo choice of the order on
  // screen, or the catalogue no longer holds its item.
  static std::optional<LineOptions> of(const SelectedOrderItem& row);
  // The rules of an item line of the order on screen.
  static std::optional<LineOptions> ofLine(const OrderDetail::Ptr& line);

  const options::OptionRules& rules() const { return *_rules; }
  const OrderDetail::Ptr& line() const { return _line; }
  // The combo choice the row is on, if it is one.
  const std::optional<OrderComboDetail>& choice() const { return _choice; }
  // The catalogue item whose options the row shows: the line's own, or the choice's.
  std::shared_ptr<MenuItem> ownItem() const;

  // The variants the row offers, in their order; its current one.
  QList<qint64> variantIds() const;
  std::optional<qint64> currentVariant() const;
  // The option groups the row offers (each with at least one option shown), in the rules'
  // order, and the options of one, in their order.
  QList<std::shared_ptr<ModifierGroup>> groups() const;
  // The same for a given catalogue item (the one a panel was made for).
  QList<std::shared_ptr<ModifierGroup>> groupsOf(const MenuItem& item) const;
  QList<ModifierItem> optionsOf(const ModifierGroup& group) const;
  // Whether an option is on the row now.
  bool holds(qint64 optionId) const;
  // The combo section items the line offers, in their order.
  QList<std::shared_ptr<ComboItem>> comboItems(const ComboSection& section) const;

  // The gestures of the panels, as taps of the rules.
  options::Tap variantTap(qint64 variantId) const;
  options::Tap optionTap(qint64 groupId, qint64 optionId) const;
  static options::Tap comboTap(const QString& sectionId, qint64 menuItemId);

  // What a tap answers on the store's line as it is now: the call that gives it, or the
  // words of its refusal (then nothing is sent).
  struct Plan {
    options::StoreCall call;
    QString refusal;
  };
  Plan plan(const options::Tap& tap) const;

  // The words for the first step the store's line does not meet (a required size, option or
  // combo section short of its minimum, a group or section above its maximum, a combo choice
  // whose own options are unmet), as the rules check it before a panel closes; empty when the
  // line meets every step.
  QString unmetText() const;

  // The next call that brings a line the store just added towards what the rules put on a new
  // line, or a new combo choice towards what they put on a new choice (options::newLineCalls,
  // options::newChoiceCalls); none once it holds them.
  std::optional<options::StoreCall> nextNewLineCall() const;
  std::optional<options::StoreCall> nextNewChoiceCall() const;

 private:
  LineOptions(std::shared_ptr<options::OptionRules> rules, OrderDetail::Ptr line, std::optional<OrderComboDetail> choice)
      : _rules(std::move(rules)), _line(std::move(line)), _choice(std::move(choice)) {}
  QString _refusalText(const options::Tap& tap, options::Refusal refusal) const;

  std::shared_ptr<options::OptionRules> _rules;
  OrderDetail::Ptr _line;
  std::optional<OrderComboDetail> _choice;
};

// The requirement text of a group or a section ("(Choose up to 3)"), as the rules read its
// limits: nothing for a group without limits or one whose limits contradict each other.
QString optionRequirementText(qint64 min, qint64 max);

// The words of a refused tap, as every option panel of this terminal shows them.
QString optionRefusalText(options::Refusal refusal, const QString& name, qint64 max);

// One tap of an option panel on `row`: the rules answer it from the store's line as it is when
// the tap comes; a refusal is shown at `where` and sends nothing, any other answer is the one
// call of the order on screen. A failed call changes nothing.
QCoro::Task<> tapRowOption(QPointer<QWidget> where, SelectedOrderItem::Ptr row, options::Tap tap);

// Sends one call for `row` through the order on screen (`value`: a combo item's weight or open
// price). Calls the panels do not make (a quantity, a choice taken off) send nothing.
QCoro::Task<> sendRowCall(options::StoreCall call, SelectedOrderItem::Ptr row, std::optional<double> value = std::nullopt);

// After a combo choice was added (and selected): the choice brought to what the rules put on a
// new choice of that item (its default size and options), one call at a time.
QCoro::Task<> completeNewChoice();

// After the menu added a line: the line selected now brought to what the rules put on a new
// line, one call at a time; the line stays selected.
QCoro::Task<> completeNewLine();

}  // namespace landscape
