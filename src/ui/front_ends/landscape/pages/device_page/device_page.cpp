#include "ui/front_ends/landscape/pages/device_page/device_page.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include "extensions/date_time_extension.h"
#include "services/ostrel_service/ostrel_service.h"
#include "ui/front_ends/landscape/widgets/pos_main_content.h"
#include "ui/shared_widgets/spinner_ring.h"
#include "ui/runtime/icons.h"
#include "ui/runtime/layout_utils.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/async/spawn.h"
#include "utils/flavor_utils.h"

namespace landscape {

namespace {

QString _text(const std::optional<QString>& value) { return value && !value->isEmpty() ? *value : QStringLiteral("N/A"); }

bool _isOrderServiceType(const std::optional<QString>& type) {
  return type && (*type == u".NET Order Service" || *type == u"Service");
}

QLabel* _glyph(QWidget* parent, char32_t glyph, int side, const QColor& tint) {
  auto* label = new QLabel(parent);
  label->setFixedSize(side, side);
  label->setPixmap(IconProvider::instance().glyph(glyph, side, tint, parent->devicePixelRatioF()));
  return label;
}

QLabel* _line(QWidget* parent, const QString& text, int size, int weight, KitStyle::Ink ink) {
  auto* label = new QLabel(text, parent);
  label->setFont(KitStyle::font(ThemeScope::current(), size, weight));
  KitStyle::inkText(label, ink);
  return label;
}

}  // namespace

DevicePage::Groups DevicePage::groupsOf(const QList<DeviceInfo::Ptr>& devices) {
  Groups groups;
  for (const DeviceInfo::Ptr& device : devices) {
    if (!device) continue;
    const QString type = device->productType.value_or(QString());
    if (type.toLower().contains(u"service")) groups.orderServices.append(device);
    else if (type == u"POS" || type == u".NET POS") groups.posTerminals.append(device);
    else groups.others.append(device);
  }
  return groups;
}

char32_t DevicePage::getDeviceIcon(const std::optional<QString>& productType) {
  if (_isOrderServiceType(productType)) return kStorageGlyph;
  const QString type = productType.value_or(QString());
  if (type == u"Kiosk") return kSmartphoneGlyph;
  if (type == u"Tablet Order") return kTabletGlyph;
  if (type == u"ZeviDIR") return kAndroidTabletGlyph;
  return kDesktopGlyph;
}

QString DevicePage::cardTitle(const DeviceInfo& device) {
  if (_isOrderServiceType(device.productType)) return QStringLiteral("Order Service");
  return "Terminal " + _text(device.terminalName);
}

QString DevicePage::lastUpdateText(const DeviceInfo& device) {
  if (!device.lastUpdate) return QStringLiteral("N/A");
  const DateTime local = device.lastUpdate->isUtc() ? device.lastUpdate->toLocal() : *device.lastUpdate;
  return DateTimeExtension::format(local, QStringLiteral("yyyy-MM-dd hh:mm a"));
}

DevicePage::DevicePage(QWidget* parent) : PageBase(parent) {
  setObjectName("DevicePage");
  auto* scroll = new QScrollArea;
  scroll->setObjectName("DevicePageScroll");
  KitStyle::clearScroll(scroll);
  scroll->setWidgetResizable(true);
  auto* content = new QWidget;
  content->setObjectName("DevicePageContent");
  _column = new QVBoxLayout(content);
  scroll->setWidget(content);

  _frame = new PosMainContent({.body = scroll}, this);
  auto* fill = new QVBoxLayout(this);
  fill->setContentsMargins(0, 0, 0, 0);
  fill->addWidget(_frame);
  shows({});
  // Asked on the next turn, once the page is on the navigator.
  QMetaObject::invokeMethod(this, [this] { spawn(_load(), this); }, Qt::QueuedConnection);
}

QCoro::Task<> DevicePage::_load() {
  QPointer<DevicePage> self(this);
  // The service answers an empty list when it fails.
  const QList<DeviceInfo::Ptr> devices = co_await OstrelService::getDevices();
  if (!self) co_return;
  _show(devices);
}

void DevicePage::_show(const QList<DeviceInfo::Ptr>& devices) {
  _loaded = true;
  _devices = devices;
  build();
}

void DevicePage::build() {
  LayoutUtils::emptyLater(_column);
  const int pad = wi(40);
  _column->setContentsMargins(pad, pad, pad, pad);
  _column->setSpacing(hi(20));
  QWidget* content = _column->parentWidget();
  auto* top = new QHBoxLayout;
  auto* title = _line(content, i18n("pos.devicePage.connectedDevices"), spi(40), QFont::Bold, KitStyle::Ink::text);
  title->setObjectName("DevicePageTitle");
  top->addWidget(title);
  top->addStretch(1);
  auto* version = _line(content, "Version v" + QCoreApplication::applicationVersion(), spi(22), QFont::Normal,
                        KitStyle::Ink::secondaryText);
  version->setObjectName("DevicePageVersion");
  top->addWidget(version);
  _column->addLayout(top);
  auto* call = _line(content, i18n("pos.devicePage.callForAssistance") + ": " + FlavorUtils::getSupportPhone(),
                     spi(22), QFont::Normal, KitStyle::Ink::secondaryText);
  call->setObjectName("DevicePageCall");
  _column->addWidget(call);
  if (_loaded) {
    _buildGroups();
  } else {
    auto* progress = new SpinnerRing(
        content, [] { return wi(80); }, [] { return AppTheme::color(ThemeScope::current().primaryColor); },
        [] { return wi(8); });
    progress->setObjectName("DevicePageProgress");
    progress->setMinimumHeight(hi(200));
    _column->addWidget(progress);
  }
  _column->addStretch(1);
}

void DevicePage::_buildGroups() {
  QWidget* host = _column->parentWidget();
  const Groups groups = groupsOf(_devices);
  const AppTheme theme = ThemeScope::current();
  const struct {
    const char* key;
    char32_t glyph;
    const char* name;
    const QList<DeviceInfo::Ptr>* devices;
  } sections[] = {{"orderService", kStorageGlyph, "pos.devicePage.orderService", &groups.orderServices},
                  {"posTerminals", kDesktopGlyph, "pos.devicePage.posTerminals", &groups.posTerminals},
                  {"others", kOtherDevicesGlyph, "pos.devicePage.others", &groups.others}};
  for (const auto& section : sections) {
    auto* heading = new QWidget(host);
    heading->setObjectName(QString("DevicePageGroup-%1").arg(section.key));
    auto* row = new QHBoxLayout(heading);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(wi(12));
    row->addWidget(_glyph(heading, section.glyph, spi(60), AppTheme::color(theme.textColor)));
    auto* name = _line(heading, QString("%1 (%2)").arg(i18n(section.name)).arg(section.devices->size()), spi(40),
                       QFont::Bold, KitStyle::Ink::text);
    name->setObjectName("DevicePageGroupName");
    row->addWidget(name);
    row->addStretch(1);
    _column->addWidget(heading);
    QWidget* cards = buildCardContainer(*section.devices);
    cards->setObjectName(QString("DevicePageCards-%1").arg(section.key));
    _column->addWidget(cards);
  }
}

QWidget* DevicePage::buildCardContainer(const QList<DeviceInfo::Ptr>& devices) {
  QWidget* host = _column->parentWidget();
  const AppTheme theme = ThemeScope::current();
  auto* box = new QWidget(host);
  auto* grid = new QGridLayout(box);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setHorizontalSpacing(wi(20));
  grid->setVerticalSpacing(hi(20));
  for (int c = 0; c < 3; ++c) grid->setColumnStretch(c, 1);
  int index = 0;
  for (const DeviceInfo::Ptr& device : devices) {
    auto* card = new QFrame(box);
    card->setObjectName("DevicePageCard");
    KitStyle::frame(card, {.fill = KitStyle::Ink::cardFill, .radius = 12});
    auto* column = new QVBoxLayout(card);
    const int pad = wi(20);
    column->setContentsMargins(pad, pad, pad, pad);
    column->setSpacing(hi(8));
    auto* top = new QHBoxLayout;
    top->setSpacing(wi(16));
    top->addWidget(_glyph(card, getDeviceIcon(device->productType), spi(60), AppTheme::color(theme.primaryColor)),
                   0, Qt::AlignTop);
    auto* lines = new QVBoxLayout;
    auto* title = _line(card, cardTitle(*device), spi(30), QFont::Bold, KitStyle::Ink::text);
    title->setObjectName("DevicePageCardTitle");
    lines->addWidget(title);
    auto* ip = _line(card, "IP: " + _text(device->ipAddress), spi(22), QFont::Normal, KitStyle::Ink::secondaryText);
    ip->setObjectName("DevicePageCardIp");
    lines->addWidget(ip);
    top->addLayout(lines, 1);
    auto* version = _line(card, "v" + _text(device->version), spi(22), QFont::Normal, KitStyle::Ink::secondaryText);
    version->setObjectName("DevicePageCardVersion");
    top->addWidget(version, 0, Qt::AlignTop | Qt::AlignRight);
    column->addLayout(top);
    auto* update = _line(card,
                         QString("<b>Last Update: </b><span style=\"color:%1\">%2</span>")
                             .arg(KitStyle::css(theme.secondaryTextColor), lastUpdateText(*device).toHtmlEscaped()),
                         spi(22), QFont::Normal, KitStyle::Ink::text);
    update->setObjectName("DevicePageCardUpdate");
    update->setTextFormat(Qt::RichText);
    column->addWidget(update);
    grid->addWidget(card, index / 3, index % 3, Qt::AlignTop);
    ++index;
  }
  return box;
}

}  // namespace landscape
