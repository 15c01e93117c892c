/*
 * Builds the small widgets the tender views are made of, and wraps a payment button and a store
 * call so that both end in an `ActionAnswer`. The widget builders return a new child of the given
 * parent, with object names derived from the key. On the payment side, `guardPayment` ties a
 * button to its work, `storeAnswer` turns the outcome of that work into an answer, and `road`
 * wraps the step to run on success.
 */
#include "ui/front_ends/landscape/pages/payment_page/views/tender_view_parts.h"

#include <QHBoxLayout>
#include <QLabel>

#include "ui/runtime/icons.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/icon_button.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/log_categories.h"
#include "utils/math_utils.h"

namespace landscape::TenderViewParts {

QWidget* titleRow(QWidget* parent, const QString& key, const QString& title, std::function<void()> onClose) {
  const AppTheme theme = ThemeScope::current();
  auto* row = new QWidget(parent);
  row->setObjectName(key + "TitleRow");
  auto* line = new QHBoxLayout(row);
  line->setContentsMargins(0, 0, 0, 0);
  auto* label = new QLabel(title, row);
  label->setObjectName(key + "Title");
  label->setFont(KitStyle::boldFont(theme, spi(36)));
  KitStyle::inkText(label, KitStyle::Ink::primaryDark);
  line->addWidget(label);
  line->addStretch();
  line->addWidget(new IconButton({.key = key + "Close",
                                  .glyph = AppIcons::brelmClose,
                                  .size = std::max(wi(56), 24),
                                  .ink = KitStyle::Ink::text,
                                  .onPressed = std::move(onClose)},
                                 row));
  return row;
}

// `fontSize` is in design units and is scaled here, so callers pass the plain number. The amount
// is formatted once, and a changed amount needs a new row.
QWidget* amountLine(QWidget* parent, const QString& key, const QString& label, double amount, int fontSize) {
  const AppTheme theme = ThemeScope::current();
  auto* row = new QWidget(parent);
  row->setObjectName(key);
  auto* line = new QHBoxLayout(row);
  line->setContentsMargins(0, 0, 0, 0);
  auto* name = new QLabel(label, row);
  name->setObjectName(key + "Label");
  name->setFont(KitStyle::font(theme, spi(fontSize)));
  KitStyle::inkText(name, KitStyle::Ink::text);
  auto* value = new QLabel(MathUtils::currencyFormat(amount), row);
  value->setObjectName(key + "Amount");
  value->setFont(KitStyle::boldFont(theme, spi(fontSize)));
  KitStyle::inkText(value, KitStyle::Ink::primaryDark);
  line->addWidget(name);
  line->addSpacing(wi(16));
  line->addWidget(value);
  line->addStretch();
  return row;
}

// Unlike the font size, `height` is handed on as given, so the caller scales it first. `chosen` is
// read only while building.
Button* segment(QWidget* parent, const QString& key, const QString& text, bool chosen, std::function<void()> onPressed,
                int height) {
  return new Button({.key = key,
                     .height = height,
                     .onPressed = std::move(onPressed),
                     .radius = 6,
                     .elevation = 0,
                     .text = text,
                     .fontSize = spi(28),
                     .fontWeight = chosen ? QFont::Bold : QFont::Normal,
                     .backgroundInk = chosen ? KitStyle::Ink::primary : KitStyle::Ink::cardFill,
                     .borderInk = KitStyle::Ink::primary,
                     .textInk = chosen ? KitStyle::Ink::onPrimary : KitStyle::Ink::primary},
                    parent);
}

QWidget* box(QWidget* parent, const QString& key) {
  auto* frame = new QWidget(parent);
  frame->setObjectName(key);
  KitStyle::paintedFrame(frame, {.fill = KitStyle::Ink::cardFill, .border = KitStyle::Ink::tenderBoxOutline, .radius = 8});
  return frame;
}

GuardedAction* guardPayment(const PaymentPageRight::TenderViewActions& actions, QWidget* view, QAbstractButton* button,
                            GuardedAction::Options options) {
  // The options are passed on without a move, because the fallback below still needs them when the
  // pane has no guard or its guard returns null.
  if (actions.guard)
    if (GuardedAction* action = actions.guard(button, options)) return action;
  return GuardedAction::onClick(button, view, std::move(options));
}

// Both parameters are taken by value, so they live in the coroutine's frame while the call is
// awaited. Acceptance means that no exception came out; the returned order itself is not looked at
// here.
QCoro::Task<ActionAnswer> storeAnswer(QCoro::Task<Order::Ptr> call, QString what) {
  try {
    co_await std::move(call);
  } catch (const std::exception& e) {
    qCWarning(lcUi).noquote() << what << "not paid:" << e.what();
    co_return ActionAnswer::dropped();
  }
  co_return ActionAnswer::accepted();
}

// Gives the same answer as a failed store call, but without a log line.
QCoro::Task<ActionAnswer> nothingAsked() { co_return ActionAnswer::dropped(); }

namespace {

QCoro::Task<> _runStep(std::function<void()> step) {
  // An empty step is allowed, so a view may pass on a callback its owner never set.
  if (step) step();
  co_return;
}

}  // namespace

GuardedAction::Road road(std::function<void()> step) {
  // Each run copies the step into the frame of `_runStep`, so the task does not depend on this
  // lambda staying alive and the road can be run again.
  return [step = std::move(step)] { return _runStep(step); };
}

}  // namespace landscape::TenderViewParts
