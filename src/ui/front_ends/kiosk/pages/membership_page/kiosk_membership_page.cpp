/*
 * Lays out the form a guest meets before ordering and turns what is typed into an order. build()
 * makes the widgets anew from member state, with _joinMode, _inputActive and _phoneInput choosing
 * the fields and the pad below them. Text goes from the pads through the line edits into _first,
 * _last, _phone and _email, which outlive the widgets. A submit tap passes the debouncer and
 * triggers _submit, which runs _signUp or _signIn; both call validate() before save() and end in
 * createGuestOrder. After a cloud answer they check that the page still exists before touching its
 * members.
 */
#include "ui/front_ends/kiosk/pages/membership_page/kiosk_membership_page.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "utils/guest_contact.h"
#include "providers/language/language_code.h"
#include "services/cloud_service/cloud_service.h"
#include "services/http/log/log_service.h"
#include "services/store/data/data_service.h"
#include "ui/front_ends/kiosk/widgets/kiosk_banners.h"
#include "ui/front_ends/kiosk/widgets/kiosk_page_util.h"
#include "ui/front_ends/kiosk/widgets/kiosk_start_order.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/kit_style.h"
#include "ui/shared_widgets/number_keyboard.h"
#include "ui/shared_widgets/virtual_keyboard.h"
#include "utils/async/debouncer.h"

namespace kiosk {
namespace {

// Takes out the dashes and nothing else, so 555-0100 becomes 5550100.
QString _digitsOnly(QString phone) { return phone.remove(QLatin1Char('-')); }

}  // namespace

// The two actions and the text holder are made once here, not in build(); each build only wires
// its new buttons and its new keyboard to them.
KioskMembershipPage::KioskMembershipPage(QString orderType, QWidget* parent)
    : PageBase(parent), _orderType(std::move(orderType)), _holder(std::make_shared<TextControllerHolder>()) {
  setObjectName("KioskMembershipPage");
  KitStyle::fill(this, KitStyle::Ink::cardFill);
  GuardedAction::Options submit;
  submit.name = QStringLiteral("KioskMembershipPageSubmit");
  submit.work = [this](GuardedRun&) -> QCoro::Task<ActionAnswer> {
    // The mode in force when the run starts decides.
    if (_joinMode) co_return co_await _signUp();
    co_return co_await _signIn();
  };
  // Follows an accepted run, when the order has been made. Without a navigator above the page
  // nothing is opened.
  submit.onAccepted = [this]() -> QCoro::Task<> {
    if (Navigator* nav = Navigator::of(this)) nav->pushRoute(RouteSettings::named(QStringLiteral("/menu")));
    co_return;
  };
  _submit = new GuardedAction(this, submit);
  // The order type is handed over as a callable, so it is read when the action asks for it.
  _skip = startOrderAction(this, {.name = QStringLiteral("KioskMembershipPageSkip"), .orderType = [this] { return _orderType; }});
  shows({DataService::providerName, LanguageCode::providerName});
}

QString KioskMembershipPage::phone() const { return _phone; }

bool KioskMembershipPage::emailAccepted(const QString& email) {
  // An address is optional; one that is given passes the one shared check of guest addresses.
  return email.isEmpty() || GuestContact::emailMatches(email);
}

// May run many times in the life of the page. The texts are restored from the members, but the
// error lines start hidden, so a rebuild also takes away errors shown before it.
void KioskMembershipPage::build() {
  // Qt allows one layout per widget, so the former one has to be gone before a new one is
  // installed below.
  clearPage(this);
  const AppTheme theme = ThemeScope::current();
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(new TopAd(this));
  column->addStretch(1);

  auto* content = new QWidget(this);
  content->setObjectName("KioskMembershipPageContent");
  auto* body = new QVBoxLayout(content);
  body->setContentsMargins(wi(72), 0, wi(72), 0);
  body->setSpacing(hi(16));
  auto* title = new QLabel(i18n(_joinMode ? QStringLiteral("kiosk.memberJoinCreate.title") : QStringLiteral("kiosk.memberJoinCreate.welcomeBack")), content);
  title->setObjectName("KioskMembershipPageTitle");
  title->setAlignment(Qt::AlignCenter);
  title->setWordWrap(true);
  title->setFont(KitStyle::boldFont(theme, spi(64)));
  KitStyle::inkText(title, KitStyle::Ink::primary);
  body->addWidget(title);
  auto* subtitle = new QLabel(i18n(_joinMode ? QStringLiteral("kiosk.memberJoinCreate.join") : QStringLiteral("kiosk.memberJoinCreate.enterPhone")), content);
  subtitle->setObjectName("KioskMembershipPageSubtitle");
  subtitle->setAlignment(Qt::AlignCenter);
  subtitle->setWordWrap(true);
  subtitle->setFont(KitStyle::font(theme, spi(34)));
  KitStyle::inkText(subtitle, KitStyle::Ink::secondaryText);
  body->addWidget(subtitle);
  body->addSpacing(hi(20));

  // A field of the form with its error line under it.
  auto field = [&](const QString& key, const QString& hint, QString* text, int width, QPointer<QLabel>* error) {
    auto* box = new QWidget(content);
    auto* boxColumn = new QVBoxLayout(box);
    boxColumn->setContentsMargins(0, 0, 0, 0);
    boxColumn->setSpacing(hi(4));
    auto* edit = new QLineEdit(box);
    edit->setObjectName(key);
    KitStyle::readOnlyField(edit, {.borderWidth = 2, .radius = ri(5), .text = KitStyle::Ink::text});
    edit->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    edit->setFixedSize(wi(width), hi(70));
    edit->setTextMargins(wi(16), 0, wi(16), 0);
    edit->setFont(KitStyle::font(theme, spi(30)));
    edit->setPlaceholderText(i18n(hint));
    edit->setText(*text);
    // Connected after setText(), so restoring the stored text does not write it back. The captured
    // pointer must name a page member: the edit lives on after build() returns, when a local would
    // be gone.
    connect(edit, &QLineEdit::textChanged, this, [text](const QString& now) { *text = now; });
    // Presses on the edit reach the page's eventFilter() first, which is how a tap opens the right
    // pad.
    edit->installEventFilter(this);
    boxColumn->addWidget(edit);
    auto* line = new QLabel(box);
    line->setObjectName(key + QStringLiteral("Error"));
    line->setFont(KitStyle::font(theme, spi(22)));
    KitStyle::inkText(line, KitStyle::Ink::danger);
    line->hide();
    boxColumn->addWidget(line);
    *error = line;
    // The box goes into the layout, while the edit is what the page keeps to compare taps with and
    // to type into.
    return std::pair<QWidget*, QLineEdit*>(box, edit);
  };
  // Sign-in mode sets only the phone field, so the other three are cleared first and name nothing
  // from an earlier build. eventFilter() skips null fields.
  _firstField = _lastField = _emailField = nullptr;
  if (_joinMode) {
    auto* namesBox = new QWidget(content);
    // Two name fields of 440 in a box of 904 leave 24 units, which the stretch between them takes
    // up.
    namesBox->setFixedWidth(wi(904));
    auto* names = new QHBoxLayout(namesBox);
    names->setContentsMargins(0, 0, 0, 0);
    names->setSpacing(0);
    auto [firstBox, first] = field(QStringLiteral("KioskMembershipPageFirstName"), QStringLiteral("kiosk.memberJoinCreate.firstNamehintText"),
                                   &_first, 440, &_firstError);
    auto [lastBox, last] = field(QStringLiteral("KioskMembershipPageLastName"), QStringLiteral("kiosk.memberJoinCreate.lastNamehintText"),
                                 &_last, 440, &_lastError);
    _firstField = first;
    _lastField = last;
    names->addWidget(firstBox);
    names->addStretch(1);
    names->addWidget(lastBox);
    body->addWidget(namesBox, 0, Qt::AlignHCenter);
  }
  auto [phoneBox, phoneEdit] = field(QStringLiteral("KioskMembershipPagePhone"), QStringLiteral("kiosk.memberJoinCreate.phoneNumberhintText"),
                                     &_phone, 904, &_phoneError);
  _phoneField = phoneEdit;
  // Typed text keeps to digits, dashes and commas; the pad appends its digits as they are.
  phoneEdit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[-,0-9]*")), phoneEdit));
  body->addWidget(phoneBox, 0, Qt::AlignHCenter);
  if (_joinMode) {
    auto [emailBox, email] = field(QStringLiteral("KioskMembershipPageEmail"), QStringLiteral("kiosk.memberJoinCreate.emailhintText"),
                                   &_email, 904, &_emailError);
    _emailField = email;
    body->addWidget(emailBox, 0, Qt::AlignHCenter);
  }
  body->addSpacing(hi(20));

  // The mode, submit and skip buttons.
  auto* buttons = new QHBoxLayout;
  // Two buttons of 442 with this gap of 20 make 904, the width of the phone field above and the
  // skip button below.
  buttons->setSpacing(wi(20));
  // Width and height arrive already scaled by the caller, unlike in field(), which scales its own
  // width.
  auto make = [&](const QString& key, const QString& text, KitStyle::Ink background, KitStyle::Ink ink, int width, int height,
                  std::function<void()> onPressed) {
    Button::Options b;
    b.key = key;
    b.text = text;
    b.fontSize = spi(32);
    b.width = width;
    b.height = height;
    b.radius = ri(10);
    b.elevation = 0;
    b.backgroundInk = background;
    // The page itself is filled with cardFill, so a button of that colour would have no visible
    // edge; it gets a border in the text colour. Other buttons have a border of their own
    // background.
    b.borderInk = background == KitStyle::Ink::cardFill ? KitStyle::Ink::text : background;
    b.textInk = ink;
    b.onPressed = std::move(onPressed);
    return new Button(b, content);
  };
  buttons->addWidget(make(QStringLiteral("KioskMembershipPageMode"),
                          i18n(_joinMode ? QStringLiteral("kiosk.memberJoinCreate.haveMember") : QStringLiteral("kiosk.memberJoinCreate.notAMember")),
                          KitStyle::Ink::primary, KitStyle::Ink::onPrimary, wi(442), hi(100), [this] {
                            // The mode must hold still during a run: _signUp() reads it again
                            // through validate() and save() after its first await. Flipped in
                            // between, the names would go unchecked and be left out of the member.
                            if (_submit->isRunning()) return;
                            _joinMode = !_joinMode;
                            build();
                          }));
  auto* submit = make(QStringLiteral("KioskMembershipPageSubmit"),
                      i18n(_joinMode ? QStringLiteral("kiosk.memberJoinCreate.joinNow") : QStringLiteral("confirm")),
                      KitStyle::Ink::primaryDark, KitStyle::Ink::onPrimary, wi(442), hi(100), [this] { _submitClick(); });
  buttons->addWidget(submit);
  auto* buttonsBox = new QWidget(content);
  auto* buttonsColumn = new QVBoxLayout(buttonsBox);
  buttonsColumn->setContentsMargins(0, 0, 0, 0);
  buttonsColumn->setSpacing(hi(20));
  buttonsColumn->addLayout(buttons);
  auto* skip = make(QStringLiteral("KioskMembershipPageSkip"), i18n(QStringLiteral("kiosk.memberJoinCreate.skip")), KitStyle::Ink::cardFill,
                    KitStyle::Ink::text, wi(904), hi(100), [] {});
  // A Button without a press handler is disabled, so the skip button is given an empty one to stay
  // tappable; the work itself belongs to the attached action.
  _skip->attach(skip);
  // No rebuild is asked for here. The flag counts the next time build() runs, which then shows the
  // banner in place of a pad.
  connect(skip, &QPushButton::clicked, this, [this] { _inputActive = false; });
  buttonsColumn->addWidget(skip);
  body->addWidget(buttonsBox, 0, Qt::AlignHCenter);
  body->addSpacing(int(ScreenUtil::screenHeight() * 0.07));
  auto* back = make(QStringLiteral("KioskMembershipPageBack"), i18n(QStringLiteral("back")), KitStyle::Ink::cardFill, KitStyle::Ink::text,
                    wi(284), hi(80), [this] { _backClick(); });
  body->addWidget(back, 0, Qt::AlignHCenter);
  column->addWidget(content);
  column->addStretch(1);

  // The pad of the field tapped last, or the bottom banner until a field is tapped.
  if (!_inputActive) {
    column->addWidget(new BottomAd(this));
  } else if (!_joinMode || _phoneInput) {
    // Sign-in mode has no field but the phone, so it gets the number pad whatever _phoneInput
    // says.
    auto* band = new QWidget(this);
    KitStyle::fill(band, KitStyle::Ink::pageBackground);
    band->setFixedHeight(hi(400));
    auto* bandColumn = new QVBoxLayout(band);
    bandColumn->setContentsMargins(0, 0, 0, 0);
    bandColumn->addWidget(new NumberKeyPad([this](const VirtualNumberKey& key) { onNumberClick(key); }, band));
    column->addWidget(band);
  } else {
    auto* panel = new QWidget(this);
    panel->setObjectName("KioskMembershipPageKeyboardPanel");
    KitStyle::fill(panel, KitStyle::Ink::pageBackground);
    // The panel takes a fifth of the screen and the keys four fifths of the panel: a screen 1920
    // high gives 384 and 307.
    const int height = int(ScreenUtil::screenHeight() / 5);
    panel->setFixedHeight(height);
    auto* panelColumn = new QVBoxLayout(panel);
    panelColumn->setContentsMargins(0, 0, 0, 0);
    VirtualKeyboard::Params params;
    params.height = int(height * 0.8);
    params.fontSize = spi(30);
    params.textColor = KitStyle::ink(KitStyle::Ink::text);
    // The keyboard shares _holder with the page, so a tap on another field can redirect it without
    // building a new keyboard.
    panelColumn->addWidget(new VirtualKeyboard(params, _holder, nullptr, panel), 0, Qt::AlignVCenter);
    column->addWidget(panel);
  }
  // Finds the widget of this build by the stored name, since those of the last build are replaced.
  // It has to come after the fields are made. In sign-in mode a name other than "phone" gives
  // null, as those fields do not exist there.
  QLineEdit* active = _active == QLatin1String("last")    ? _lastField.data()
                      : _active == QLatin1String("email") ? _emailField.data()
                      : _active == QLatin1String("phone") ? _phoneField.data()
                                                          : _firstField.data();
  _holder->current = active;
}

// A press on a form field is used up here by returning true, so the line edit does not handle it
// itself. Other events, and presses elsewhere, go on to the base class.
bool KioskMembershipPage::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress) {
    for (QLineEdit* field : {_firstField.data(), _lastField.data(), _phoneField.data(), _emailField.data()})
      if (field && watched == field) {
        _inputOnTap(field);
        return true;
      }
  }
  return PageBase::eventFilter(watched, event);
}

// Remembers the tapped field by widget and by name: the widget serves the keyboard now, the name
// finds the field again after a rebuild. In join mode, going from first to last name only moves
// the target, while going from first name to phone changes the pad and rebuilds. In sign-in mode
// only the first tap rebuilds.
void KioskMembershipPage::_inputOnTap(QLineEdit* field) {
  // Both old values have to be read before the flags are overwritten below.
  const bool wasPad = _inputActive && (!_joinMode || _phoneInput);
  const bool wasActive = _inputActive;
  _inputActive = true;
  _phoneInput = field == _phoneField;
  _active = field == _lastField ? QStringLiteral("last")
            : field == _emailField ? QStringLiteral("email")
            : field == _phoneField ? QStringLiteral("phone")
                                   : QStringLiteral("first");
  _holder->current = field;
  const bool isPad = !_joinMode || _phoneInput;
  // A new build only when the pad under the form changes; the tap's own field stays otherwise.
  if (!wasActive || wasPad != isPad) {
    QPointer<KioskMembershipPage> self(this);
    // Queued because this runs inside the event filter of a field that build() replaces; the
    // rebuild waits until the press has been dealt with.
    QMetaObject::invokeMethod(this, [self] { if (self) self->build(); }, Qt::QueuedConnection);
  }
}

// Changes _phone first and then copies it into the field, so the number is kept even when no field
// exists. With "555" stored, the key 0 gives "5550" and a backspace then gives "555" again. Other
// actions change nothing.
void KioskMembershipPage::onNumberClick(const VirtualNumberKey& key) {
  if (key.isAction(VirtualNumberKeyAction::backspace)) {
    if (!_phone.isEmpty()) _phone.chop(1);
  } else if (key.isString()) {
    _phone += *key.text;
  } else {
    return;
  }
  if (_phoneField) {
    _phoneField->setText(_phone);
    _phoneField->deselect();
  }
}

// An empty key clears and hides the line, so callers can pass the result of a check straight in. A
// label that is not there is passed over.
void KioskMembershipPage::_setError(QLabel* label, const QString& key) {
  if (!label) return;
  label->setText(key.isEmpty() ? QString() : i18n(key));
  label->setVisible(!key.isEmpty());
}

// Checks the fields together rather than stopping at the first failure, so each error line of the
// mode is brought up to date in one pass. It reads _phoneExisted, which the caller must have set
// for this attempt.
bool KioskMembershipPage::validate() {
  const QString required = QStringLiteral("kiosk.memberJoinCreate.reuiredField");
  QString phoneError;
  // A missing number is reported ahead of a known one, and an unset _phoneExisted counts as not
  // known.
  if (_phone.isEmpty()) phoneError = required;
  else if (_phoneExisted.value_or(false)) phoneError = QStringLiteral("kiosk.memberJoinCreate.phoneNumberExisted");
  _setError(_phoneError, phoneError);
  bool ok = phoneError.isEmpty();
  if (_joinMode) {
    // A name of blanks only counts as missing. The checks trim as save() does, so what is checked
    // is what is sent.
    const QString first = _first.trimmed().isEmpty() ? required : QString();
    const QString last = _last.trimmed().isEmpty() ? required : QString();
    const QString email = emailAccepted(_email.trimmed()) ? QString() : QStringLiteral("kiosk.textEmail.validateYourEmail");
    _setError(_firstError, first);
    _setError(_lastError, last);
    _setError(_emailError, email);
    ok = ok && first.isEmpty() && last.isEmpty() && email.isEmpty();
  }
  return ok;
}

// Does no checking of its own, so validate() has to pass first. In sign-in mode only the phone is
// filled in.
Member KioskMembershipPage::save() const {
  Member member;
  member.phone = _digitsOnly(_phone);
  if (_joinMode) {
    member.fName = _first.trimmed();
    member.lName = _last.trimmed();
    member.email = _email.trimmed();
  }
  return member;
}

void KioskMembershipPage::_submitClick() {
  if (_submit->isRunning()) return;
  // Taps at 0 and 150 ms lead to one run, at about 350 ms.
  Debouncer::debounce(kDebounceTag, kDebounceMs, this, [this] { _submit->trigger(); });
}

QCoro::Task<ActionAnswer> KioskMembershipPage::_signIn() {
  QPointer<KioskMembershipPage> self(this);
  // An earlier sign-up attempt may have left this true. validate() would then refuse the very
  // number the guest now wants to sign in with.
  _phoneExisted = false;
  // The error lines already tell the guest what is missing, so the run ends without a message.
  if (!validate()) co_return ActionAnswer::dropped();
  const Member member = save();
  LogService::info(QStringLiteral("kiosk member sign-in: looking the phone number up"));
  const CloudService::MemberAnswer answer = co_await CloudService().findSelfOrderMember(member.phone.value_or(QString()));
  // The page can be closed while the answer is on its way, and its members must not be touched
  // then.
  if (!self) co_return ActionAnswer::dropped();
  // A lookup that was not accepted shows its own message; one that was accepted but found nobody
  // gets the not-found text below.
  if (!answer.accepted) co_return ActionAnswer::refused(answer.message);
  if (!answer.customer) {
    LogService::info(QStringLiteral("kiosk member sign-in: no member with that phone number"));
    co_return ActionAnswer::refused(kNotFound);
  }
  LogService::info(QStringLiteral("kiosk member sign-in: member found"));
  const Customer& customer = *answer.customer;
  OrderCustomer who;
  who.id = customer.id.value_or(QString());
  who.name = customer.fName + QLatin1Char(' ') + customer.lName;
  // The list may be empty or hold a null first entry; the order's phone then stays unset.
  if (!customer.phoneNumbers.isEmpty() && customer.phoneNumbers.first())
    who.phone = customer.phoneNumbers.first()->phone.value_or(QString());
  // Nothing after this await touches the page, so self is not checked again.
  const bool made = co_await createGuestOrder(_orderType, who);
  co_return ActionAnswer::of(made, QStringLiteral("The order could not be started."));
}

// Looks the number up before validating, so that a number already known and a missing name show up
// in the same pass.
QCoro::Task<ActionAnswer> KioskMembershipPage::_signUp() {
  QPointer<KioskMembershipPage> self(this);
  const QString phone = _digitsOnly(_phone);
  QString known;
  // An empty number needs no lookup; validate() reports it as required.
  if (!phone.isEmpty()) known = co_await CloudService().findCustomerByPhoneNumber(phone);
  if (!self) co_return ActionAnswer::dropped();
  _phoneExisted = !known.isEmpty();
  if (!validate()) co_return ActionAnswer::dropped();
  const Member member = save();
  LogService::info(QStringLiteral("create customer"));
  const CloudService::MemberAnswer answer = co_await CloudService().registerSelfOrderMember(member);
  if (!self) co_return ActionAnswer::dropped();
  if (!answer.accepted) co_return ActionAnswer::refused(answer.message);
  // An accepted answer without a member gives empty fields instead of a failed read.
  const Member made = answer.member.value_or(Member());
  OrderCustomer who;
  who.id = made.customerID.value_or(QString());
  who.name = made.fName.value_or(QString()) + QLatin1Char(' ') + made.lName.value_or(QString());
  who.phone = made.phone.value_or(QString());
  const bool ordered = co_await createGuestOrder(_orderType, who);
  co_return ActionAnswer::of(ordered, QStringLiteral("The order could not be started."));
}

void KioskMembershipPage::_backClick() {
  Navigator* nav = Navigator::of(this);
  // Leaving is blocked while either action runs, since an order may be in the making.
  if (!nav || _submit->isRunning() || _skip->isRunning()) return;
  const std::shared_ptr<const Data> data = DataService::storeData();
  if (data && data->selfOrderSetting && data->selfOrderSetting->showStayToGo.value_or(false)) {
    bool found = false;
    // The stack is searched first because popUntil() needs a matching route to stop at. If there
    // is none, the whole stack is replaced with the home route below.
    for (Route* route : nav->stack())
      if (route->path() == QLatin1String("/stay-togo") || route->name() == QLatin1String("KioskStayTogoRoute")) found = true;
    if (found) {
      nav->popUntil([](Route* route) {
        return route->path() == QLatin1String("/stay-togo") || route->name() == QLatin1String("KioskStayTogoRoute");
      });
      return;
    }
  }
  nav->replaceAll({RouteSettings::named(QStringLiteral("KioskHomeRoute"))});
}

}  // namespace kiosk
