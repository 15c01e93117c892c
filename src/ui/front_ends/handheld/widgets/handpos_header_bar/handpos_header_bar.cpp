#include "ui/front_ends/handheld/widgets/handpos_header_bar/handpos_header_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

#include "local_storage/local_storage.h"
#include "models/store/data/data.h"
#include "providers/language/language_code.h"
#include "providers/language/language_utils.h"
#include "providers/order_provider/taking_order.h"
#include "services/http/log/log_service.h"
#include "services/staff_service/staff_service.h"
#include "services/store/data/data_service.h"
#include "ui/runtime/icons.h"
#include "ui/runtime/loading_widget.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/screen_watch.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"

namespace handpos {
namespace {

// Glyphs of the brand's icon set on the bars.
constexpr char32_t kHomeGlyph = 62376;
constexpr char32_t kStaffGlyph = 62426;
constexpr char32_t kOrderNumberGlyph = 62233;
constexpr char32_t kClockGlyph = 0xe030;     // the filled, rounded clock
constexpr char32_t kLanguageGlyph = 0xe031;  // the outlined language icon
constexpr char32_t kSettingsGlyph = 0xe032;
constexpr char32_t kTableGlyph = 0xe033;     // a restaurant table
constexpr char32_t kPeopleGlyph = 0xe034;

QColor _handposItemFill() {
  const AppTheme theme = ThemeScope::current();
  // The scheme's tertiary colour; its secondary when it has none.
  return AppTheme::color(theme.colorScheme.tertiary ? theme.colorScheme.tertiary : theme.colorScheme.secondary);
}

QLabel* _handposWhiteLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  QFont font = label->font();
  font.setBold(true);
  font.setPixelSize(spi(14));
  label->setFont(font);
  // Everything on the bar is white on the primary band, whatever the theme.
  KitStyle::inkText(label, KitStyle::Ink::onPrimary);
  return label;
}

QLabel* _handposGlyphLabel(char32_t glyph, int size, QWidget* parent) {
  auto* icon = new QLabel(parent);
  const int px = spi(size);
  icon->setPixmap(IconProvider::instance().glyph(glyph, px, KitStyle::ink(KitStyle::Ink::onPrimary), parent ? parent->devicePixelRatioF() : 1.0));
  icon->setFixedSize(px, px);
  return icon;
}

}  // namespace

// --- items ---

HandposHeaderBarItem::HandposHeaderBarItem(char32_t glyph, std::function<void()> onTap, QWidget* parent)
    : QAbstractButton(parent), _glyph(glyph), _onTap(std::move(onTap)) {
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::NoFocus);
  connect(this, &QAbstractButton::clicked, this, [this] {
    if (_onTap) _onTap();
  });
  setFixedSize(wi(34), wi(34));
  ScreenWatch::onTheme(this, [this] { update(); });
}

HandposHeaderBarItem::HandposHeaderBarItem(QWidget* content, QWidget* parent) : QAbstractButton(parent), _content(content) {
  setFocusPolicy(Qt::NoFocus);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  content->setParent(this);
  layout->addWidget(content);
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

QSize HandposHeaderBarItem::sizeHint() const {
  if (_content) return _content->sizeHint();
  return {wi(34), wi(34)};
}

void HandposHeaderBarItem::paintEvent(QPaintEvent*) {
  if (_content) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath square;
  square.addRoundedRect(QRectF(rect()), ri(6), ri(6));
  painter.fillPath(square, _handposItemFill());
  const int px = spi(20);
  const QPixmap glyph = IconProvider::instance().glyph(_glyph, px, KitStyle::ink(KitStyle::Ink::onPrimary), devicePixelRatioF());
  painter.drawPixmap(QRect((width() - px) / 2, (height() - px) / 2, px, px), glyph);
}

QWidget* headerBarUnclickable(char32_t glyph, const QString& text, int iconSize, QWidget* parent) {
  auto* row = new QWidget(parent);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(wi(4));
  layout->addWidget(_handposGlyphLabel(glyph, iconSize, row));
  layout->addWidget(_handposWhiteLabel(text, row));
  return new HandposHeaderBarItem(row, parent);
}

// --- clock ---

HandposHeaderBarClock::HandposHeaderBarClock(QWidget* parent) : QWidget(parent) {
  setObjectName("HandposHeaderBarClock");
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(wi(4));
  layout->addWidget(_handposGlyphLabel(kClockGlyph, 15, this));
  _time = _handposWhiteLabel(clockText(Clock::instance().now().toQDateTime()), this);
  _time->setObjectName("HandposHeaderBarClockTime");
  layout->addWidget(_time);
}

QString HandposHeaderBarClock::clockText(const QDateTime& localTime) {
  int hour = localTime.time().hour() % 12;
  if (hour == 0) hour = 12;
  return QStringLiteral("%1:%2").arg(hour, 2, 10, QLatin1Char('0')).arg(localTime.time().minute(), 2, 10, QLatin1Char('0'));
}

QString HandposHeaderBarClock::text() const { return _time->text(); }

void HandposHeaderBarClock::_tick() { _time->setText(clockText(Clock::instance().now().toQDateTime())); }

void HandposHeaderBarClock::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  _tick();
  if (!_timer.isActive()) _timer = Clock::instance().repeating(1000, this, [this] { _tick(); });
}

void HandposHeaderBarClock::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  _timer.cancel();
}

// --- staff ---

HandposHeaderBarStaff::HandposHeaderBarStaff(QWidget* parent) : QWidget(parent) {
  setObjectName("HandposHeaderBarStaff");
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  ScreenWatch::follow(this, {{StaffService::providerName}}, [this] { _build(); });
  _build();
}

void HandposHeaderBarStaff::_build() {
  QLayout* layout = this->layout();
  while (QLayoutItem* item = layout->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  const std::optional<Staff>& staff = StaffService::read()->state();
  setVisible(staff.has_value());
  if (!staff) return;
  auto* row = headerBarUnclickable(kStaffGlyph, staff->nickName, 15, this);
  row->setObjectName("HandposHeaderBarStaffName");
  layout->addWidget(row);
}

// --- the bar ---

HandposHeaderBar::HandposHeaderBar(Options options, QWidget* parent) : QWidget(parent), _options(std::move(options)) {
  setObjectName("HandposHeaderBar");
  ScreenWatch::follow(this, {}, [this] { _build(); }, [this] { update(); });
  _build();
}

void HandposHeaderBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), KitStyle::ink(KitStyle::Ink::primary));
}

void HandposHeaderBar::_build() {
  qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
  delete layout();
  setFixedHeight(hi(56));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(wi(8), 0, wi(8), 0);
  row->setSpacing(wi(8));

  auto* left = new QWidget(this);
  auto* leftRow = new QHBoxLayout(left);
  leftRow->setContentsMargins(0, 0, 0, 0);
  leftRow->setSpacing(wi(8));
  if (_options.onBack) {
    auto* back = new HandposHeaderBarItem(AppIcons::arrowBack, _options.onBack, left);
    back->setObjectName("HandposHeaderBarBack");
    leftRow->addWidget(back);
  }
  if (_options.showHome) {
    auto* home = new HandposHeaderBarItem(kHomeGlyph, [this] { goHome(this); }, left);
    home->setObjectName("HandposHeaderBarHome");
    leftRow->addWidget(home);
  }
  if (_options.showClock) leftRow->addWidget(new HandposHeaderBarClock(left));
  if (_options.showStaff) leftRow->addWidget(new HandposHeaderBarStaff(left));
  leftRow->addStretch(1);
  left->setMinimumWidth(int(ScreenUtil::screenWidth() * (_options.onBack ? 0.55 : 0.5)));
  row->addWidget(left);
  row->addStretch(1);

  if (_options.actions) {
    for (QWidget* item : _options.actions()) {
      item->setParent(this);
      row->addWidget(item);
    }
  }
  if (_options.showLanguage) {
    auto* item = new HandposHeaderBarItem(kLanguageGlyph, [] { spawn(toggleLanguage(), nullptr); }, this);
    item->setObjectName("HandposHeaderBarLanguage");
    row->addWidget(item);
  }
  if (_options.showSetting) {
    auto* item = new HandposHeaderBarItem(kSettingsGlyph, [this] { spawn(openSettings(this), this); }, this);
    item->setObjectName("HandposHeaderBarSetting");
    row->addWidget(item);
  }
  if (_options.showReload) {
    auto* item = new HandposHeaderBarItem(AppIcons::refresh, [this] { spawn(reload(this), this); }, this);
    item->setObjectName("HandposHeaderBarReload");
    row->addWidget(item);
  }
}

void HandposHeaderBar::goHome(QWidget* context) {
  if (Navigator* nav = Navigator::of(context)) nav->pushAndRemoveUntil(RouteSettings::named("/main"), Navigator::none());
}

void HandposHeaderBar::closePage(QWidget* context) {
  Navigator* nav = Navigator::of(context);
  if (nav && nav->canPop()) nav->pop();
}

QCoro::Task<> HandposHeaderBar::toggleLanguage() {
  // Back to English is the translations' own fallback locale ("en_US"), as on the landscape bar.
  QString locale = QString::fromLatin1(Translations::kFallbackLocale);
  if (LanguageUtils::getCurrentLanguageCode() == QLatin1String("en")) {
    const std::shared_ptr<const Data> data = DataService::storeData();
    const std::optional<QString> second =
        data && data->posDisplaySetting ? data->posDisplaySetting->secondLanguage : std::nullopt;
    locale = second && !second->isEmpty() ? *second : QStringLiteral("zh-Hant");
    if (!Translations::instance().setLocale(locale))
      qCWarning(lcUi) << "hand-held bar: no translation table for the store's second language" << locale;
    LanguageCode::read()->setLanguageCode(2);
  } else {
    if (!Translations::instance().setLocale(locale))
      qCWarning(lcUi) << "hand-held bar: no translation table for" << locale;
    LanguageCode::read()->setLanguageCode(1);
  }
  co_return;
}

QCoro::Task<> HandposHeaderBar::openSettings(QWidget* context) {
  QPointer<QWidget> page(context);
  if (!co_await StaffService::read()->isAllow(StaffPermission::terminalSetting, context)) co_return;
  if (!page) co_return;
  if (Navigator* nav = Navigator::of(page)) nav->pushRoute(RouteSettings::named("/terminal"));
}

QCoro::Task<> HandposHeaderBar::reload(QWidget* context) {
  QPointer<QWidget> page(context);
  const std::shared_ptr<StaffService> staff = StaffService::read();
  if (!co_await staff->isAllow(StaffPermission::terminalSetting, context)) co_return;
  LoadingWidget::showReloadPOS();
  // A failed fetch still ends the same way: the overlay goes and the staff signs in again.
  co_await DataService::read()->getDataFromPos();
  LoadingWidget::dismiss();
  co_await staff->setStaff(std::nullopt);
  if (!page) co_return;
  if (Navigator* nav = Navigator::of(page)) nav->replace(RouteSettings::named("/passcode"));
}

// --- the order bar ---

HandposOrderHeaderBar::HandposOrderHeaderBar(std::function<void()> onBack, QWidget* parent)
    : QWidget(parent), _onBack(std::move(onBack)) {
  setObjectName("HandposOrderHeaderBar");
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  ScreenWatch::follow(this, {{TakingOrder::providerName}}, [this] { _build(); });
  _build();
}

QString HandposOrderHeaderBar::tableText(const QString& tableName, const std::optional<QString>& combinedFromTables) {
  QString combined = combinedFromTables.value_or(QString());
  return tableName + combined.replace(QLatin1Char(' '), QLatin1Char('+'));
}

void HandposOrderHeaderBar::_build() {
  delete _bar;
  setFixedHeight(hi(50));
  HandposHeaderBar::Options options;
  options.onBack = _onBack;
  options.showHome = true;
  options.actions = [] {
    QList<QWidget*> items;
    const Order::Ptr order = TakingOrder::read()->state();
    if (order && !order->orderNumber.isEmpty()) {
      const QString number = order->orderGroupID
                                 ? order->orderGroupParent.value_or(QString()) + QStringLiteral(" - ") +
                                       QString::number(order->orderGroupSequenceNumber.value_or(0))
                                 : order->orderNumber;
      QWidget* item = headerBarUnclickable(kOrderNumberGlyph, number, 15);
      item->setObjectName("HandposOrderHeaderBarNumber");
      items.append(item);
    }
    if (order && order->tableName && !order->tableName->isEmpty()) {
      QWidget* item = headerBarUnclickable(kTableGlyph, tableText(*order->tableName, order->combinedFromTables), 15);
      item->setObjectName("HandposOrderHeaderBarTable");
      items.append(item);
    }
    if (order && order->numOfGuest > 0) {
      QWidget* item = headerBarUnclickable(kPeopleGlyph, QStringLiteral("%1G").arg(order->numOfGuest), 15);
      item->setObjectName("HandposOrderHeaderBarGuests");
      items.append(item);
    }
    items.append(new HandposHeaderBarStaff);
    return items;
  };
  _bar = new HandposHeaderBar(std::move(options), this);
  layout()->addWidget(_bar);
}

}  // namespace handpos
