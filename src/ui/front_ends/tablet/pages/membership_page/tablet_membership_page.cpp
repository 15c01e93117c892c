/*
 * Builds the tablet's membership step and turns each way through it into an order for the order
 * type the page was opened with. The page has two modes, signing in by phone number and creating
 * an account, and build() redraws it from member fields that hold the typed text, the errors and
 * the mode. A guarded submit runs validate(), asks the cloud service for the member and passes a
 * filled request to _createOrder(); skipping goes to _createOrder() directly. An accepted answer
 * from either action opens the menu. While the phone is being edited, a delayed lookup keeps
 * _phoneExists up to date, and validate() uses it to refuse a sign-up with a number already known.
 */
#include "ui/front_ends/tablet/pages/membership_page/tablet_membership_page.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

#include "models/customer/member.h"
#include "models/store/data/data.h"
#include "platform/asset_paths.h"
#include "providers/language/language_code.h"
#include "services/cloud_service/cloud_service.h"
#include "services/http/log/log_service.h"
#include "services/store/data/data_service.h"
#include "services/store/order/order_service.h"
#include "providers/app_wide_provider/app_wide_providers.h"
#include "ui/runtime/clock_tween.h"
#include "ui/runtime/guarded_action.h"
#include "ui/runtime/icons.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/icon_button.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/async/debouncer.h"
#include "utils/async/spawn.h"
#include "utils/guest_contact.h"
#include "utils/log_categories.h"

namespace tablet {
namespace {

constexpr char32_t kBackGlyph = AppIcons::brelmBack;
constexpr char32_t kRewardGlyph = 0xf32b;  // a badge, when the loyalty picture is not installed
// These are translation keys, not words. They go through i18n() only when a refusal is made or
// shown, so the guest reads it in the language current at that moment.
const QString kCloudDown = QStringLiteral("kiosk.memberJoinCreate.cloudDown");
const QString kNotFound = QStringLiteral("kiosk.memberJoinCreate.notFound");

// The picture, drawn centred in its square at the side the page's growth has reached: the
// loyalty picture when it is installed, else the reward badge.
class GrowingPicture : public QWidget {
 public:
  // The tween belongs to the page, not to this widget, so a picture created by a rebuild in
  // mid-growth carries on at the side already reached, and one created later appears at full size.
  // Each change of the tween's value only asks for a repaint.
  GrowingPicture(QPixmap picture, ClockTween* side, QWidget* parent) : QWidget(parent), _picture(std::move(picture)), _side(side) {
    if (side) connect(side, &ClockTween::valueChanged, this, [this] { update(); });
  }
  // Without a tween the picture takes the widget's full width. The lower bound of 0 keeps a
  // negative tween value from becoming a size.
  int side() const { return _side ? std::max(0, int(std::lround(_side->value()))) : width(); }

 protected:
  void paintEvent(QPaintEvent*) override {
    // An elastic curve runs past its end value before it settles, so the side is capped by the
    // widget. In a 580 square a tween value of 610 is drawn at 580, while a value of 540 on the
    // swing back is drawn at 540.
    const int shown = std::min(side(), std::min(width(), height()));
    if (shown <= 0 || _picture.isNull()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The aspect ratio is kept, so the side reached is the longer edge of the picture. A 400 by
    // 200 picture at side 100 is drawn 100 by 50, and the next line centres it with 25 above and
    // below in a square of 100.
    const QSize drawn = _picture.size().scaled(shown, shown, Qt::KeepAspectRatio);
    p.drawPixmap(QRect(QPoint((width() - drawn.width()) / 2, (height() - drawn.height()) / 2), drawn), _picture);
  }

 private:
  QPixmap _picture;
  QPointer<ClockTween> _side;
};

}  // namespace

// Both actions are created here once and outlive every rebuild; build() only attaches fresh
// buttons to them. The order type is fixed for the life of the page and goes into each request.
TabletOrderMembershipPage::TabletOrderMembershipPage(QString orderType, QWidget* parent)
    : PageBase(parent), _orderType(std::move(orderType)) {
  setObjectName("TabletOrderMembershipPage");
  KitStyle::fill(this, KitStyle::Ink::cardFill);
  // The coroutine body has no co_await, so the captured page pointer is read before the call
  // returns. If a wait is ever added, the closure and the page must both still exist when it
  // resumes.
  const auto toMenu = [this]() -> QCoro::Task<> {
    if (Navigator* nav = Navigator::of(this)) nav->pushRoute(RouteSettings::named(QStringLiteral("/menu")));
    co_return;
  };
  GuardedAction::Options submit;
  submit.name = QStringLiteral("TabletOrderMembershipSubmit");
  submit.work = [this](GuardedRun& run) {
    // The mode in force when the run starts decides.
    return _mode == Mode::createAccount ? _signUp(run) : _signIn(run);
  };
  submit.onAccepted = toMenu;
  // The refusals' words in the guest's language of the moment they are shown.
  submit.failureWords = [] { return i18n(kCloudDown); };
  _submit = new GuardedAction(this, submit);
  GuardedAction::Options skip;
  skip.name = QStringLiteral("TabletOrderMembershipSkip");
  skip.mask = false;
  skip.work = [this](GuardedRun& run) {
    // An order without a member: one guest, no delivery fee and no customer fields. _signIn() and
    // _signUp() start from the same three values, so a change to these defaults belongs in all
    // three places.
    CreateOrderRequest request;
    request.orderType = _orderType;
    request.guests = 1;
    request.deliveryFee = 0;
    return _createOrder(run, request);
  };
  skip.onAccepted = toMenu;
  skip.failureWords = [] { return i18n(QStringLiteral("tabletOrder.error.orderNotStarted")); };
  _skip = new GuardedAction(this, skip);
  // The picture's side, an elastic growth half a second after the page came up.
  _pictureSide = new ClockTween(kPictureGrowMs, QEasingCurve::OutElastic, 0, this);
  // The target is worked out when the timer fires, not here, so it uses the screen scale of that
  // moment. It must stay equal to the fixed size build() gives the picture, or the growth would
  // stop short of the square or be cut off by it.
  _pictureTimer = Clock::instance().singleShot(kPictureDelayMs, this, [this] { _pictureSide->animateTo(wi(580)); });
  shows({DataService::providerName, LanguageCode::providerName});
}

void TabletOrderMembershipPage::showEvent(QShowEvent* event) {
  // The route is looked up at show time and the handler is set again at each show. A page without
  // a route simply goes without the handler.
  PageBase::showEvent(event);
  // The back gesture does nothing here; the glyph in the bar is the way back.
  if (Route* route = Navigator::routeOf(this)) route->willPop = [] { return false; };
}

int TabletOrderMembershipPage::pictureInset() const {
  // Missing store data, missing display settings and an unset second language all count as
  // zh-Hant, which leaves the inset at its full width.
  const std::shared_ptr<const Data> data = DataService::storeData();
  const QString second = data && data->posDisplaySetting ? data->posDisplaySetting->secondLanguage.value_or(QStringLiteral("zh-Hant"))
                                                         : QStringLiteral("zh-Hant");
  // The 13 is taken off after scaling and is not scaled itself. Where spi(150) comes to 150, the
  // gap is 137 with es-MX as the store's second language and 150 with any other. The language the
  // guest has chosen plays no part.
  return spi(150) - (second == QLatin1String("es-MX") ? 13 : 0);
}

void TabletOrderMembershipPage::build() {
  // A widget holds one layout at a time, so the old one has to go before the new column can be
  // installed. Deleting a layout leaves its widgets alive, hence the second step. That step takes
  // direct children only: deeper widgets are deleted by their parents, and listing them too would
  // delete them twice.
  delete layout();
  qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
  const AppTheme theme = ThemeScope::current();
  const bool join = _mode == Mode::createAccount;
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  // The bar: back glyph and title on the primary fill.
  auto* bar = new QWidget(this);
  bar->setObjectName("MembershipPageBar");
  bar->setFixedHeight(hi(160));
  KitStyle::fill(bar, KitStyle::Ink::primary);
  auto* barRow = new QHBoxLayout(bar);
  barRow->setContentsMargins(wi(40), 0, wi(40), 0);
  auto* back = new IconButton({.key = QStringLiteral("MembershipPageBack"),
                               .glyph = kBackGlyph,
                               .size = spi(90),
                               .iconSize = spi(76),
                               .ink = KitStyle::Ink::onPrimary,
                               .onPressed = [this] {
                                 // While a submit or a skip is running, the glyph does nothing, so
                                 // the guest cannot go home with an order still being made.
                                 // Otherwise the whole route stack is replaced, which also removes
                                 // this page.
                                 if (_submit->isRunning() || _skip->isRunning()) return;
                                 if (Navigator* nav = Navigator::of(this))
                                   nav->replaceAll({RouteSettings::named(QStringLiteral("TabletOrderHomeRoute"))});
                               }},
                              bar);
  barRow->addWidget(back);
  auto* title = new QLabel(i18n(join ? QStringLiteral("kiosk.memberJoinCreate.title") : QStringLiteral("kiosk.memberJoin.title")), bar);
  title->setObjectName("MembershipPageTitle");
  title->setAlignment(Qt::AlignCenter);
  title->setFont(KitStyle::font(theme, spi(72)));
  KitStyle::inkText(title, KitStyle::Ink::onPrimary);
  barRow->addWidget(title, 1);
  // This spacing is as wide as the back button on the other side, so the title is centred in the
  // whole bar and not just in the space left over.
  barRow->addSpacing(spi(90));
  column->addWidget(bar);

  auto* body = new QHBoxLayout;
  body->setContentsMargins(spi(50), hi(40), spi(50), hi(40));
  auto* form = new QVBoxLayout;
  form->setSpacing(hi(16));
  auto text = [&](const QString& key, const QString& words, int size, bool bold, KitStyle::Ink ink) {
    auto* label = new QLabel(words, this);
    label->setObjectName(key);
    label->setWordWrap(true);
    label->setFont(KitStyle::font(theme, spi(size), bold ? QFont::Bold : QFont::Normal));
    KitStyle::inkText(label, ink);
    return label;
  };
  form->addWidget(text(QStringLiteral("MembershipPagePoints"), i18n(QStringLiteral("kiosk.memberJoinCreate.points")), 56, true,
                       KitStyle::Ink::primary));
  form->addWidget(text(QStringLiteral("MembershipPageSubtitle"),
                       i18n(join ? QStringLiteral("kiosk.memberJoinCreate.join") : QStringLiteral("kiosk.memberJoin.enter")), 40, true,
                       KitStyle::Ink::primaryDark));
  // A field in its primary-outlined box, with its message under it.
  auto field = [&](const QString& name, const QString& hint, QString* value, int width) {
    auto* box = new QWidget(this);
    auto* boxColumn = new QVBoxLayout(box);
    boxColumn->setContentsMargins(0, 0, 0, 0);
    boxColumn->setSpacing(hi(4));
    // The box starts from the stored value, which is how typed text survives a rebuild, for
    // example after a change of mode. The pointer must refer to a member of the page, because the
    // edit handler below writes through it long after build() has returned.
    auto* edit = new QLineEdit(*value, box);
    edit->setObjectName(QStringLiteral("MembershipPage") + name);
    KitStyle::readOnlyField(edit, {.borderWidth = spi(2), .radius = 5, .text = KitStyle::Ink::text});
    // The read-only field style is used here for its look. These three settings come after it so
    // that they have the last word: the field can be edited, takes focus and accepts an input
    // method.
    edit->setReadOnly(false);
    edit->setFocusPolicy(Qt::StrongFocus);
    edit->setAttribute(Qt::WA_InputMethodEnabled, true);
    edit->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    edit->setTextMargins(wi(20), 0, wi(20), 0);
    edit->setFixedSize(wi(width), hi(100));
    edit->setFont(KitStyle::font(theme, spi(36)));
    edit->setPlaceholderText(i18n(hint));
    boxColumn->addWidget(edit);
    // The error map holds translation keys, so a rebuild brings a standing error back in the
    // current language. The label exists even without an error, and its object name is how
    // _setError() finds it.
    auto* message = new QLabel(_errors.contains(name) ? i18n(_errors.value(name)) : QString(), box);
    message->setObjectName(QStringLiteral("MembershipPage") + name + QStringLiteral("Error"));
    message->setFont(KitStyle::font(theme, spi(26)));
    KitStyle::inkText(message, KitStyle::Ink::danger);
    message->setVisible(_errors.contains(name));
    boxColumn->addWidget(message);
    if (name == QLatin1String("Phone")) {
      edit->setInputMethodHints(Qt::ImhDialableCharactersOnly);
      // textEdited is emitted for the guest's typing but not for setText(), so writing the masked
      // text back does not call this handler again.
      connect(edit, &QLineEdit::textEdited, this, [this, edit](const QString& now) {
        // Digits only, in the mask; what does not fit is refused.
        const QString masked = GuestContact::maskPhone(now);
        if (masked != now) {
          edit->setText(masked);
          edit->setCursorPosition(int(masked.size()));
        }
        _phoneEdited(masked);
      });
    } else {
      connect(edit, &QLineEdit::textEdited, this, [value](const QString& now) { *value = now; });
    }
    return box;
  };
  if (join) {
    auto* names = new QHBoxLayout;
    // The two name boxes and this gap add up to the width of the other fields: 440 + 24 + 440 =
    // 904 before scaling. A change to one of these numbers needs a matching change to the others
    // to keep the right edges in line.
    names->setSpacing(wi(24));
    names->addWidget(field(QStringLiteral("FirstName"), QStringLiteral("kiosk.memberJoinCreate.firstNamehintText"), &_first, 440));
    names->addWidget(field(QStringLiteral("LastName"), QStringLiteral("kiosk.memberJoinCreate.lastNamehintText"), &_last, 440));
    names->addStretch(1);
    form->addLayout(names);
  }
  form->addWidget(field(QStringLiteral("Phone"), QStringLiteral("kiosk.memberJoinCreate.phoneNumberhintText"), &_phone, 904));
  if (join) {
    form->addWidget(field(QStringLiteral("Email"), QStringLiteral("kiosk.memberJoinCreate.hintText"), &_email, 904));
    form->addWidget(text(QStringLiteral("MembershipPageRequired"), i18n(QStringLiteral("kiosk.memberJoinCreate.reuiredField")), 32,
                         false, KitStyle::Ink::mutedText));
    form->addWidget(text(QStringLiteral("MembershipPageAgree"), i18n(QStringLiteral("kiosk.memberJoinCreate.agree")), 28, false,
                         KitStyle::Ink::mutedText));
  }
  auto button = [&](const QString& key, const QString& words, KitStyle::Ink fill, KitStyle::Ink ink, int height,
                    std::function<void()> onPressed) {
    return new Button({.key = key,
                       .height = hi(height),
                       .width = wi(904),
                       .onPressed = std::move(onPressed),
                       .radius = ri(10),
                       .elevation = 0,
                       .text = words,
                       .fontSize = spi(40),
                       .backgroundInk = fill,
                       .borderInk = fill,
                       .textInk = ink},
                      this);
  };
  // The button's own press handler is empty; attaching it to the action is what connects it to the
  // submit work. A rebuild deletes the old button, so the new one has to be attached each time.
  auto* submitButton = button(QStringLiteral("MembershipPageSubmit"),
                              i18n(join ? QStringLiteral("kiosk.memberJoinCreate.joinNow") : QStringLiteral("kiosk.memberJoin.confirm")),
                              KitStyle::Ink::primary, KitStyle::Ink::onPrimary, 160, [] {});
  _submit->attach(submitButton);
  form->addWidget(submitButton);
  form->addWidget(button(QStringLiteral("MembershipPageMode"),
                         i18n(join ? QStringLiteral("kiosk.memberJoinCreate.haveMember") : QStringLiteral("kiosk.memberJoin.tapToJoin")),
                         KitStyle::Ink::primaryDark, KitStyle::Ink::onPrimary, 120, [this] {
                           // The mode stays put during a run, because the run chose its path by
                           // the mode it started with and its messages belong to that form. On a
                           // switch the errors are cleared but the typed values are kept, so the
                           // phone number carries over and the names return when the guest
                           // switches back.
                           if (_submit->isRunning() || _skip->isRunning()) return;
                           _mode = _mode == Mode::createAccount ? Mode::signIn : Mode::createAccount;
                           _errors.clear();
                           build();
                         }));
  auto* skipButton = button(QStringLiteral("MembershipPageSkip"), i18n(QStringLiteral("kiosk.memberJoinCreate.skip")),
                            KitStyle::Ink::mutedText, KitStyle::Ink::onPrimary, 120, [] {});
  _skip->attach(skipButton);
  form->addWidget(skipButton);
  form->addStretch(1);
  body->addLayout(form);

  // The picture.
  body->addSpacing(pictureInset());
  const QString picture = AssetPaths::path(kPicture);
  // Only the presence of the file decides. A file that exists but cannot be read gives a null
  // pixmap, and the picture widget then paints nothing instead of the badge.
  const QPixmap drawn = QFile::exists(picture)
                            ? QPixmap(picture)
                            : IconProvider::instance().glyph(kRewardGlyph, wi(480), KitStyle::ink(KitStyle::Ink::primary),
                                                             devicePixelRatioF());
  auto* image = new GrowingPicture(drawn, _pictureSide, this);
  image->setObjectName("MembershipPagePicture");
  // The square keeps its full side from the start, so that nothing moves while the picture grows.
  image->setFixedSize(wi(580), wi(580));
  body->addWidget(image, 0, Qt::AlignVCenter);
  body->addStretch(1);
  column->addLayout(body, 1);
}

void TabletOrderMembershipPage::_phoneEdited(const QString& text) {
  _phone = text;
  if (text.isEmpty()) return;  // an emptied field leaves the last answer as it was
  const QString digits = GuestContact::phoneDigits(text);
  // Each edit that leaves text takes a new number, and an answer counts only if its number is
  // still the latest. If edit 4 is being looked up when edit 5 arrives, the answer to 4 finds the
  // counter at 5 and is dropped, so a slow reply cannot mark the wrong number as known.
  const quint64 check = ++_phoneCheck;
  QPointer<TabletOrderMembershipPage> self(this);
  Debouncer::debounce(kPhoneCheckTag, kPhoneCheckMs, this, [self, digits, check] {
    if (!self) return;
    // The coroutine can outlive this closure, so it captures nothing and takes the phone by value,
    // which keeps the text in its own frame across the wait.
    auto ask = [](QString phone) -> QCoro::Task<std::optional<bool>> {
      try {
        const QString id = co_await CloudService().findCustomerByPhoneNumber(phone);
        // An empty id means that no customer has the number. A failed call gives no value at all,
        // so that "not known" and "not answered" stay apart.
        co_return !id.isEmpty();
      } catch (const std::exception& error) {
        qCWarning(lcUi) << "tablet: the member phone check did not answer:" << error.what();
      }
      co_return std::nullopt;
    };
    spawn(ask(digits), self.data(), [self, check](std::optional<bool>&& known) {
      // Without an answer _phoneExists keeps its earlier value. The page is checked first because
      // it may have been destroyed during the wait.
      if (!self || check != self->_phoneCheck || !known) return;
      self->_phoneExists = *known;
    });
  });
}

void TabletOrderMembershipPage::_setError(const QString& field, const QString& key) {
  // The map holds an entry only while a field has an error, since build() shows a message by the
  // mere presence of the key. An empty key therefore removes the entry.
  if (key.isEmpty()) _errors.remove(field);
  else _errors.insert(field, key);
  // The label is changed in place, without a rebuild, so the field keeps its focus and cursor. A
  // field the current mode does not show has no label, and then only the map changes.
  if (auto* label = findChild<QLabel*>(QStringLiteral("MembershipPage") + field + QStringLiteral("Error"))) {
    label->setText(key.isEmpty() ? QString() : i18n(key));
    label->setVisible(!key.isEmpty());
  }
}

bool TabletOrderMembershipPage::validate() {
  QString phone;
  // A lookup that has not answered counts as "not existing", so a slow or unreachable service does
  // not block the form here; the registration call then gives the verdict.
  if (_phone.isEmpty()) phone = QStringLiteral("kiosk.memberJoinCreate.phoneNumberNotNull");
  else if (_phoneExists.value_or(false)) phone = QStringLiteral("kiosk.memberJoinCreate.phoneNumberExisted");
  _setError(QStringLiteral("Phone"), phone);
  bool ok = phone.isEmpty();
  if (_mode == Mode::createAccount) {
    // Every field is checked before the result is combined, so the guest sees all the messages at
    // once. A first name of blanks is trimmed to nothing and refused, while an empty email passes,
    // because only an email that was entered has to match.
    const QString first = _first.trimmed().isEmpty() ? QStringLiteral("kiosk.memberJoinCreate.firstNameNotNull") : QString();
    const QString last = _last.trimmed().isEmpty() ? QStringLiteral("kiosk.memberJoinCreate.lastNameNotNull") : QString();
    const QString email = _email.isEmpty() || GuestContact::emailMatches(_email) ? QString() : QStringLiteral("kiosk.receiptEmail.emailCheck");
    _setError(QStringLiteral("FirstName"), first);
    _setError(QStringLiteral("LastName"), last);
    _setError(QStringLiteral("Email"), email);
    ok = ok && first.isEmpty() && last.isEmpty() && email.isEmpty();
  }
  return ok;
}

QCoro::Task<ActionAnswer> TabletOrderMembershipPage::_createOrder(GuardedRun& run, CreateOrderRequest request) {
  // The request is taken by value so that the coroutine owns it, whatever becomes of the caller's
  // copy during the wait.
  const Order::Ptr order = co_await OrderService::read()->createOrder(std::move(request));
  if (run.pageGone()) co_return ActionAnswer::dropped();
  // A null order and an order without an id are both refused with the same words.
  co_return ActionAnswer::of(order && !order->id.isEmpty(), i18n(QStringLiteral("tabletOrder.error.orderNotStarted")));
}

QCoro::Task<ActionAnswer> TabletOrderMembershipPage::_signIn(GuardedRun& run) {
  // Signing in never fails for a number the phone check found.
  _phoneExists = false;
  // The messages already stand under the fields by now, so the run ends without a refusal of its
  // own.
  if (!validate()) co_return ActionAnswer::dropped();
  // The field holds the masked text; the service is asked with the digits alone.
  const QString digits = GuestContact::phoneDigits(_phone);
  LogService::info(QStringLiteral("customer phone number validate"));
  const CloudService::MemberAnswer answer = co_await CloudService().findSelfOrderMember(digits);
  if (run.pageGone()) co_return ActionAnswer::dropped();
  // There are two separate refusals: the service did not accept the request, where its own message
  // goes before the general one, or it accepted but found no customer, which is handled next.
  if (!answer.accepted)
    co_return ActionAnswer::refused(answer.message.isEmpty() ? i18n(kCloudDown) : answer.message);
  if (!answer.customer) {
    LogService::info(QStringLiteral("customer phone number validate: not found"));
    co_return ActionAnswer::refused(i18n(kNotFound));
  }
  LogService::info(QStringLiteral("customer phone number validate: found"));
  // The reference points into the answer, which lives in this coroutine's frame and so stays valid
  // until the function is done.
  const Customer& customer = *answer.customer;
  CreateOrderRequest request;
  request.orderType = _orderType;
  request.guests = 1;
  request.deliveryFee = 0;
  if (customer.id && !customer.id->isEmpty()) request.customerId = *customer.id;
  request.customerName = customer.fName + QLatin1Char(' ') + customer.lName;
  // A customer without a phone number keeps the order without one.
  if (!customer.phoneNumbers.isEmpty() && customer.phoneNumbers.first() && customer.phoneNumbers.first()->phone)
    request.customerPhone = *customer.phoneNumbers.first()->phone;
  co_return co_await _createOrder(run, request);
}

QCoro::Task<ActionAnswer> TabletOrderMembershipPage::_signUp(GuardedRun& run) {
  if (!validate()) co_return ActionAnswer::dropped();
  Member member;
  // The names are sent trimmed, the same form validate() tested, while the email is both tested
  // and sent exactly as typed.
  member.fName = _first.trimmed();
  member.lName = _last.trimmed();
  member.phone = GuestContact::phoneDigits(_phone);
  member.email = _email;
  LogService::info(QStringLiteral("create customer"));
  const CloudService::MemberAnswer answer = co_await CloudService().registerSelfOrderMember(member);
  if (run.pageGone()) co_return ActionAnswer::dropped();
  if (!answer.accepted) co_return ActionAnswer::refused(answer.message.isEmpty() ? i18n(kCloudDown) : answer.message);
  // The order is filled from the member the service returned, not from the typed fields. With no
  // member in the answer an empty one stands in, and the order gets neither a customer id nor a
  // phone.
  const Member made = answer.member.value_or(Member());
  CreateOrderRequest request;
  request.orderType = _orderType;
  request.guests = 1;
  request.deliveryFee = 0;
  if (made.customerID && !made.customerID->isEmpty()) request.customerId = *made.customerID;
  request.customerName = made.fName.value_or(QString()) + QLatin1Char(' ') + made.lName.value_or(QString());
  if (made.phone && !made.phone->isEmpty()) request.customerPhone = *made.phone;
  // The answer is kept instead of being returned at once, because the member may become current
  // only after the order is known to exist.
  const ActionAnswer created = co_await _createOrder(run, request);
  // The new member is the current one once the order holds them: the menu and the order show
  // them from then on. An order that could not be made leaves no member behind.
  if (created.isAccepted()) {
    // The order already exists at this point, so a failure here is only logged. The accepted
    // answer is still returned and the menu opens.
    try {
      AppWideProviders::memberHolder()->setState(made);
    } catch (const std::exception& e) {
      qCWarning(lcUi) << "tablet: the new member could not be made current:" << e.what();
    }
  }
  co_return created;
}

}  // namespace tablet
