/*
 * Builds the two-step page that turns a table's party into a stay-in order, with or without a
 * member. The right card first asks for the party size, unless the constructor was given one, and
 * then shows the member sign-in. Skip and sign-in each pass a debounce and a guarded action, and
 * both end in the same order-making coroutine; sign-in only adds a customer lookup before it. Once
 * the order has an id, the navigator's routes are replaced by home and menu. The coroutines
 * outlast their awaits on a guarded pointer, so they check that the page still exists before
 * touching it again.
 */
#include "ui/front_ends/tablet/sorvel_pages/membership_page/vq_membership_page.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "models/pos_setting/tablet_order_setting.h"
#include "platform/asset_paths.h"
#include "providers/app_wide_provider/app_wide_providers.h"
#include "providers/order_provider/taking_order.h"
#include "services/customer_service/customer_service.h"
#include "ui/front_ends/tablet/tablet_texts.h"
#include "ui/front_ends/tablet/widgets/language_dropdown/language_dropdown.h"
#include "ui/front_ends/tablet/widgets/membership_auth/membership_auth.h"
#include "ui/front_ends/tablet/widgets/tablet_order_guest_input/tablet_order_guest_input.h"
#include "ui/runtime/guarded_action.h"
#include "ui/runtime/icons.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/async/clock.h"
#include "utils/async/debouncer.h"

namespace tablet {
namespace {

// The holder may come back empty, so the caller tests it before clearing the flag.
std::shared_ptr<IsTabletQRCodeLogin> _qrFlag() {
  return AppWideProviders::holder<IsTabletQRCodeLogin>(AppWideProviders::isTabletQRCodeLogin);
}

// The welcome picture, decoded once at 800 × 800, turning without end, one full turn every 20 s
// on the program's clock; the brand mark while the picture is not there. Only the picture
// repaints on its frames, never the rest of the page.
class WelcomePicture : public QWidget {
 public:
  static constexpr qint64 kTurnMs = 20000;
  // At 50 ms a frame, one turn takes 400 frames of 0.9 degrees each.
  static constexpr qint64 kFrameMs = 50;

  explicit WelcomePicture(QWidget* parent) : QWidget(parent) {
    setObjectName("VQTabletOrderMembershipPageLeftPicture");
    const QString file = AssetPaths::path(QStringLiteral("assets/images/vq_tablet_order/membership_page_left.png"));
    if (QFile::exists(file)) {
      QImage picture(file);
      if (!picture.isNull()) _picture = picture.scaled(800, 800, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    _startMs = _nowMs();
    // Sets the angle and the "turn" property at once, so both hold a value before the first timer
    // tick.
    _turn();
    _frames = Clock::instance().repeating(kFrameMs, this, [this] {
      _turn();
      update();
    });
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::Antialiasing);
    // The shorter edge rules: a 500 × 300 widget gives a square of 300.
    const int side = qMin(width(), height());
    // Turned about its middle; the square it turns in stays where it is.
    p.translate(width() / 2.0, height() / 2.0);
    // The rotation must follow the translation, because a painter rotates about its current
    // origin, which is now the widget's centre.
    p.rotate(_angle);
    const QRect square(-side / 2, -side / 2, side, side);
    if (!_picture.isNull()) {
      p.drawImage(square, _picture);
      return;
    }
    // The mark fills the middle half of the square: with side 400 the square runs from -200 to
    // 200, and insetting it by 100 on each edge leaves 200, the size the glyph is asked for.
    p.drawPixmap(square.adjusted(side / 4, side / 4, -side / 4, -side / 4),
                 IconProvider::instance().glyph(AppIcons::brelmMark, side / 2, KitStyle::ink(KitStyle::Ink::primaryLight),
                                                devicePixelRatioF()));
  }

 private:
  static qint64 _nowMs() { return Clock::instance().nowMicrosUtc() / 1000; }
  // The angle comes from elapsed time and not from counted frames, so late or lost ticks don't
  // slow the turn: 5000 ms after the start it is 90 degrees.
  void _turn() {
    // The second modulo keeps the result in 0 to 19999 even if the clock is set back: -50 ms gives
    // -50, then 19950, which is 359.1 degrees.
    const qint64 into = ((_nowMs() - _startMs) % kTurnMs + kTurnMs) % kTurnMs;
    _angle = 360.0 * double(into) / double(kTurnMs);
    setProperty("turn", _angle);  // degrees turned, for those who watch it
  }

  QImage _picture;
  qint64 _startMs = 0;
  double _angle = 0;
  TimerHandle _frames;
};

}  // namespace

// In staff mode the locked table counts only when the lock is on and a locked table is stored;
// otherwise the selected one is used. Every other mode reads the table locked by the user. No
// table, or a table without a name, gives an empty string.
QString VQTabletOrderMembershipPage::tableNameFor(const TabletOrderSetting& setting) {
  std::shared_ptr<FloorSectionTable> table;
  if (setting.mode == QLatin1String(TabletOrderSetting::staffOrderMode))
    table = setting.lockTable && setting.lockedTableSection ? setting.lockedTableSection : setting.selectedTableSection;
  else
    table = setting.userLockedTableSection;
  return table ? table->name.value_or(QString()) : QString();
}

// A given party size starts the page at step 1, the sign-in; without one it starts at step 0, the
// party-size question. Only the presence of a value is tested, so a given 0 also skips the
// question.
VQTabletOrderMembershipPage::VQTabletOrderMembershipPage(std::optional<qint64> numOfGuestInput, QWidget* parent)
    : PageBase(parent), _numOfGuestInput(numOfGuestInput), _step(numOfGuestInput ? 1 : 0) {
  setObjectName("VQTabletOrderMembershipPage");
  KitStyle::fill(this, KitStyle::Ink::pageBackground);
  // In the guest's language of the moment the refusal is shown.
  const auto failed = [] { return i18n(QStringLiteral("tabletOrder.error.orderNotStarted")); };
  _skip = new GuardedAction(this, {.name = QStringLiteral("VQTabletOrderMembershipPageSkip"),
                                   .work = [this](GuardedRun&) { return _createOrder(std::nullopt, std::nullopt); },
                                   .failureWords = failed});
  GuardedAction::Options login{.name = QStringLiteral("VQTabletOrderMembershipPageLogin"),
                               .work = [this](GuardedRun& run) -> QCoro::Task<ActionAnswer> {
                                 // The QR-code flag is cleared however the run ends.
                                 run.holdUntilDone([] {
                                   if (auto flag = _qrFlag()) flag->setIsTabletQRCodeLogin(false);
                                 });
                                 co_return co_await _signIn();
                               },
                               .failureWords = failed};
  _login = new GuardedAction(this, login);
  // The QR action reuses the sign-in options, including the work that clears the flag; only its
  // name and its mask differ.
  login.name = QStringLiteral("VQTabletOrderMembershipPageQrLogin");
  login.mask = false;
  _qrLogin = new GuardedAction(this, login);
  shows({AppWideProviders::languageRefreshKey});
}

// A press still waiting out its debounce is cancelled with the page.
VQTabletOrderMembershipPage::~VQTabletOrderMembershipPage() {
  Debouncer::cancel(kSkipTag);
  Debouncer::cancel(kLoginTag);
}

// Runs again when the step changes, so it first clears what an earlier run made. State that must
// survive a rebuild, such as the step and the party size, therefore lives in members and not in
// the widgets.
void VQTabletOrderMembershipPage::build() {
  // A widget holds one layout at a time, so the old one must go before the new column can be
  // installed. Deleting a layout leaves its widgets alive, hence the next line.
  delete layout();
  // Direct children only: each deletes its own descendants, and listing those too would delete
  // them twice.
  qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
  const AppTheme theme = ThemeScope::current();
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(wi(40), hi(10), wi(40), hi(20));
  column->setSpacing(hi(10));

  auto* bar = new QHBoxLayout;
  bar->addStretch(1);
  auto* globe = new QLabel(this);
  const QString globeFile = AssetPaths::path(QStringLiteral("assets/images/vq_tablet_order/language.png"));
  if (QFile::exists(globeFile)) {
    // The globe is drawn in one ink; here it wears the theme's primary colour.
    QImage tinted = QImage(globeFile).scaledToWidth(wi(24), Qt::SmoothTransformation).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter tint(&tinted);
    // SourceIn keeps the picture's alpha and replaces its colour, so the fill shows only where the
    // globe is drawn.
    tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
    tint.fillRect(tinted.rect(), KitStyle::ink(KitStyle::Ink::primary));
    tint.end();
    globe->setPixmap(QPixmap::fromImage(tinted));
  }
  globe->setFixedWidth(wi(24));
  bar->addWidget(globe);
  auto* dropdown = new LanguageDropdown(spi(21), KitStyle::ink(KitStyle::Ink::text), KitStyle::ink(KitStyle::Ink::text), this);
  dropdown->setFixedWidth(wi(80));
  bar->addWidget(dropdown);
  auto* barBox = new QWidget(this);
  barBox->setFixedHeight(hi(36));
  barBox->setLayout(bar);
  bar->setContentsMargins(0, 0, 0, 0);
  column->addWidget(barBox);

  auto* areas = new QHBoxLayout;
  areas->setSpacing(wi(60));
  const int areaHeight = int(ScreenUtil::screenHeight()) - hi(188);
  auto* left = new QWidget(this);
  left->setObjectName("VQTabletOrderMembershipPageLeft");
  left->setFixedHeight(areaHeight);
  auto* leftColumn = new QVBoxLayout(left);
  leftColumn->setContentsMargins(0, hi(40), 0, 0);
  leftColumn->setSpacing(hi(16));
  auto* welcome = new QLabel(say("tabletOrder.vqMembershipPage.welcome", "Welcome"), left);
  welcome->setObjectName("VQTabletOrderMembershipPageWelcome");
  welcome->setAlignment(Qt::AlignCenter);
  welcome->setFont(KitStyle::boldFont(theme, spi(30)));
  KitStyle::inkText(welcome, KitStyle::Ink::primary);
  leftColumn->addWidget(welcome);
  auto* hint = new QLabel(say("tabletOrder.vqMembershipPage.welcomeHint", "Sign in to earn rewards with every visit."), left);
  hint->setWordWrap(true);
  hint->setAlignment(Qt::AlignCenter);
  hint->setFixedWidth(wi(380));
  hint->setFont(KitStyle::font(theme, spi(18)));
  // The wrapped height depends on the font, so it is measured after the font is set, at the same
  // width the label is fixed to.
  hint->setMinimumHeight(hint->heightForWidth(wi(380)));
  KitStyle::inkText(hint, KitStyle::Ink::text);
  leftColumn->addWidget(hint, 0, Qt::AlignHCenter);
  leftColumn->addWidget(new WelcomePicture(left), 1);
  areas->addWidget(left, 1);

  auto* right = new QWidget(this);
  right->setObjectName("VQTabletOrderMembershipPageRight");
  right->setFixedHeight(areaHeight);
  right->setFixedWidth(wi(620));
  KitStyle::cardFill(right);
  right->setAutoFillBackground(true);
  auto* rightColumn = new QVBoxLayout(right);
  rightColumn->setContentsMargins(wi(40), hi(30), wi(40), hi(30));
  if (_step == 0) {
    rightColumn->addWidget(new TabletOrderGuestInput(
                               _partySize, [this](int n) { _partySize = n; },
                               [this] {
                                 _step = 1;
                                 // The rebuild deletes the guest input whose callback is running
                                 // here, so it is queued until that call has returned. With the
                                 // page as context, the queued call is dropped if the page is
                                 // destroyed first.
                                 QMetaObject::invokeMethod(this, [this] { build(); }, Qt::QueuedConnection);
                               },
                               right),
                           1, Qt::AlignHCenter);
  } else {
    QPointer<VQTabletOrderMembershipPage> self(this);
    rightColumn->addWidget(new MembershipAuth(
        [self](const QString& id, bool isQRCode) {
          if (self) self->onLogin(id, isQRCode);
        },
        [self] {
          if (self) self->onSkip();
        },
        true, true, false, right));
  }
  areas->addWidget(right);
  column->addLayout(areas, 1);
}

// A press is ignored while a skip or either kind of sign-in is running, so a second order isn't
// begun beside the first.
void VQTabletOrderMembershipPage::onSkip() {
  if (_skip->isRunning() || _login->isRunning() || _qrLogin->isRunning()) return;
  QPointer<VQTabletOrderMembershipPage> self(this);
  Debouncer::debounce(kSkipTag, kDebounceMs, this, [self] {
    if (self) self->_skip->trigger();
  });
}

// The actions take no arguments, so the id is left in a member for the sign-in work to read when
// it starts.
void VQTabletOrderMembershipPage::onLogin(const QString& customerId, bool isQRCode) {
  _customerId = customerId;
  _isQRCode = isQRCode;
  startMemberSignIn(this, kLoginTag, kDebounceMs, isQRCode, _login, _qrLogin);
}

// Looks the member up, then makes the order in their name. An unknown id is refused before any
// order is attempted.
QCoro::Task<ActionAnswer> VQTabletOrderMembershipPage::_signIn() {
  QPointer<VQTabletOrderMembershipPage> self(this);
  // A local copy, so a later login call that overwrites the member can't change the id of a
  // sign-in already under way.
  const QString id = _customerId;
  const Customer::Ptr customer = co_await CustomerService::getCustomer(id);
  if (!self) co_return ActionAnswer::dropped();
  if (!customer) co_return ActionAnswer::refused(say("tabletOrder.error.memberNotFound", kNotFound.toUtf8().constData()));
  const QString name = customer->getFullName();
  co_return co_await _createOrder(id, name, customer);
}

// The table and the party size are read before the await, so a change of setting while the order
// is being made doesn't affect it. Skip passes neither id nor name, and then no customer is set.
QCoro::Task<ActionAnswer> VQTabletOrderMembershipPage::_createOrder(std::optional<QString> customerId,
                                                                   std::optional<QString> customerName,
                                                                   Customer::Ptr member) {
  QPointer<VQTabletOrderMembershipPage> self(this);
  const TabletOrderSetting setting =
      AppWideProviders::holder<TabletOrderMode>(AppWideProviders::tabletOrderMode)->state();
  TakingOrder::CreateOptions options;
  options.guests = partySize();
  options.tableName = tableNameFor(setting);
  options.customerId = std::move(customerId);
  options.customerName = std::move(customerName);
  const Order::Ptr order = co_await TakingOrder::read()->createOrder(QStringLiteral("stay"), options);
  // An order without an id counts as not made, just like a null one.
  const bool made = order && !order->id.isEmpty();
  // The member is this tablet's only once the order that holds them is made.
  if (made && member) co_await CustomerService::read()->setCustomer(member);
  // Checked only after the member is stored: if the page has gone meanwhile, the finished order
  // and its member stay, and only the navigation is left out.
  if (!self) co_return ActionAnswer::dropped();
  if (!made) co_return ActionAnswer::refused(i18n(QStringLiteral("tabletOrder.error.orderNotCreated")));
  // Home is listed before the menu, and this page is not among the new routes. Nothing after this
  // call touches the page's members.
  if (Navigator* nav = Navigator::of(this))
    nav->replaceAll({RouteSettings::named(QStringLiteral("VQTabletOrderHomeRoute")),
                     RouteSettings::named(QStringLiteral("VQTabletOrderMenuRoute"))});
  co_return ActionAnswer::accepted();
}

}  // namespace tablet
