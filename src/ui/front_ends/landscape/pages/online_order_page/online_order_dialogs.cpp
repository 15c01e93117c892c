/*
 * Four modal dialogs for the online order board, each with a static ask() that finds a navigator,
 * shows the dialog and awaits its result. A dialog keeps the user's choices in its own members
 * while it is open and hands them over through closeDialog as a QVariant. ask() accepts that
 * variant only if it holds exactly the expected type, and turns anything else into nullopt, as it
 * also does when no navigator is found. The reject dialog differs in that its cancel button
 * returns a value too, so its callers must look at the confirmed flag. The button row and the
 * labels come from shared helpers.
 */
#include "ui/front_ends/landscape/pages/online_order_page/online_order_dialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "extensions/date_time_extension.h"
#include "extensions/string_extension.h"
#include "ui/shared_widgets/dialogs/dialog_parts.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/individual_toggle_buttons.h"
#include "ui/shared_widgets/kit_dialog.h"
#include "ui/shared_widgets/kit_style.h"
#include "ui/shared_widgets/pop_over_date_picker.h"
#include "ui/shared_widgets/three_section_time_picker.h"
#include "utils/async/clock.h"

namespace landscape {

namespace {

// Uses the navigator around the given widget, and falls back to the general dialog navigator when
// there is no widget or it has none. The result can still be null, which each ask() answers with
// nullopt.
Navigator* _onlineDialogNavigator(QWidget* context) {
  Navigator* nav = context ? Navigator::of(context) : nullptr;
  return nav ? nav : dialogNavigatorKey().currentNavigator();
}

// The cancel and confirm buttons side by side.
QHBoxLayout* _onlineDialogButtons(QWidget* dialog, const QString& keyPrefix, std::function<void()> onCancel,
                                  std::function<void()> onConfirm, const QString& confirmKey = "onlineOrderPage.confirm",
                                  std::optional<DialogParts::Face> confirmFace = std::nullopt, int width = 0) {
  // With width 0 the two buttons share the row equally. With a width, such as the 160 of the
  // reject dialog, a leading stretch pushes two buttons of that fixed width to the right. The row
  // is returned without a parent; the caller must add it to a layout, which then owns it.
  auto* row = new QHBoxLayout;
  row->setSpacing(16);
  auto* cancel = DialogParts::button(dialog, keyPrefix + "Cancel", i18n("onlineOrderPage.cancel"), 18, QFont::Normal,
                                     DialogParts::outlined(4), std::move(onCancel), 50);
  auto* confirm = DialogParts::button(dialog, keyPrefix + "Confirm", i18n(confirmKey), 18, QFont::Normal,
                                      confirmFace.value_or(DialogParts::filled(4)), std::move(onConfirm), 50);
  if (width > 0) {
    row->addStretch(1);
    cancel->setFixedWidth(width);
    confirm->setFixedWidth(width);
  }
  row->addWidget(cancel, width > 0 ? 0 : 1);
  row->addWidget(confirm, width > 0 ? 0 : 1);
  return row;
}

QLabel* _onlineDialogLabel(QWidget* parent, const QString& key, const QString& text, int size, int weight = QFont::Normal) {
  return DialogParts::label(parent, key, text, size, weight, KitStyle::Ink::text, Qt::AlignLeft | Qt::AlignVCenter);
}

}  // namespace

// --- preparation time ---------------------------------------------------------------------

const QStringList& OnlineOrderPrepTimeDialog::choices() {
  // The position in this list is what the toggle buttons report, so the texts shown and the
  // minutes read back come from the same entry.
  static const QStringList list{"5 mins", "10 mins", "15 mins", "20 mins", "30 mins", "40 mins", "50 mins", "60 mins"};
  return list;
}

OnlineOrderPrepTimeDialog::OnlineOrderPrepTimeDialog(qint64 defaultMinutes, QWidget* parent)
    : DialogCard(DialogParts::bandCard("OnlineOrderPrepTimeDialog", i18n("onlineOrderPage.ept"), kWidth, {}, 16,
                                       QMargins(24, 24, 24, 24)),
                 parent),
      _minutes(defaultMinutes) {
  _shown = DialogParts::label(this, "OnlineOrderPrepTimeMinutes", QString(), 28, QFont::DemiBold, KitStyle::Ink::text);
  body()->addWidget(_shown);
  // A plain text button without a fill. Pressing it only switches the view; the minutes stay at
  // the default until a choice is tapped.
  _more = DialogParts::button(this, "OnlineOrderPrepTimeMore", i18n("onlineOrderPage.more"), 18, QFont::Normal,
                              {.fill = std::nullopt, .text = KitStyle::Ink::primary}, [this] {
                                _showChoices = true;
                                _refresh();
                              });
  body()->addWidget(_more);
  auto* grid = new IndividualToggleButtons(
      choices(),
      [this](int index) {
        // The index goes back to its text, so index 3 gives "20 mins", and the number is taken
        // from there. The grid stays open afterwards, so another choice can still be made before
        // confirming.
        _minutes = StringExtension::toInt(choices().value(index));
        _refresh();
      },
      AppTheme::color(ThemeScope::current().primaryColor), 16,
      {.key = "OnlineOrderPrepTimeChoices", .buttonsPerRow = 4, .buttonWidth = 74, .buttonHeight = 50,
       .buttonRadius = 8, .buttonBorder = 2, .fontSize = 14},
      this);
  _choices = grid;
  body()->addWidget(grid, 0, Qt::AlignHCenter);
  // Cancel closes without a value and confirm passes _minutes. That member is a qint64, which is
  // the exact type ask() tests for.
  body()->addLayout(_onlineDialogButtons(
      this, "OnlineOrderPrepTime", [this] { closeDialog(this); },
      [this] { closeDialog(this, QVariant::fromValue(_minutes)); }));
  _refresh();
}

// Brings the widgets in line with _minutes and _showChoices. The "more" button and the grid are
// never visible together, and since nothing sets _showChoices back, the switch goes one way.
void OnlineOrderPrepTimeDialog::_refresh() {
  _shown->setText(QString::number(_minutes) + " mins");
  _more->setVisible(!_showChoices);
  _choices->setVisible(_showChoices);
}

QCoro::Task<std::optional<qint64>> OnlineOrderPrepTimeDialog::ask(QWidget* context, qint64 defaultMinutes) {
  Navigator* nav = _onlineDialogNavigator(context);
  if (!nav) co_return std::nullopt;
  auto* dialog = new OnlineOrderPrepTimeDialog(defaultMinutes);
  const QVariant value = co_await nav->showDialog(dialog, DialogOptions().dismissible(true).named("OnlineOrderPrepTimeDialog"));
  // Closing without a value gives an invalid variant, whose type does not match. The test is for
  // the exact type and does not convert: a plain int passed to closeDialog would be treated as a
  // cancel.
  if (value.metaType() != QMetaType::fromType<qint64>()) co_return std::nullopt;
  co_return value.value<qint64>();
}

// --- due time -----------------------------------------------------------------------------

OnlineOrderEditTimeDialog::OnlineOrderEditTimeDialog(DateTime dueTime, qint64 defaultMinutes, QWidget* parent)
    : DialogCard(DialogParts::bandCard("OnlineOrderEditTimeDialog", i18n("onlineOrderPage.timeDue"), kWidth, {}, 12,
                                       QMargins(20, 16, 20, 16)),
                 parent),
      _value{dueTime, defaultMinutes} {
  // Adds one labelled line to the body. The key serves both as the end of the translation key and
  // as the end of the label's object name, so "date" must exist under onlineOrderPage.
  const auto row = [&](const QString& key, QWidget* control) {
    auto* line = new QHBoxLayout;
    auto* label = _onlineDialogLabel(this, "OnlineOrderEditTimeLabel_" + key, i18n("onlineOrderPage." + key) + ":", 16);
    label->setFixedWidth(110);
    line->addWidget(label);
    line->addWidget(control, 1);
    body()->addLayout(line);
  };
  const DateTime now = Clock::instance().now();
  PopOverDatePicker::Options dateOptions;
  dateOptions.key = "OnlineOrderEditTimeDate";
  // The picker is limited to the span from now to 365 days ahead, both taken from one reading of
  // the clock.
  dateOptions.minDate = now;
  dateOptions.maxDate = now.addDays(365);
  dateOptions.width = 240;
  // A picker that reports no day leaves the due time as it was.
  auto* date = new PopOverDatePicker(
      dueTime, [this](std::optional<DateTime> day) { if (day) chooseDate(*day); }, dateOptions, this);
  row("date", date);
  // Starts from the same due time as the date picker. Each control changes its own half of
  // _value.dueTime, so they may be used in either order.
  auto* time = new ThreeSectionTimePicker([this](QTime t) { chooseTime(t.hour(), t.minute()); }, dueTime, 34, this);
  time->setObjectName("OnlineOrderEditTimeTime");
  row("time", time);
  auto* prepLine = new QWidget(this);
  auto* prepRow = new QHBoxLayout(prepLine);
  prepRow->setContentsMargins(0, 0, 0, 0);
  _prep = new QLineEdit(QString::number(defaultMinutes), prepLine);
  _prep->setObjectName("OnlineOrderEditTimePrep");
  // Accepts whole numbers from 0 to 100000; the validator belongs to the field and goes away with
  // it.
  _prep->setValidator(new QIntValidator(0, 100000, _prep));
  _prep->setInputMethodHints(Qt::ImhDigitsOnly);
  // Connected after the field got its first text, so the starting minutes come from the
  // constructor's initialiser and not from this handler. It keeps the digits and drops other
  // characters: "45" gives 45, and an emptied field gives 0 instead of keeping the last number.
  connect(_prep, &QLineEdit::textChanged, this, [this](const QString& text) {
    QString digits;
    for (QChar c : text)
      if (c.isDigit()) digits.append(c);
    _value.prepMinutes = digits.isEmpty() ? 0 : digits.toLongLong();
  });
  prepRow->addWidget(_prep, 1);
  prepRow->addWidget(_onlineDialogLabel(prepLine, "OnlineOrderEditTimeUnit", "Mins", 16));
  row("prepTime", prepLine);
  // _value is kept current by the three controls, so confirm can pass it on as it stands.
  body()->addLayout(_onlineDialogButtons(
      this, "OnlineOrderEditTime", [this] { closeDialog(this); },
      [this] { closeDialog(this, QVariant::fromValue(_value)); }));
}

// With a due time of 18:30 on the 4th, choosing the 6th gives 18:30 on the 6th.
void OnlineOrderEditTimeDialog::chooseDate(const DateTime& day) {
  // The new date keeps the time of day already chosen.
  _value.dueTime = DateTimeExtension::withTime(day, {_value.dueTime.hour(), _value.dueTime.minute()});
}

// Keeps the date part of the due time, so a time picked after a new date applies to that new date.
void OnlineOrderEditTimeDialog::chooseTime(int hour, int minute) {
  _value.dueTime = DateTimeExtension::withTime(_value.dueTime, {hour, minute});
}

QCoro::Task<std::optional<TimeEditEventArgs>> OnlineOrderEditTimeDialog::ask(QWidget* context, DateTime dueTime,
                                                                            qint64 defaultMinutes) {
  Navigator* nav = _onlineDialogNavigator(context);
  if (!nav) co_return std::nullopt;
  auto* dialog = new OnlineOrderEditTimeDialog(dueTime, defaultMinutes);
  const QVariant value = co_await nav->showDialog(dialog, DialogOptions().dismissible(true).named("OnlineOrderEditTimeDialog"));
  // Cancel and a tap outside give no TimeEditEventArgs and so no change. Confirming untouched
  // values still returns them, and the caller cannot tell that from an edit.
  if (value.metaType() != QMetaType::fromType<TimeEditEventArgs>()) co_return std::nullopt;
  co_return value.value<TimeEditEventArgs>();
}

// --- quick mark ---------------------------------------------------------------------------

OnlineOrderQuickMarkDialog::OnlineOrderQuickMarkDialog(QString firstText, QString secondText, bool secondEnabled,
                                                       QWidget* parent)
    : DialogCard(DialogParts::bandCard("OnlineOrderQuickMarkDialog", i18n("onlineOrderPage.quickMark"), kWidth, {}, 16,
                                       QMargins(24, 24, 24, 24)),
                 parent) {
  // Makes a check box, adds it to the body and returns it. The call order below is therefore the
  // order on screen.
  const auto box = [&](const QString& key, const QString& text, bool on, bool enabled) {
    auto* check = new QCheckBox(text, this);
    check->setObjectName(key);
    check->setChecked(on);
    check->setEnabled(enabled);
    check->setFocusPolicy(Qt::NoFocus);
    check->setFont(KitStyle::font(ThemeScope::current(), 18));
    body()->addWidget(check);
    return check;
  };
  // Completing starts ticked, while the second mark has to be chosen on purpose. When
  // secondEnabled is false the user cannot tick it, so its answer stays false.
  _first = box("OnlineOrderQuickMarkFirst", firstText, true, true);
  _second = box("OnlineOrderQuickMarkSecond", secondText, false, secondEnabled);
  // The ticks are read at the moment of confirming, so no state has to be tracked in between.
  body()->addLayout(_onlineDialogButtons(this, "OnlineOrderQuickMark", [this] { closeDialog(this); }, [this] {
    closeDialog(this, QVariant::fromValue(OnlineOrderQuickMark{_first->isChecked(), _second->isChecked()}));
  }));
}

QCoro::Task<std::optional<OnlineOrderQuickMark>> OnlineOrderQuickMarkDialog::ask(QWidget* context, QString firstText,
                                                                                QString secondText, bool secondEnabled) {
  Navigator* nav = _onlineDialogNavigator(context);
  if (!nav) co_return std::nullopt;
  auto* dialog = new OnlineOrderQuickMarkDialog(std::move(firstText), std::move(secondText), secondEnabled);
  const QVariant value = co_await nav->showDialog(dialog, DialogOptions().dismissible(true).named("OnlineOrderQuickMarkDialog"));
  // Confirming with both boxes clear still returns a value with two false marks, which is
  // different from the nullopt of a cancel.
  if (value.metaType() != QMetaType::fromType<OnlineOrderQuickMark>()) co_return std::nullopt;
  co_return value.value<OnlineOrderQuickMark>();
}

// --- reject -------------------------------------------------------------------------------

const QList<std::pair<QString, QString>>& OnlineOrderRejectDialog::reasons() {
  // Pairs a translation key with the code that goes into the result. The code also ends the radio
  // button's object name, so it must be unique in the list.
  static const QList<std::pair<QString, QString>> list{
      {"onlineOrderPage.86", RejectOrderEventArgs::kItemAvailability},
      {"onlineOrderPage.busy", RejectOrderEventArgs::kCapacity},
      {"onlineOrderPage.closed", RejectOrderEventArgs::kStoreClosed},
      {"onlineOrderPage.badInstructions", RejectOrderEventArgs::kSpecialInstructions},
      {"onlineOrderPage.other", RejectOrderEventArgs::kOther}};
  return list;
}

// The starting reason is the code of the first entry in reasons(), so one radio button is checked
// from the start and a confirm cannot carry an empty reason.
OnlineOrderRejectDialog::OnlineOrderRejectDialog(const Order& order, QWidget* parent)
    : DialogCard(DialogParts::bandCard("OnlineOrderRejectDialog", i18n("onlineOrderPage.rejectOrder"), kWidth, {}, 10,
                                       QMargins(24, 20, 24, 20)),
                 parent),
      _reason(RejectOrderEventArgs::kItemAvailability) {
  setFixedHeight(kHeight);
  // Right-aligned lines about the customer and the order. A missing name or phone number gives an
  // empty label, so the line keeps its place.
  const auto right = [&](const QString& key, const QString& text) {
    auto* l = DialogParts::label(this, key, text, 16, QFont::Normal, KitStyle::Ink::secondaryText,
                                 Qt::AlignRight | Qt::AlignVCenter);
    body()->addWidget(l);
  };
  right("OnlineOrderRejectCustomerName", order.customerName.value_or(QString()));
  right("OnlineOrderRejectCustomerPhone", order.customerPhone.value_or(QString()));
  right("OnlineOrderRejectPlacedOn", i18n("onlineOrderPage.placedOn") + " : " + order.getCreatedString());
  body()->addWidget(_onlineDialogLabel(this, "OnlineOrderRejectReasonLabel", i18n("onlineOrderPage.rejectReason"), 18,
                                       QFont::DemiBold));
  // A button group is exclusive by default, so the radio buttons shut each other off even though
  // each sits in its own layout.
  auto* group = new QButtonGroup(this);
  for (const auto& [key, code] : reasons()) {
    auto* radio = new QRadioButton(i18n(key), this);
    radio->setObjectName("OnlineOrderRejectReason-" + code);
    // Checked before the handler is connected, so this does not write _reason; it already holds
    // the same code.
    radio->setChecked(code == _reason);
    radio->setFocusPolicy(Qt::NoFocus);
    radio->setFont(KitStyle::font(ThemeScope::current(), 16));
    group->addButton(radio);
    // A change fires the signal twice, once for the button going off and once for the one going
    // on; only the latter may set the reason. The code is copied into the handler, since the loop
    // variable ends with each round.
    connect(radio, &QRadioButton::toggled, this, [this, code = code](bool on) {
      if (on) _reason = code;
    });
    auto* line = new QHBoxLayout;
    line->addSpacing(24);
    line->addWidget(radio);
    body()->addLayout(line);
  }
  body()->addWidget(_onlineDialogLabel(this, "OnlineOrderRejectCommentsLabel", i18n("onlineOrderPage.comments"), 18,
                                       QFont::DemiBold));
  auto* comment = new QPlainTextEdit(this);
  comment->setObjectName("OnlineOrderRejectComment");
  // Room for four lines of text plus 16 for the edges: a line spacing of 18 gives 4 * 18 + 16 =
  // 88.
  comment->setFixedHeight(4 * comment->fontMetrics().lineSpacing() + 16);
  KitStyle::frame(comment, {.fill = KitStyle::Ink::cardFill,
                            .border = KitStyle::Ink::outline,
                            .radius = ThemeScope::metrics().fieldRadius});
  // Copies the text on each edit, so the confirm handler needs no pointer to the text field.
  connect(comment, &QPlainTextEdit::textChanged, this, [this, comment] { _comment = comment->toPlainText(); });
  body()->addWidget(comment);
  // The card has a fixed height; the stretch takes up what is left and keeps the buttons at the
  // bottom.
  body()->addStretch(1);
  // The refusing action in red: its face follows the theme like the cancel beside it.
  DialogParts::Face red{.fill = KitStyle::Ink::alert, .text = KitStyle::Ink::onDanger};
  // Cancel sends RejectOrderEventArgs::cancelled() where the other dialogs send nothing, so ask()
  // returns a value for both buttons.
  auto* buttons = _onlineDialogButtons(
      this, "OnlineOrderReject", [this] { closeDialog(this, QVariant::fromValue(RejectOrderEventArgs::cancelled())); },
      [this] {
        RejectOrderEventArgs args;
        args.confirmed = true;
        args.reason = _reason;
        args.explanation = _comment;
        closeDialog(this, QVariant::fromValue(args));
      },
      "onlineOrderPage.reject", red, 160);
  body()->addLayout(buttons);
}

QCoro::Task<std::optional<RejectOrderEventArgs>> OnlineOrderRejectDialog::ask(QWidget* context, const Order& order) {
  Navigator* nav = _onlineDialogNavigator(context);
  if (!nav) co_return std::nullopt;
  auto* dialog = new OnlineOrderRejectDialog(order);
  // Not dismissible, unlike the other three dialogs: the staff member has to answer with one of
  // the buttons.
  const QVariant value = co_await nav->showDialog(dialog, DialogOptions().dismissible(false).named("OnlineOrderRejectDialog"));
  // Getting nullopt here means there was no navigator or the dialog was closed without its
  // buttons; a pressed cancel passes this test.
  if (value.metaType() != QMetaType::fromType<RejectOrderEventArgs>()) co_return std::nullopt;
  co_return value.value<RejectOrderEventArgs>();
}

}  // namespace landscape
