/*
 * Builds the sign-up form from a table of rows and takes it from typing to a registered member.
 * The row names are the keys of the maps for inputs, error labels and touched marks, and the other
 * methods find a field by the same names. Typing a phone number starts a delayed lookup whose
 * result waits in _taken until validate() reads it. The submit button triggers the guarded action,
 * which runs _onSignUp(): validate(), then save(), then the request, and last the host's login
 * callback. The birthday is kept as a date of its own, and its field only displays it.
 */
#include "ui/front_ends/tablet/widgets/membership_auth/membership_sign_up.h"

#include <algorithm>

#include <QApplication>
#include <QCalendarWidget>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

#include "hooks/use_keyboard_visible.h"
#include "utils/guest_contact.h"
#include "services/http/log/log_service.h"
#include "ui/front_ends/tablet/tablet_texts.h"
#include "ui/runtime/guarded_action.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/dialog_card.h"
#include "ui/shared_widgets/icon_button.h"
#include "ui/shared_widgets/kit_dialog.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/async/debouncer.h"
#include "utils/async/spawn.h"

namespace tablet {
namespace {

// One line of the form. `name` is the map key and the ending of the object names, `label` the
// translation key and `english` the text given along with it. `required` only draws the red star:
// validate() has its own checks, so a newly required row needs one there as well.
struct FieldRow {
  const char* name;
  const char* label;
  const char* english;
  bool required;
};
// The order counts twice: it is the order on screen, and the first failing row in it gets the
// focus in validate(). The names are repeated as literals in the methods below, so renaming one
// here means renaming it there.
constexpr FieldRow kFields[] = {
    {"phoneNumber", "tabletOrder.vqMembershipPage.signUp.phone", "Phone number", true},
    {"firstName", "tabletOrder.vqMembershipPage.signUp.firstName", "First name", true},
    {"lastName", "tabletOrder.vqMembershipPage.signUp.lastName", "Last name", true},
    {"email", "tabletOrder.vqMembershipPage.signUp.email", "E-mail", false},
    {"birthday", "tabletOrder.vqMembershipPage.signUp.birthday", "Birthday", false},
    {"referral", "tabletOrder.vqMembershipPage.signUp.referral", "Referral code", false},
};

}  // namespace

bool MembershipSignUp::emailAccepted(const QString& email) {
  // An address is optional; one that is given passes the one shared check of guest addresses.
  return email.isEmpty() || GuestContact::emailMatches(email);
}

// A member is an adult: the latest birthday is 18 years before today, the earliest 120 years.
QDate MembershipSignUp::earliestBirthday(const QDate& today) { return today.addYears(-120); }
// Where the day does not exist in the target year, Qt takes the last day of that month: for 29
// February 2024 the latest birthday is 28 February 2006.
QDate MembershipSignUp::latestBirthday(const QDate& today) { return today.addYears(-18); }

// The buttons sit inside the scrolling form, so they scroll along with the fields. Only with
// avoidKeyboard is the form connected to the keyboard's height and to focus changes; otherwise its
// bottom margin stays 0.
MembershipSignUp::MembershipSignUp(std::function<void()> onBack, MemberLogin onLogin, bool showFieldBorder,
                                   bool avoidKeyboard, QWidget* parent)
    : QWidget(parent), _onBack(std::move(onBack)), _onLogin(std::move(onLogin)) {
  setObjectName("MembershipSignUp");
  _signUp = new GuardedAction(this, {.name = QStringLiteral("MembershipSignUpSubmit"),
                                     .work = [this](GuardedRun&) { return _onSignUp(); },
                                     .failureWords = [] {
                                       return say("tabletOrder.error.membershipUnreachable",
                                                  "Membership cannot be reached right now. You can go on ordering without signing in.");
                                     }});
  const AppTheme theme = ThemeScope::current();
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  _outer = outer;
  auto* scroll = new QScrollArea(this);
  _scroll = scroll;
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  KitStyle::clearScroll(scroll);
  // Created without a parent because setWidget() below hands it to the scroll area, which then
  // owns it.
  auto* form = new QWidget;
  auto* column = new QVBoxLayout(form);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(hi(12));
  auto* title = new QLabel(say("tabletOrder.vqMembershipPage.signUp.title", "Join our membership"), form);
  title->setObjectName("MembershipSignUpTitle");
  title->setFont(KitStyle::font(theme, spi(28)));
  KitStyle::inkText(title, KitStyle::Ink::text);
  column->addWidget(title);
  for (const FieldRow& row : kFields) {
    const QString name = QString::fromLatin1(row.name);
    auto* box = new QFrame(form);
    box->setObjectName(QStringLiteral("MembershipSignUpBox-") + name);
    KitStyle::fill(box, KitStyle::Ink::pageBackground);
    box->setAutoFillBackground(true);
    if (showFieldBorder) {
      box->setFrameShape(QFrame::Box);
      box->setLineWidth(1);
    }
    auto* inside = new QVBoxLayout(box);
    inside->setContentsMargins(wi(16), hi(8), wi(16), hi(8));
    inside->setSpacing(hi(2));
    auto* labelRow = new QHBoxLayout;
    auto* label = new QLabel(say(row.label, row.english), box);
    label->setFont(KitStyle::font(theme, spi(16)));
    KitStyle::inkText(label, KitStyle::Ink::secondaryText);
    labelRow->addWidget(label);
    if (row.required) {
      auto* mark = new QLabel(QStringLiteral(" *"), box);
      mark->setFont(KitStyle::font(theme, spi(16)));
      KitStyle::inkText(mark, KitStyle::Ink::danger);
      labelRow->addWidget(mark);
    }
    labelRow->addStretch(1);
    inside->addLayout(labelRow);
    auto* fieldRow = new QHBoxLayout;
    auto* edit = new QLineEdit(box);
    edit->setObjectName(QStringLiteral("MembershipSignUpField-") + name);
    edit->setFrame(false);
    edit->setFont(KitStyle::font(theme, spi(16)));
    fieldRow->addWidget(edit, 1);
    _fields[name] = edit;
    _touched[name] = false;
    if (name == QLatin1String("phoneNumber")) {
      PhoneInput::apply(edit);
      edit->setInputMethodHints(Qt::ImhDialableCharactersOnly);
      // textChanged also reports text set by code, so the lookup follows a number however it got
      // into the field. The other typed fields use textEdited, which reports only the guest's own
      // edits.
      connect(edit, &QLineEdit::textChanged, this, [this](const QString& text) { _phoneChanged(text); });
    }
    if (name == QLatin1String("birthday")) {
      // The guest cannot type here: a press is caught by eventFilter() and opens the calendar, so
      // the field shows nothing but a date chosen there or no text at all.
      edit->setReadOnly(true);
      edit->installEventFilter(this);
      auto* clear = new IconButton({.key = QStringLiteral("MembershipSignUpBirthdayClear"),
                                    .glyph = DialogCard::kCloseGlyph,
                                    .size = spi(28),
                                    .iconSize = spi(18),
                                    .ink = KitStyle::Ink::secondaryText,
                                    .onPressed = [this] { setBirthday(std::nullopt); }},
                                   box);
      clear->hide();
      _clearBirthday = clear;
      fieldRow->addWidget(clear);
    } else {
      // The birthday gets no such mark, because save() takes it from _birthday and needs none.
      connect(edit, &QLineEdit::textEdited, this, [this, name] { _touched[name] = true; });
    }
    inside->addLayout(fieldRow);
    auto* error = new QLabel(box);
    error->setObjectName(QStringLiteral("MembershipSignUpError-") + name);
    error->setFont(KitStyle::font(theme, spi(14)));
    KitStyle::inkText(error, KitStyle::Ink::danger);
    error->hide();
    inside->addWidget(error);
    _errors[name] = error;
    column->addWidget(box);
  }
  column->addStretch(1);
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(wi(20));
  buttons->addWidget(new PrimaryColorButton({.key = QStringLiteral("MembershipSignUpBack"),
                                             .text = say("tabletOrder.vqMembershipPage.signUp.back", "Back"),
                                             .width = wi(253),
                                             .onPressed = [this] {
                                               // Back does nothing while a sign-up is running, so
                                               // the guest cannot leave the form in the middle of a
                                               // registration.
                                               if (!_signUp->isRunning() && _onBack) _onBack();
                                             },
                                             .outlined = true},
                                            form));
  buttons->addWidget(new PrimaryColorButton({.key = QStringLiteral("MembershipSignUpSubmit"),
                                             .text = say("tabletOrder.vqMembershipPage.signUp.signUp", "Sign up"),
                                             .width = wi(253),
                                             .onPressed = [this] { _signUp->trigger(); }},
                                            form));
  column->addLayout(buttons);
  scroll->setWidget(form);
  outer->addWidget(scroll);
  if (avoidKeyboard) {
    connect(useKeyboardVisible(this), &KeyboardVisibility::heightChanged, this, [this] { _followKeyboard(); });
    // A field that takes the focus while the keyboard is up is brought above it too.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
      if (now && _scroll && _scroll->widget() && _scroll->widget()->isAncestorOf(now) && useKeyboardVisible(this)->visible())
        _followKeyboard();
    });
  }
}

// Turns the part of the form under the keyboard into a bottom margin, which shrinks the scrolling
// area. When the keyboard is gone its height is 0, the margin returns to 0 and the form has its
// full height again.
void MembershipSignUp::_followKeyboard() {
  if (!_outer || !_scroll) return;
  const int keyboard = int(useKeyboardVisible(this)->height());
  int covered = 0;
  if (keyboard > 0 && window()) {
    const int bottom = mapTo(window(), QPoint(0, height())).y();
    // Example: in a window 1000 high, a keyboard of 400 starts at 600; a form ending at 900 is
    // covered by 300. The upper bound leaves hi(120) of the form free however tall the keyboard
    // is, and the lower bound covers a form that ends above the keyboard. The inner max keeps that
    // upper bound from falling below 0 for a very low form, since clamp needs ordered bounds.
    covered = std::clamp(bottom - (window()->height() - keyboard), 0, std::max(0, height() - hi(120)));
  }
  _outer->setContentsMargins(0, 0, 0, covered);
  // Applies the new margin at once. Otherwise the scrolling below would still reckon with the old,
  // taller area and could leave the field under the keyboard.
  _outer->activate();
  QWidget* focused = QApplication::focusWidget();
  if (covered > 0 && focused && _scroll->widget() && _scroll->widget()->isAncestorOf(focused))
    _scroll->ensureWidgetVisible(focused, 0, hi(20));
}

// Drops a phone check that is still waiting out its delay.
MembershipSignUp::~MembershipSignUp() { Debouncer::cancel(kPhoneTag); }

// Returning true ends the press here, so the line edit does not handle it too. Other events, and
// those of other objects, go on to QWidget.
bool MembershipSignUp::eventFilter(QObject* watched, QEvent* event) {
  if (watched == _fields.value(QStringLiteral("birthday")) && event->type() == QEvent::MouseButtonPress) {
    _pickBirthday();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

// Each change starts the delay again under the same tag, so the lookup goes out once the typing
// has paused for kPhoneDebounceMs. The digits are taken now and the callback works with them, not
// with what the field holds later.
void MembershipSignUp::_phoneChanged(const QString& text) {
  QPointer<MembershipSignUp> self(this);
  _touched[QStringLiteral("phoneNumber")] = true;
  const QString number = PhoneInput::digits(text);
  Debouncer::debounce(kPhoneTag, kPhoneDebounceMs, this, [self, number] {
    if (!self) return;
    // Back to unknown before the new number is looked up. validate() stops only at a definite
    // true, so a lookup that is still out or has failed does not hold the form back.
    self->_taken = std::nullopt;
    if (number.isEmpty()) return;
    // Numbers the lookups so that only the newest may answer. If lookup 1 returns after lookup 2
    // has started, its number no longer equals _lookup and its result is dropped, whatever order
    // the answers come in.
    const quint64 mine = ++self->_lookup;
    spawn([](QPointer<MembershipSignUp> form, QString phone, quint64 call) -> QCoro::Task<> {
      QString id;
      try {
        id = co_await CloudService().findCustomerByPhoneNumber(phone);
      } catch (const std::exception&) {
        co_return;  // unknown: the cloud judges the number when the form is sent
      }
      if (!form || call != form->_lookup) co_return;
      // A customer id found for the number means that it already belongs to a member.
      form->_taken = !id.isEmpty();
    }(self, number, mine), self.data());
  });
}

// Opens the calendar as a dialog; without a navigator the press has no effect. One click on a day
// closes the dialog with that day as its result, and there is no separate confirmation.
void MembershipSignUp::_pickBirthday() {
  Navigator* nav = Navigator::of(this);
  if (!nav) return;
  auto* card = new DialogCard({.key = QStringLiteral("MembershipSignUpCalendar"), .titleLook = DialogCard::TitleLook::none,
                               .radius = ri(12), .padding = QMargins(wi(12), hi(12), wi(12), hi(12))});
  auto* calendar = new QCalendarWidget(card);
  calendar->setObjectName("MembershipSignUpCalendarView");
  const QDate today = QDate::currentDate();
  calendar->setDateRange(earliestBirthday(today), latestBirthday(today));
  // It opens on the birthday given, else on the latest day an adult's can be.
  calendar->setSelectedDate(_birthday.value_or(latestBirthday(today)));
  calendar->setMinimumSize(wi(420), hi(320));
  connect(calendar, &QCalendarWidget::clicked, card, [card](const QDate& day) { closeDialog(card, day); });
  card->body()->addWidget(calendar);
  QPointer<MembershipSignUp> self(this);
  spawn([](QPointer<MembershipSignUp> form, QPointer<Navigator> navigator, DialogCard* dialog) -> QCoro::Task<> {
    const QVariant day = co_await navigator->showDialog(dialog, DialogOptions().named(QStringLiteral("MembershipSignUpCalendar")));
    // Only a real date is taken over. With any other result the birthday stays as it was, and
    // clearing it is left to the button beside the field.
    if (form && day.typeId() == QMetaType::QDate) form->setBirthday(day.toDate());
  }(self, QPointer<Navigator>(nav), card), this);
}

void MembershipSignUp::setBirthday(std::optional<QDate> day) {
  _birthday = day;
  _showBirthday();
}

// Brings the field and its clear button in line with _birthday, so changes go through
// setBirthday(). Month names are English whatever the language of the app: 5 March 2000 reads "Mar
// 05, 2000".
void MembershipSignUp::_showBirthday() {
  if (auto field = _fields.value(QStringLiteral("birthday")))
    field->setText(_birthday ? QLocale(QLocale::English).toString(*_birthday, QStringLiteral("MMM dd, yyyy")) : QString());
  if (_clearBirthday) _clearBirthday->setVisible(_birthday.has_value());
}

// Collects every failure before showing any, so the guest sees all messages at once. Running it
// again also removes the messages of fields that now pass.
bool MembershipSignUp::validate() {
  auto text = [this](const char* name) {
    const auto field = _fields.value(QString::fromLatin1(name));
    return field ? field->text() : QString();
  };
  QMap<QString, QString> messages;
  // The two phone messages exclude each other, and an empty field comes first. _taken can be empty
  // as well as true or false, and an empty one does not equal true, so an unknown number passes.
  if (text("phoneNumber").isEmpty()) messages[QStringLiteral("phoneNumber")] = QStringLiteral("kiosk.memberJoinCreate.phoneNumberNotNull");
  else if (_taken == true) messages[QStringLiteral("phoneNumber")] = QStringLiteral("kiosk.memberJoinCreate.phoneNumberExisted");
  if (text("firstName").isEmpty()) messages[QStringLiteral("firstName")] = QStringLiteral("kiosk.memberJoinCreate.firstNameNotNull");
  if (text("lastName").isEmpty()) messages[QStringLiteral("lastName")] = QStringLiteral("kiosk.memberJoinCreate.lastNameNotNull");
  if (!emailAccepted(text("email"))) messages[QStringLiteral("email")] = QStringLiteral("kiosk.receiptEmail.emailCheck");
  bool focused = false;
  // Goes through the rows and not the map, because a QMap is sorted by key and would put "email"
  // before "firstName". With the last name missing and a bad e-mail, both messages show and the
  // last name gets the focus.
  for (const FieldRow& row : kFields) {
    const QString name = QString::fromLatin1(row.name);
    const QString key = messages.value(name);
    if (auto label = _errors.value(name)) {
      label->setText(key.isEmpty() ? QString() : i18n(key));
      label->setVisible(!key.isEmpty());
    }
    if (!key.isEmpty() && !focused) {
      focused = true;
      if (auto field = _fields.value(name)) field->setFocus();
    }
  }
  return messages.isEmpty();
}

// Checks nothing itself, so validate() has to come first. E-mail and referral code keep three
// cases apart: never edited gives no value, edited and then emptied gives an empty text, anything
// else gives the text. The phone goes out as digits only.
CloudService::SelfOrderSignUp MembershipSignUp::save() const {
  auto text = [this](const char* name) {
    const auto field = _fields.value(QString::fromLatin1(name));
    return field ? field->text() : QString();
  };
  auto touchedText = [&](const char* name) -> std::optional<QString> {
    if (!_touched.value(QString::fromLatin1(name))) return std::nullopt;
    return text(name);
  };
  CloudService::SelfOrderSignUp form;
  form.phone = PhoneInput::digits(text("phoneNumber"));
  form.firstName = text("firstName");
  form.lastName = text("lastName");
  form.email = touchedText("email");
  form.referralCode = touchedText("referral");
  form.birthday = _birthday;
  return form;
}

QCoro::Task<ActionAnswer> MembershipSignUp::_onSignUp() {
  QPointer<MembershipSignUp> self(this);
  // An invalid form ends as dropped, not refused: validate() has already put the messages under
  // the fields, and nothing has been sent.
  if (!validate()) co_return ActionAnswer::dropped();
  // A copy made before the wait, so typing during the request does not change what is being
  // registered.
  const CloudService::SelfOrderSignUp form = save();
  LogService::info(QStringLiteral("create customer"));
  const CloudService::MemberAnswer answer = co_await CloudService().registerSelfOrderMember(form);
  // The form may have been closed while the request was out, and after that no member may be
  // touched.
  if (!self) co_return ActionAnswer::dropped();
  if (!answer.accepted) co_return ActionAnswer::refused(answer.message);
  // Acceptance alone is not enough, as the host signs in by customer id. An accepted answer with
  // no member, or with an empty id, is therefore refused with words of its own.
  const std::optional<QString> id = answer.member ? answer.member->customerID : std::nullopt;
  if (!id || id->isEmpty()) co_return ActionAnswer::refused(say("tabletOrder.error.signUpNoMember", "The sign-up answered without a member."));
  // The host's sign-in takes over from here.
  const QString customerId = *id;
  QPointer<MembershipSignUp> form2(this);
  // Queued so that this coroutine can return its answer to the guarded action before the host's
  // sign-in runs, which may take the form off the screen. The callback checks the form again,
  // since it could be gone by then. The false marks a sign-in that did not come from a QR code.
  QMetaObject::invokeMethod(this, [form2, customerId] {
    if (form2 && form2->_onLogin) form2->_onLogin(customerId, false);
  }, Qt::QueuedConnection);
  co_return ActionAnswer::accepted();
}

}  // namespace tablet
