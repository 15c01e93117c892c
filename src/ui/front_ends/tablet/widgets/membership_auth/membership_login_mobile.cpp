#include "ui/front_ends/tablet/widgets/membership_auth/membership_login_mobile.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QUrl>
#include <QVBoxLayout>

#include "local_storage/local_storage.h"
#include "providers/app_wide_provider/app_wide_providers.h"
#include "services/cloud_service/cloud_service.h"
#include "services/customer_service/customer_service.h"
#include "ui/front_ends/tablet/tablet_texts.h"
#include "ui/runtime/guarded_action.h"
#include "ui/runtime/loading_widget.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/input_box.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/async/debouncer.h"
#include "utils/async/spawn.h"

namespace tablet {

namespace PhoneInput {

QString digits(const QString& text) {
  QString out;
  for (const QChar c : text)
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) out += c;
  return out;
}

QString format(const QString& typed) {
  const QString d = digits(typed).left(10);
  QString out;
  for (int i = 0; i < d.size(); ++i) {
    if (i == 3 || i == 6) out += QLatin1Char('-');
    out += d.at(i);
  }
  return out;
}

namespace {
// Keeps a phone field to its form while the guest types: anything but digits and "-" is
// refused, and so is an eleventh digit; the dashes are put where the form has them. It works
// inside the field's own edit, so no handler rewrites the text while the field reports it.
class PhoneValidator : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int& pos) const override {
    for (const QChar c : input)
      if (!(c >= QLatin1Char('0') && c <= QLatin1Char('9')) && c != QLatin1Char('-')) return Invalid;
    if (digits(input).size() > 10) return Invalid;
    // The cursor keeps its place among the digits.
    const int digitsBefore = digits(input.left(pos)).size();
    input = format(input);
    int seen = 0;
    pos = 0;
    while (pos < input.size() && seen < digitsBefore) {
      if (input.at(pos) != QLatin1Char('-')) ++seen;
      ++pos;
    }
    return Acceptable;
  }
};
}  // namespace

void apply(QLineEdit* field) {
  field->setValidator(new PhoneValidator(field));
  field->setInputMethodHints(Qt::ImhDialableCharactersOnly);
}

QString masked(const QString& number) { return QStringLiteral("******") + number.right(4); }

}  // namespace PhoneInput

namespace {

std::shared_ptr<VerifyCodeRateLimiter> _limiter() {
  return AppWideProviders::holder<VerifyCodeRateLimiter>(AppWideProviders::verifyCodeRateLimiter);
}

QLabel* _text(QWidget* parent, const QString& text, int size, KitStyle::Ink ink, const char* key = nullptr) {
  auto* label = new QLabel(text, parent);
  if (key) label->setObjectName(QString::fromLatin1(key));
  label->setWordWrap(true);
  label->setFont(KitStyle::font(ThemeScope::current(), spi(size)));
  KitStyle::inkText(label, ink);
  return label;
}

// A text link: underlined, in the primary colour (a flat button around its words).
QPushButton* _link(QWidget* parent, const QString& key, const QString& text, int size, bool bold = false) {
  auto* link = new QPushButton(parent);
  link->setObjectName(key);
  KitStyle::flatButton(link);
  link->setCursor(Qt::PointingHandCursor);
  auto* row = new QHBoxLayout(link);
  row->setContentsMargins(0, 0, 0, 0);
  auto* words = new QLabel(text, link);
  QFont font = KitStyle::font(ThemeScope::current(), spi(size), bold ? QFont::Bold : QFont::Normal);
  font.setUnderline(true);
  words->setFont(font);
  KitStyle::inkText(words, KitStyle::Ink::primary);
  words->setAttribute(Qt::WA_TransparentForMouseEvents);
  row->addWidget(words);
  link->setFixedSize(words->sizeHint());
  return link;
}

}  // namespace

// --- MembershipLoginCountDown ---

MembershipLoginCountDown::MembershipLoginCountDown(QWidget* parent) : QWidget(parent) {
  setObjectName("MembershipLoginCountDown");
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  _text = new QLabel(this);
  _text->setObjectName("MembershipLoginCountDownText");
  _text->setAlignment(Qt::AlignCenter);
  _text->setFont(KitStyle::font(ThemeScope::current(), spi(16)));
  KitStyle::inkText(_text, KitStyle::Ink::secondaryText);
  row->addWidget(_text);
  setFixedHeight(hi(30));
  if (auto limiter = _limiter()) connect(limiter.get(), &StateHolder::changed, this, [this] { _startCountDown(); });
  _startCountDown();
}

MembershipLoginCountDown::~MembershipLoginCountDown() { _tick.cancel(); }

void MembershipLoginCountDown::_startCountDown() {
  _tick.cancel();
  const auto limiter = _limiter();
  const std::optional<DateTime> end = limiter ? limiter->state() : std::nullopt;
  const DateTime now = Clock::instance().now();
  _ended = !end || now.isAfter(*end);
  _seconds = _ended ? 0 : int((end->epochMicros() - now.epochMicros()) / 1000000);
  _show();
  if (_ended) return;
  _tick = Clock::instance().repeating(1000, this, [this] {
    if (_seconds <= 0) {
      _tick.cancel();
      _ended = true;
    } else {
      --_seconds;
      if (_seconds <= 0) {
        _tick.cancel();
        _ended = true;
      }
    }
    _show();
  });
}

void MembershipLoginCountDown::_show() {
  _text->setText(_ended ? QString()
                        : i18n(QStringLiteral("tabletOrder.vqMembershipPage.resendCountdown"), {{QStringLiteral("seconds"), _seconds}}));
}

// --- MembershipLoginMobile ---

QString MembershipLoginMobile::termsUrl() { return qEnvironmentVariable("POS_MEMBER_TERMS_URL"); }

MembershipLoginMobile::MembershipLoginMobile(MemberLogin onLogin, QWidget* parent)
    : QWidget(parent), _onLogin(std::move(onLogin)) {
  setObjectName("MembershipLoginMobile");
  // The overlay without a mask: the view stays usable, the buttons wait for the answer.
  _send = new GuardedAction(this, {.name = QStringLiteral("MembershipLoginMobileSend"),
                                   .work = [this](GuardedRun&) -> QCoro::Task<ActionAnswer> {
                                     const bool resend = _resend;
                                     _resend = false;
                                     // A named value: a conditional temporary handed straight to a
                                     // coroutine's parameter is destroyed twice by our compiler.
                                     std::optional<QString> code;
                                     if (_step == 1 && !resend) code = _code;
                                     co_return co_await _onSendVerifyRequest(code, resend);
                                   },
                                   .mask = false,
                                   .failureWords = [] {
                                     return say("tabletOrder.error.verifyCodeNotSent", "Can not send the verify code now. Please try again.");
                                   }});
  _build();
}

MembershipLoginMobile::~MembershipLoginMobile() { Debouncer::cancel(kPhoneTag); }

void MembershipLoginMobile::_build() {
  delete layout();
  qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, hi(20), 0, 0);
  column->setSpacing(hi(16));
  if (_step == 1) {
    auto* hint = _text(this,
                       i18n(QStringLiteral("tabletOrder.vqMembershipPage.verifyCodeHint"),
                            {{QStringLiteral("phoneNumber"), PhoneInput::masked(PhoneInput::digits(_phone))}}),
                       18, KitStyle::Ink::text, "MembershipLoginMobileHint");
    column->addWidget(hint);
  }
  auto* field = new QLineEdit(this);
  field->setObjectName(_step == 0 ? "MembershipLoginMobilePhone" : "MembershipLoginMobileCode");
  InputTextField::Options o;
  o.keyboardType = InputTextField::KeyboardType::phone;
  o.fontSize = spi(18);
  o.hintText = _step == 0 ? QStringLiteral("Phone Number") : QStringLiteral("Enter verify code");
  o.contentPadding = QMargins(wi(12), hi(10), wi(12), hi(10));
  auto* box = new InputTextField(field, o, this);
  if (_step == 0) {
    PhoneInput::apply(field);
    connect(field, &QLineEdit::textChanged, this, [this](const QString& text) {
      if (text == _phone) return;
      _phone = text;
      _phoneChanged();
    });
  } else {
    field->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), field));
    connect(field, &QLineEdit::textChanged, this, [this](const QString& text) { _code = text; });
  }
  _field = field;
  column->addWidget(box);
  _below = new QWidget(this);
  new QVBoxLayout(_below);
  _below->layout()->setContentsMargins(0, 0, 0, 0);
  column->addWidget(_below);
  column->addStretch(1);
  _actions = new QWidget(this);
  new QVBoxLayout(_actions);
  _actions->layout()->setContentsMargins(0, 0, 0, 0);
  column->addWidget(_actions);
  installEventFilter(this);
  _refresh();
}

void MembershipLoginMobile::_refresh() {
  if (!_below || !_actions) return;
  qDeleteAll(_below->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
  qDeleteAll(_actions->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
  auto* below = static_cast<QVBoxLayout*>(_below->layout());
  if (_step == 0) {
    if (_registered == false) {
      below->addWidget(_text(_below, say("tabletOrder.vqMembershipPage.noRegister", "This number is not a member yet."), 18,
                             KitStyle::Ink::primary, "MembershipLoginMobileNoRegister"));
    } else {
      auto* row = new QWidget(_below);
      auto* line = new QHBoxLayout(row);
      line->setContentsMargins(0, 0, 0, 0);
      line->setSpacing(wi(6));
      auto* box = new QCheckBox(row);
      box->setObjectName("MembershipLoginAgreementBox");
      box->setChecked(_agreed);
      connect(box, &QCheckBox::toggled, this, [this](bool on) {
        _agreed = on;
        QMetaObject::invokeMethod(this, [this] { _refresh(); }, Qt::QueuedConnection);
      });
      line->addWidget(box);
      line->addWidget(_text(row, say("tabletOrder.vqMembershipPage.agreements", "I agree to the"), 18, KitStyle::Ink::text));
      auto* terms = _link(row, QStringLiteral("MembershipLoginAgreementTerms"),
                          say("tabletOrder.vqMembershipPage.terms", "member terms"), 18, true);
      connect(terms, &QPushButton::clicked, this, [] {
        const QUrl url(termsUrl());
        if (url.isValid() && !url.scheme().isEmpty()) QDesktopServices::openUrl(url);
      });
      line->addWidget(terms);
      line->addWidget(_text(row, QStringLiteral("."), 18, KitStyle::Ink::text));
      line->addStretch(1);
      below->addWidget(row);
    }
  } else {
    auto* row = new QWidget(_below);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(wi(4));
    line->addWidget(_text(row, say("tabletOrder.vqMembershipPage.resendVerifyCodeHintPart1", "Did not get a code?"), 18,
                          KitStyle::Ink::text));
    auto* resend = _link(row, QStringLiteral("MembershipLoginResendLink"),
                         say("tabletOrder.vqMembershipPage.resendVerifyCodeHintPart2", "Send again"), 18);
    connect(resend, &QPushButton::clicked, this, [this] { _onResend(); });
    line->addWidget(resend);
    line->addWidget(_text(row, say("tabletOrder.vqMembershipPage.resendVerifyCodeHintPart3", ""), 18, KitStyle::Ink::text));
    line->addStretch(1);
    below->addWidget(row);
  }
  auto* actions = static_cast<QVBoxLayout*>(_actions->layout());
  actions->addWidget(new MembershipLoginCountDown(_actions));
  const bool sendStep = _step == 0;
  auto* button = new PrimaryColorButton(
      {.key = sendStep ? QStringLiteral("MembershipLoginMobileSend") : QStringLiteral("MembershipLoginMobileVerify"),
       .text = sendStep ? say("tabletOrder.vqMembershipPage.sendVerifyCode", "Send code")
                        : say("tabletOrder.vqMembershipPage.verify", "Verify"),
       .fontSize = spi(20),
       .width = wi(400),
       .height = hi(60),
       .onPressed = [this] { _send->trigger(); },
       .disabled = sendStep && !(_agreed && _registered == true)},
      _actions);
  actions->addWidget(button, 0, Qt::AlignHCenter);
}

bool MembershipLoginMobile::eventFilter(QObject* watched, QEvent* event) {
  // A tap outside the field drops its focus (and with it the keyboard).
  if (watched == this && event->type() == QEvent::MouseButtonPress && _field) _field->clearFocus();
  return QWidget::eventFilter(watched, event);
}

void MembershipLoginMobile::_phoneChanged() {
  QPointer<MembershipLoginMobile> self(this);
  Debouncer::debounce(kPhoneTag, kPhoneDebounceMs, this, [self] {
    if (!self) return;
    self->_registered = std::nullopt;
    self->_refresh();
    const QString number = PhoneInput::digits(self->_phone);
    if (number.isEmpty()) return;
    const quint64 mine = ++self->_lookup;
    spawn([](QPointer<MembershipLoginMobile> view, QString phone, quint64 call) -> QCoro::Task<> {
      QString id;
      bool reached = true;
      try {
        id = co_await CloudService().findCustomerByPhoneNumber(phone);
      } catch (const std::exception&) {
        reached = false;  // a failed look-up leaves the answer unknown
      }
      if (!reached) {
        // Said plainly rather than a Send code that stays grey: the guest may order without it.
        if (view && call == view->_lookup)
          LoadingWidget::showMessage(say("tabletOrder.error.membershipUnreachable",
                                         "Membership cannot be reached right now. You can go on ordering without signing in."),
                                     4000, LoadingWidget::Position::center);
        co_return;
      }
      // Only the newest look-up speaks: an older answer arriving late changes nothing.
      if (!view || call != view->_lookup) co_return;
      view->_registered = !id.isEmpty();
      view->_refresh();
    }(self, number, mine), self.data());
  });
}

QCoro::Task<ActionAnswer> MembershipLoginMobile::_onSendVerifyRequest(std::optional<QString> code, bool resend) {
  QPointer<MembershipLoginMobile> self(this);
  if (!resend && !_agreed) {
    LoadingWidget::showMessage(say("tabletOrder.error.agreementsFirst", "Please check agreements before sending verify code."), 3000,
                               LoadingWidget::Position::center);
    co_return ActionAnswer::dropped();
  }
  const QString number = PhoneInput::digits(_phone);
  if (number.isEmpty()) co_return ActionAnswer::dropped();
  const CustomResponse answer = co_await CustomerService::sendVerifyCode(number, code);
  if (!self) co_return ActionAnswer::dropped();
  if (answer.code != 200) {
    if (!answer.message || answer.message->isEmpty()) throw std::runtime_error("the verification refused without a reason");
    co_return ActionAnswer::refused(*answer.message);
  }
  if (!code) {
    const std::optional<Json>& data = answer.data;
    if (!data || !data->is_object() || !data->contains("token") || !(*data)["token"].is_string())
      throw std::runtime_error("the verification answered without a token");
    if (!LocalStorage::setVerifyCodeToken(QString::fromStdString((*data)["token"].get<std::string>())))
      throw std::runtime_error("the verification token could not be stored");
    if (!resend) {
      _step = 1;
      _code.clear();
      QMetaObject::invokeMethod(this, [self] { if (self) self->_build(); }, Qt::QueuedConnection);
    }
    co_return ActionAnswer::accepted();
  }
  // A verified code: the member is looked up by the number, after the overlay has gone.
  spawn([](QPointer<MembershipLoginMobile> view, QString phone) -> QCoro::Task<> {
    QString id;
    try {
      id = co_await CloudService().findCustomerByPhoneNumber(phone);
    } catch (const std::exception&) {
    }
    if (!view) co_return;
    view->_registered = !id.isEmpty();
    if (!id.isEmpty() && view->_onLogin) view->_onLogin(id, false);
  }(self, number), this);
  co_return ActionAnswer::accepted();
}

void MembershipLoginMobile::_onResend() {
  if (_send->isRunning()) return;
  if (auto limiter = _limiter()) limiter->setLimit();
  _resend = true;
  if (!_send->trigger()) _resend = false;
}

}  // namespace tablet
