/*
 * Shows the payout form and sends a new or an edited payout to the store. The form's data lives in
 * _payout: a field's handler copies it, changes one value and gives the copy to _setPayout, which
 * refreshes the widgets or builds them if there were none. The page state's editing id decides
 * between new and edit, and a change of it discards the payout and loads another. The main button
 * runs _ask, which checks the amount, asks for confirmation and then runs _save to send the
 * payout, print it and reset the form. That button is off while there is no payout, while pay-to
 * is empty or while _ask runs.
 */
#include "ui/front_ends/landscape/pages/payout_page/payout_page_payout.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

#include "extensions/date_time_extension.h"
#include "local_storage/local_storage.h"
#include "models/store/data/data.h"
#include "services/staff_service/staff_service.h"
#include "services/store/data/data_service.h"
#include "services/store/payout/payout_service.h"
#include "services/store/printer/printer_service.h"
#include "ui/front_ends/landscape/pages/payout_page/payout_page.h"
#include "ui/shared_widgets/dialogs/confirm_alert.h"
#include "ui/shared_widgets/dialogs/dialog_parts.h"
#include "ui/shared_widgets/dialogs/number_input_popup.h"
#include "ui/runtime/guarded_action.h"
#include "ui/runtime/icons.h"
#include "ui/runtime/layout_utils.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/screen_watch.h"
#include "ui/runtime/status_alert.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/kit_drop_down.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/async/clock.h"
#include "utils/async/debouncer.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"
#include "utils/math_utils.h"

namespace landscape {

namespace {

// The fixed width makes the fields of a column start at the same x, and wrapping lets a long
// translation grow downwards instead of pushing its field aside.
QLabel* _label(QWidget* parent, const QString& text) {
  auto* label = new QLabel(text, parent);
  label->setFont(KitStyle::font(ThemeScope::current(), spi(22), QFont::DemiBold));
  label->setFixedWidth(wi(200));
  label->setWordWrap(true);
  KitStyle::inkText(label, KitStyle::Ink::text);
  return label;
}

}  // namespace

// --- text field ------------------------------------------------------------------------------

PayoutPageTextInput::PayoutPageTextInput(Options options, QWidget* parent) : QWidget(parent), _o(std::move(options)) {
  // The key names the parts as well: PayoutPayTo gives PayoutPayToField and PayoutPayToClear. The
  // form's _fill finds inputs by this name.
  setObjectName(_o.key);
  const AppTheme theme = ThemeScope::current();
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(wi(16));
  row->addWidget(_label(this, _o.label));
  _field = new QLineEdit(_o.value, this);
  _field->setObjectName(_o.key + "Field");
  _field->setReadOnly(_o.readOnly);
  _field->setAlignment(Qt::AlignCenter);
  _field->setMinimumHeight(hi(70));
  _field->setFont(KitStyle::font(theme, spi(22)));
  if (_o.readOnly) _field->setFocusPolicy(Qt::NoFocus);
  using Ink = KitStyle::Ink;
  KitStyle::frame(_field, {.fill = _o.readOnly ? Ink::readOnlyFill : Ink::cardFill,
                           .border = _o.readOnly ? Ink::readOnlyFill : Ink::primary,
                           .radius = ri(5),
                           .text = Ink::text});
  row->addWidget(_field, 1);
  // A child of the line edit, so it lies over the field's right end; eventFilter places it
  // whenever the field is resized.
  _clear = new QPushButton(_field);
  _clear->setObjectName(_o.key + "Clear");
  // The button must not take focus. It is shown only while the field has focus, so a focus change
  // on the press would hide it before the click is complete.
  _clear->setFocusPolicy(Qt::NoFocus);
  _clear->setFlat(true);
  _clear->setCursor(Qt::PointingHandCursor);
  KitStyle::themedGlyph(_clear, AppIcons::brelmClose, spi(28),
                        [](const AppTheme& t) { return KitStyle::ink(t, KitStyle::Ink::mutedText); });
  KitStyle::flatButton(_clear);
  _clear->hide();
  connect(_clear, &QPushButton::clicked, this, [this] {
    // Text still waiting for its delay has to be cancelled first, or it would arrive after the
    // empty string and put the erased text back into the payout.
    Debouncer::cancel(_o.label);
    _field->clear();
    _showClear();
    // clear() does not emit textEdited, so the owner is told directly and without the typing
    // delay.
    if (_o.onChanged) _o.onChanged(QString());
  });
  connect(_field, &QLineEdit::textEdited, this, [this](const QString& text) {
    _showClear();
    // The label is the debounce key, the same one the clear button cancels. Each keystroke
    // replaces the text that waits, so the owner gets the last one kTypingMs after typing stops.
    // Two inputs with the same label would share that slot.
    Debouncer::debounce(_o.label, kTypingMs, this, [this, text] {
      if (_o.onChanged) _o.onChanged(text);
    });
  });
  _field->installEventFilter(this);
}

// Equal text is left alone because setText moves the cursor to the end, which would disturb
// someone typing: _fill comes through here after each change of the payout. setText does not emit
// textEdited, so the owner hears nothing back.
void PayoutPageTextInput::setValue(const QString& value) {
  if (_field->text() == value) return;
  _field->setText(value);
  _showClear();
}

bool PayoutPageTextInput::isClearShown() const { return _clear->isVisible(); }

// Only watches; the event still goes on to its normal handling. The clear button is a square with
// a margin of 4 pixels: in a field of 400 by 70 its side is 62 and it sits at x 334, y 4.
bool PayoutPageTextInput::eventFilter(QObject* watched, QEvent* event) {
  if (watched == _field) {
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) _showClear();
    if (event->type() == QEvent::Resize) {
      const int side = _field->height() - 8;
      _clear->setGeometry(_field->width() - side - 4, 4, side, side);
    }
  }
  return QWidget::eventFilter(watched, event);
}

void PayoutPageTextInput::_showClear() {
  _clear->setVisible(!_o.readOnly && !_field->text().isEmpty() && _field->hasFocus());
}

// --- drop-down -----------------------------------------------------------------------------

QString PayoutPageDropdown::getDisplayText(const QString& code) {
  // Codes are matched exactly, case included, and an unknown code is returned as it is. Category
  // names pass through here too and appear unchanged unless they equal one of these codes.
  if (code == u"cash") return QStringLiteral("Cash");
  if (code == u"credit") return QStringLiteral("Credit Card");
  if (code == u"gift card") return QStringLiteral("Gift Card");
  if (code == u"coupon") return QStringLiteral("Coupon");
  if (code == u"house comp") return QStringLiteral("Comp");
  if (code == u"voucher") return QStringLiteral("Voucher");
  if (code == u"certificate") return QStringLiteral("Gift Certificate");
  return code;
}

PayoutPageDropdown::PayoutPageDropdown(QString key, QString label, QList<QString> items, QString selected,
                                       std::function<void(const QString&)> onChanged, QWidget* parent)
    : QWidget(parent) {
  setObjectName(key);
  const AppTheme theme = ThemeScope::current();
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(wi(16));
  row->addWidget(_label(this, label));
  // The kit's drop-down, as on the other forms: the chosen entry in the theme's colours over a
  // rule, its list in the theme's colours.
  _box = new KitDropDown(this);
  _box->setObjectName(key + "Box");
  _box->setMinimumHeight(hi(70));
  _box->setFont(KitStyle::font(theme, spi(22)));
  _box->setFocusPolicy(Qt::NoFocus);
  // The code is stored as item data beside the shown text. Choices are reported, and values looked
  // up, by that data, so the shown text can change freely.
  for (const QString& item : items) _box->addItem(getDisplayText(item), item);
  // A value that is none of the items shows no selection.
  _box->setCurrentIndex(int(items.indexOf(selected)));
  // The open menu takes at most 40 % of the screen's height.
  const int row40 = std::max(1, int(ScreenUtil::screenHeight() * 0.4 / std::max(1, hi(56))));
  _box->setMaxVisibleItems(row40);
  // activated comes only from a choice by the user, so setting the index in code does not report a
  // change.
  connect(_box, &QComboBox::activated, this, [this, onChanged = std::move(onChanged)](int index) {
    if (onChanged && index >= 0) onChanged(_box->itemData(index).toString());
  });
  row->addWidget(_box, 1);
}

// --- the form -------------------------------------------------------------------------------

QList<QString> PayoutPagePayout::categoriesOf(const Data* store) {
  // No store data gives an empty list. Categories without a name and repeated names are skipped
  // and the first one keeps its place: A, B, A becomes A, B.
  QList<QString> names;
  if (!store) return names;
  for (const PayoutCategory& category : store->payoutCategories)
    if (category.name && !names.contains(*category.name)) names.append(*category.name);
  return names;
}

// With nobody signed in payoutBy is empty, and without categories so is the category. The preset
// pay-to lets the button become active at once, while the amount of 0 is turned away by
// _confirmAndSend until someone enters another.
Payout PayoutPagePayout::newPayout() {
  const std::optional<Staff> staff = StaffService::read()->state();
  const QList<QString> categories = categoriesOf(DataService::storeData().get());
  Payout payout;
  payout.payoutBy = staff ? staff->nickName : QString();
  const DateTime now = Clock::instance().now();
  payout.payoutTime = now.isUtc() ? now.toLocal() : now;
  payout.paymentType = QStringLiteral("cash");
  payout.payoutCategory = categories.isEmpty() ? QString() : categories.first();
  payout.payoutTo = QStringLiteral("waiters");
  payout.amount = 0.0;
  payout.terminal = LocalStorage::terminalName();
  payout.isDeleted = false;
  return payout;
}

PayoutPagePayout::PayoutPagePayout(PayoutPageState* state, QWidget* parent) : QWidget(parent), _state(state) {
  setObjectName("PayoutPagePayout");
  auto* fill = new QVBoxLayout(this);
  fill->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea(this);
  scroll->setObjectName("PayoutPagePayoutScroll");
  KitStyle::clearScroll(scroll);
  scroll->setWidgetResizable(true);
  auto* inner = new QWidget;
  _column = new QVBoxLayout(inner);
  scroll->setWidget(inner);
  fill->addWidget(scroll);
  if (_state) connect(_state, &PayoutPageState::editingChanged, this, [this] { _load(); });
  // Has to exist before the first _build(), which attaches the main button to it. The mask is off
  // because this run shows a dialog that must be answered.
  _ask = new GuardedAction(this, {.name = QStringLiteral("PayoutAsk"),
                                  .work = [this](GuardedRun&) { return _confirmAndSend(); },
                                  .mask = false});
  // A separate action, so that only an accepted answer from the store leads to the slip and the
  // reset form. It is started from inside the run of _ask.
  _save = new GuardedAction(this, {.name = QStringLiteral("PayoutSave"),
                                   .work = [this](GuardedRun&) { return sendRequest(); },
                                   .onAccepted = [this] { return _afterSave(); }});
  // Passes the stored flag back in, so the buttons are checked against isRunning() again without
  // changing what is known about the form itself.
  connect(_ask, &GuardedAction::runningChanged, this, [this] { _setDisabled(_disabled); });
  // A new language, scale or theme builds the form again around the payout it holds.
  ScreenWatch::follow(this, {}, [this] { _build(); });
  _build();
  _load();
}

bool PayoutPagePayout::isEditing() const { return _state && _state->editingId().has_value(); }

// Drops the payout and builds the form without fields, so the previous payout can be neither
// changed nor sent while the next one is on its way.
void PayoutPagePayout::_load() {
  _payout.reset();
  _build();
  _setDisabled(true);
  if (!isEditing()) {
    // A new payout, on the next turn of the event loop.
    QPointer<PayoutPagePayout> self(this);
    QMetaObject::invokeMethod(this, [self] {
      // Editing may have begun before this queued call runs; then _fetch fills the form and a new
      // payout must not replace its result.
      if (self && !self->isEditing()) self->_setPayout(newPayout());
    }, Qt::QueuedConnection);
    return;
  }
  spawn(_fetch(*_state->editingId()), this);
}

QCoro::Task<> PayoutPagePayout::_fetch(QString id) {
  QPointer<PayoutPagePayout> self(this);
  std::optional<Payout> fetched = co_await PayoutService::getPayoutById(id);
  // Editing may have stopped or moved to another payout during the wait, and a late answer must
  // not overwrite the form. isEditing() is tested first because the id is dereferenced after it.
  if (!self || !isEditing() || *_state->editingId() != id) co_return;
  if (!fetched) {
    // Nothing to edit: the fields stay hidden and Done stays disabled; Cancel goes back.
    spawn(FailedAlert::show(this, i18n("pos.payout.notLoaded")), this);
    co_return;
  }
  _setPayout(std::move(fetched));
}

// Builds the form again only when it goes from no payout to one or back. Otherwise _fill updates
// the widgets in place, so the pay-to field keeps its focus and cursor while someone types.
void PayoutPagePayout::_setPayout(std::optional<Payout> payout) {
  const bool hadPayout = _payout.has_value();
  _payout = std::move(payout);
  if (hadPayout != _payout.has_value()) _build();
  else _fill();
  // The buttons follow the pay-to text a moment after each change.
  QPointer<PayoutPagePayout> self(this);
  // The check reads _payout when the delay ends, not now, so several quick changes lead to one
  // decision about the latest payout.
  Debouncer::debounce(QStringLiteral("checkPayoutDisable"), kCheckMs, this, [self] {
    if (self) self->_setDisabled(!self->_payout || self->_payout->payoutTo.value_or(QString()).isEmpty());
  });
}

void PayoutPagePayout::_setDisabled(bool disabled) {
  // Holds only the form's own reason for being disabled. Whether a run is under way is asked
  // afresh, so the buttons come back by themselves when the run ends.
  _disabled = disabled;
  // The buttons also wait while a payout is being asked for or saved.
  const bool running = _ask && _ask->isRunning();
  for (QPushButton* button : _mainButtons) button->setEnabled(!disabled && !running);
}

void PayoutPagePayout::_build() {
  // What is typed into the pay-to field reaches the payout a moment later; a rebuild keeps it.
  const std::optional<QString> typed = _payTo ? std::optional(_payTo->field()->text()) : std::nullopt;
  LayoutUtils::emptyLater(_column);
  _column->setContentsMargins(wi(100), hi(20), wi(100), hi(20));
  _column->setSpacing(hi(30));
  // The old widgets are on their way out, so the list and the pointers are cleared at once;
  // otherwise _setDisabled and _fill would still reach them.
  _mainButtons.clear();
  _cancel = nullptr;
  _payTo = nullptr;
  _fields = nullptr;
  QWidget* host = _column->parentWidget();
  const AppTheme theme = ThemeScope::current();
  _title = new QLabel(i18n(isEditing() ? "pos.payoutPage.payout.editHistory" : "pos.payoutPage.payout.title"), host);
  _title->setObjectName("PayoutPagePayoutTitle");
  _title->setAlignment(Qt::AlignCenter);
  _title->setFont(KitStyle::font(theme, spi(32), QFont::Bold));
  KitStyle::inkText(_title, KitStyle::Ink::primaryDark);
  _column->addWidget(_title);

  if (_payout) {
    _fields = new QWidget(host);
    _fields->setObjectName("PayoutPagePayoutFields");
    auto* grid = new QGridLayout(_fields);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(wi(60));
    grid->setVerticalSpacing(hi(30));
    const Payout& p = *_payout;
    grid->addWidget(new PayoutPageTextInput({.key = "PayoutPayoutBy",
                                             .label = i18n("pos.payoutPage.payout.payoutBy"),
                                             .value = p.payoutBy.value_or(QString()),
                                             .readOnly = true},
                                            _fields),
                    0, 0);
    // The time starts empty here because _fill, called at the end of the build, formats it.
    grid->addWidget(new PayoutPageTextInput({.key = "PayoutTime", .label = i18n("pos.payoutPage.payout.time"),
                                             .value = {}, .readOnly = true},
                                            _fields),
                    0, 1);
    grid->addWidget(new PayoutPageDropdown("PayoutCategory", i18n("pos.payoutPage.payout.category"),
                                           categoriesOf(DataService::storeData().get()),
                                           p.payoutCategory.value_or(QString()),
                                           [this](const QString& v) { onPayoutCategoryChange(v); }, _fields),
                    1, 0);
    grid->addWidget(new PayoutPageDropdown("PayoutPaymentType", i18n("pos.payoutPage.payout.paymentType"),
                                           kPaymentTypes, p.paymentType.value_or(QString()),
                                           [this](const QString& v) { onPaymentTypeChange(v); }, _fields),
                    1, 1);
    _payTo = new PayoutPageTextInput({.key = "PayoutPayTo",
                                      .label = i18n("pos.payoutPage.payout.payoutTo"),
                                      .value = p.payoutTo.value_or(QString()),
                                      .onChanged = [this](const QString& text) { onPayToChange(text); }},
                                     _fields);
    grid->addWidget(_payTo, 2, 0);
    // The room for the on-screen keyboard follows the pay-to field's focus.
    QPointer<PayoutPagePayout> self(this);
    // The pay-to input is the context of this connection, so each rebuild drops the old connection
    // along with the old input and they do not pile up.
    connect(qApp, &QApplication::focusChanged, _payTo, [self](QWidget*, QWidget* now) {
      if (!self || !self->_payTo) return;
      // Kept as a member so that a rebuild can give the new keyboard room the same visibility.
      self->_keyboard = now == self->_payTo->field();
      if (self->_keyboardRoom) self->_keyboardRoom->setVisible(self->_keyboard);
    });
    auto* amount = new QWidget(_fields);
    auto* amountRow = new QHBoxLayout(amount);
    amountRow->setContentsMargins(0, 0, 0, 0);
    amountRow->setSpacing(wi(16));
    amountRow->addWidget(_label(amount, QStringLiteral("Amount")));
    auto* amountBox = new QPushButton(amount);
    amountBox->setObjectName("PayoutAmount");
    amountBox->setFocusPolicy(Qt::NoFocus);
    amountBox->setMinimumHeight(hi(70));
    amountBox->setFont(KitStyle::font(theme, spi(22)));
    KitStyle::frame(amountBox, {.fill = KitStyle::Ink::cardFill,
                                .border = KitStyle::Ink::primary,
                                .radius = ri(5),
                                .text = KitStyle::Ink::text});
    connect(amountBox, &QPushButton::clicked, this, [this] { onTapAmount(); });
    amountRow->addWidget(amountBox, 1);
    grid->addWidget(amount, 2, 1);
    _column->addWidget(_fields);
  }

  // The gap: half the screen less 700, never under 50.
  _column->addSpacing(std::max(hi(50), int(ScreenUtil::screenHeight() / 2 - hi(700))));
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(wi(40));
  buttons->addStretch(1);
  // Gives a main button the three things it needs: the present disabled state, a place in
  // _mainButtons for later changes, and the link to _ask. Both buttons come with an empty handler,
  // so that link is what makes a tap start the run.
  const auto mainButton = [&](const char* key, const char* label, std::function<void()> onPressed) {
    QPushButton* b = DialogParts::button(host, QString::fromLatin1(key), i18n(QString::fromLatin1(label)), spi(26),
                                         QFont::DemiBold, DialogParts::filled(ri(8)), std::move(onPressed), hi(80));
    b->setFixedWidth(wi(320));
    b->setEnabled(!_disabled);
    _mainButtons.append(b);
    _ask->attach(b);
    buttons->addWidget(b);
  };
  if (isEditing()) {
    mainButton("PayoutDone", "pos.payoutPage.payout.doneButton", {});
    // Cancel is neither in _mainButtons nor attached to _ask, so it stays enabled while the main
    // button is off.
    _cancel = DialogParts::button(host, "PayoutCancel", i18n("pos.payoutPage.payout.cancelButton"), spi(26),
                                  QFont::DemiBold, DialogParts::outlined(ri(8)), [this] { onCancel(); }, hi(80));
    _cancel->setFixedWidth(wi(320));
    buttons->addWidget(_cancel);
  } else {
    mainButton("PayoutSubmit", "pos.payoutPage.payout.payoutButton", {});
  }
  buttons->addStretch(1);
  _column->addLayout(buttons);
  _keyboardRoom = new QWidget(host);
  _keyboardRoom->setObjectName("PayoutKeyboardRoom");
  _keyboardRoom->setFixedHeight(int(ScreenUtil::screenHeight() / 2));
  _keyboardRoom->setVisible(_keyboard);
  _column->addWidget(_keyboardRoom);
  _column->addStretch(1);
  _fill();
  // Text typed for one payout is not carried over to the next, because _load builds once without
  // fields, which leaves _payTo null for the build that follows.
  if (_payTo && typed && _payTo->field()->text() != *typed) {
    _payTo->field()->setText(*typed);
    // Called by hand because setText does not emit textEdited. It ends in _fill and not in another
    // build, since a payout is held before and after.
    onPayToChange(*typed);
  }
}

// Writes the payout into the existing widgets and does nothing if either is absent. Widgets are
// found by object name, so the names used in _build have to match the ones here.
void PayoutPagePayout::_fill() {
  if (!_payout || !_fields) return;
  const Payout& p = *_payout;
  if (auto* time = _fields->findChild<PayoutPageTextInput*>("PayoutTime")) {
    QString text;
    if (p.payoutTime) {
      const DateTime local = p.payoutTime->isUtc() ? p.payoutTime->toLocal() : *p.payoutTime;
      text = DateTimeExtension::format(local, QStringLiteral("MM/dd/yy hh:mm a"));
    }
    time->setValue(text);
  }
  if (auto* by = _fields->findChild<PayoutPageTextInput*>("PayoutPayoutBy")) by->setValue(p.payoutBy.value_or(QString()));
  if (_payTo) _payTo->setValue(p.payoutTo.value_or(QString()));
  // Any drop-down not named PayoutCategory is given the payment type, so a third one would need a
  // branch of its own.
  for (auto* dropdown : _fields->findChildren<PayoutPageDropdown*>()) {
    const QString value = dropdown->objectName() == u"PayoutCategory" ? p.payoutCategory.value_or(QString())
                                                                       : p.paymentType.value_or(QString());
    QComboBox* box = dropdown->box();
    // Keeps the box from sending signals while the form, and not the user, sets its index.
    const QSignalBlocker quiet(box);
    // findData gives -1 for a value that is not in the list. The box then shows no selection,
    // while the payout keeps its value until someone chooses another.
    box->setCurrentIndex(box->findData(value));
  }
  if (auto* amount = _fields->findChild<QPushButton*>("PayoutAmount"))
    amount->setText(MathUtils::currencyFormat(p.amount.value_or(0)));
}

// An empty text is stored like any other; the delayed check in _setPayout then turns the main
// button off.
void PayoutPagePayout::onPayToChange(const QString& text) {
  if (!_payout) return;
  Payout next = *_payout;
  next.payoutTo = text;
  _setPayout(std::move(next));
}

void PayoutPagePayout::onPaymentTypeChange(const QString& code) {
  if (!_payout) return;
  Payout next = *_payout;
  next.paymentType = code;
  _setPayout(std::move(next));
}

void PayoutPagePayout::onPayoutCategoryChange(const QString& name) {
  if (!_payout) return;
  Payout next = *_payout;
  next.payoutCategory = name;
  _setPayout(std::move(next));
}

void PayoutPagePayout::onTapAmount() { spawn(_askAmount(), this); }

QCoro::Task<> PayoutPagePayout::_askAmount() {
  QPointer<PayoutPagePayout> self(this);
  QPointer<Navigator> nav(Navigator::of(this));
  if (!nav || !_payout) co_return;
  NumberInputPopup::Options asked;
  asked.title = i18n("pos.payout.amount");
  asked.inputType = QStringLiteral("money");
  asked.initValue = _payout->amount.value_or(0);
  const QVariant answer = co_await nav->showDialog(new NumberInputPopup(std::move(asked)),
                                                   DialogOptions().named("payoutAmount").dismissible(false));
  // The payout may have been dropped or replaced while the dialog was open. The copy is therefore
  // taken after the wait, which keeps changes made to other fields in the meantime.
  if (!self || !_payout) co_return;
  bool ok = false;
  const double value = answer.toDouble(&ok);
  // A dialog closed without a number leaves the amount as it was. Zero passes here and is stopped
  // later by _confirmAndSend.
  if (!answer.isValid() || !ok) co_return;
  Payout next = *_payout;
  next.amount = value;
  _setPayout(std::move(next));
}

// Paying out and finishing an edit start the same action; _confirmAndSend tells them apart by
// isEditing().
void PayoutPagePayout::onTapPayout() { _ask->trigger(); }

void PayoutPagePayout::onDone() { _ask->trigger(); }

void PayoutPagePayout::onCancel() {
  if (_state) _state->stopEditing();
}

QCoro::Task<ActionAnswer> PayoutPagePayout::_confirmAndSend() {
  QPointer<PayoutPagePayout> self(this);
  // An absent amount counts as 0, so absent, zero and negative amounts all end here, before any
  // question is asked.
  if (!_payout || _payout->amount.value_or(0) <= 0) {
    spawn(InfoAlert::show(this, i18n("pos.payout.addAmount")), this);
    co_return ActionAnswer::dropped();
  }
  // Read once before the first wait, so the question and the request agree on new or edit even if
  // the editing state changes in between.
  const bool isUpdate = isEditing();
  co_await Clock::instance().sleep(kConfirmMs);
  // The form can be destroyed, or its payout dropped by _load, during any of these waits, hence a
  // check after each of them.
  if (!self || !_payout) co_return ActionAnswer::dropped();
  const QString message = isUpdate ? i18n("pos.payout.saveConfirm")
                                   : i18n("pos.payout.payoutConfirm",
                                          {{"amount", MathUtils::currencyFormat(_payout->amount.value_or(0))}});
  QPointer<Navigator> nav(Navigator::of(this));
  if (!nav) co_return ActionAnswer::dropped();
  const QVariant answer = co_await nav->showDialog(new ConfirmAlert(message), DialogOptions().named("payoutConfirm"));
  if (!self || !answer.toBool()) co_return ActionAnswer::dropped();
  co_await Clock::instance().sleep(kSendMs);
  if (!self) co_return ActionAnswer::dropped();
  // Hands the choice to sendRequest, which runs as the work of another action and receives no
  // arguments.
  _saving = isUpdate;
  // The save tells its own outcome; this run only kept the taps out until it ended.
  co_await _save->run();
  co_return ActionAnswer::dropped();
}

QCoro::Task<ActionAnswer> PayoutPagePayout::sendRequest() {
  if (!_payout) co_return ActionAnswer::dropped();
  const bool isUpdate = _saving;
  const std::optional<Staff> signedIn = StaffService::read()->state();
  QString staff = signedIn ? signedIn->nickName : QString();
  if (isUpdate) {
    // The change is recorded under the staff member whose passcode approved it.
    if (_state && _state->approver()) staff = _state->approver()->nickName;
    Payout next = *_payout;
    next.modifiedBy = staff;
    _payout = std::move(next);
  }
  // A copy fixed before the wait, because _payout can be replaced while the store answers. The
  // same copy goes into _saved, so the slip matches what was sent.
  const Payout payout = *_payout;
  CustomResponse answer;
  try {
    if (isUpdate) answer = co_await PayoutService::updatePayout(payout, staff);
    else answer = co_await PayoutService::createPayout(payout);
  } catch (const std::exception& e) {
    // The store-server client has shown its failure; the form keeps its payout.
    qCWarning(lcUi) << "payout: the payout was not saved:" << e.what();
    co_return ActionAnswer::dropped();
  }
  // Any code other than 200 is a refusal. _saved is not set then, and the form keeps its payout
  // for another try.
  if (answer.code != 200) co_return ActionAnswer::refused(i18n("pos.payout.notSaved"));
  _saved = payout;
  co_return ActionAnswer::accepted();
}

QCoro::Task<> PayoutPagePayout::_afterSave() {
  QPointer<PayoutPagePayout> self(this);
  if (!_saved) co_return;
  const Payout payout = *_saved;
  // Emptied before the wait, so one accepted save prints one slip.
  _saved.reset();
  co_await PrinterService::printPayout(payout);
  if (!self) co_return;
  // Spawned and not awaited, so the form is reset without waiting for the message to go.
  spawn(SuccessfulAlert::show(this, i18n("pos.payout.complete")), this);
  if (_state && isEditing()) {
    _state->stopEditing();  // loads a new payout
  } else {
    // When creating there is no editing to stop, and so no signal that would make _load run; the
    // new payout is put in here instead.
    _setPayout(newPayout());
  }
}

}  // namespace landscape
