#include "ui/front_ends/tablet/pages/settings_page/settings_page_widgets.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolTip>
#include <QVBoxLayout>

#include "platform/firebase_analytics_utils.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/icon_button.h"
#include "ui/shared_widgets/kit_style.h"
#include "ui/shared_widgets/toggle_switch.h"
#include "utils/async/spawn.h"

namespace tablet {

void UnsavedFlag::reportSoon(std::function<bool()> differs) {
  _pending.cancel();
  _pending = Clock::instance().singleShot(kDelayMs, _context, [this, differs = std::move(differs)] {
    if (_set) _set(differs());
  });
}

void UnsavedFlag::set(bool value) {
  _pending.cancel();
  if (_set) _set(value);
}

SettingsPageToggleWidget::SettingsPageToggleWidget(QString key, QString label, bool value, std::function<void(bool)> onChanged,
                                                   std::optional<QString> hint, QWidget* parent)
    : QWidget(parent), _value(value), _onChanged(std::move(onChanged)) {
  setObjectName(key + QStringLiteral("Row"));
  setFixedHeight(SettingsPageParts::rowHeight());
  setMaximumWidth(SettingsPageParts::rowWidth());
  auto* line = new QHBoxLayout(this);
  line->setContentsMargins(spi(48), 0, spi(48), 0);
  auto* text = new QLabel(label, this);
  text->setObjectName(key + QStringLiteral("Label"));
  text->setFont(KitStyle::font(ThemeScope::current(), spi(32)));
  KitStyle::inkText(text, KitStyle::Ink::text);
  line->addWidget(text);
  if (hint) {
    line->addSpacing(spi(8));
    IconButton::Options info;
    info.key = key + QStringLiteral("Info");
    info.svgPath = QStringLiteral("assets/icons/info_outlined.svg");
    info.size = spi(32);
    info.ink = KitStyle::Ink::mutedText;
    const QString tip = *hint;
    info.onPressed = [this, tip] {
      if (_info) QToolTip::showText(_info->mapToGlobal(_info->rect().bottomLeft()), tip, _info, {}, 3000);
    };
    auto* icon = new IconButton(info, this);
    icon->setToolTip(tip);
    _info = icon;
    line->addWidget(icon);
  }
  line->addStretch(1);
  ToggleSwitch::Options o;
  o.key = key;
  o.value = value;
  o.width = int(1.5 * 60);
  o.height = int(1.5 * 32);
  o.onChanged = [this](bool on) {
    // The owner decides: the switch goes back to the row's value until it is set.
    _switch->setValue(_value);
    if (_onChanged) _onChanged(on);
  };
  _switch = new ToggleSwitch(o, this);
  line->addWidget(_switch);
}

void SettingsPageToggleWidget::setValue(bool value) {
  _value = value;
  _switch->setValue(value);
}

SettingsPageUnsavedAlert::SettingsPageUnsavedAlert(QWidget* parent)
    : DialogCard({.key = QStringLiteral("SettingsPageUnsavedAlert"),
                  .titleLook = TitleLook::none,
                  .radius = 5,
                  .fill = KitStyle::ink(KitStyle::Ink::cardFill),
                  .width = wi(776),
                  .padding = QMargins(20, 20, 20, 20)},
                 parent) {
  QVBoxLayout* column = body();
  auto* text = new QLabel(kText, this);
  text->setObjectName("SettingsPageUnsavedAlertText");
  text->setWordWrap(true);
  text->setAlignment(Qt::AlignCenter);
  text->setFont(KitStyle::font(ThemeScope::current(), spi(34)));
  KitStyle::inkText(text, KitStyle::Ink::text);
  column->addWidget(text);
  column->addSpacing(hi(80));
  auto* buttons = new QHBoxLayout;
  const int width = (wi(776) - 70) / 2;
  auto close = [this](bool leave) {
    if (Navigator* nav = Navigator::of(this)) {
      if (Route* route = Navigator::routeOf(this)) nav->removeRoute(route, leave);
    }
  };
  PrimaryColorButton::Options cancel;
  cancel.key = QStringLiteral("SettingsPageUnsavedAlertCancel");
  cancel.text = QStringLiteral("CANCEL");
  cancel.fontSize = spi(25);
  cancel.width = width;
  cancel.height = 50;
  cancel.outlined = true;
  cancel.onPressed = [close] { close(false); };
  PrimaryColorButton::Options leave;
  leave.key = QStringLiteral("SettingsPageUnsavedAlertLeave");
  leave.text = QStringLiteral("LEAVE THIS PAGE");
  leave.fontSize = spi(25);
  leave.width = width;
  leave.height = 50;
  leave.onPressed = [close] { close(true); };
  buttons->addStretch(1);
  buttons->addWidget(new PrimaryColorButton(cancel, this));
  buttons->addStretch(1);
  buttons->addWidget(new PrimaryColorButton(leave, this));
  buttons->addStretch(1);
  column->addLayout(buttons);
}

SettingsPageAbout::SettingsPageAbout(QWidget* parent) : QWidget(parent) {
  setObjectName("SettingsPageAbout");
  spawn(FirebaseAnalyticsUtils::logTab(QStringLiteral("AboutTab")), nullptr);
  const AppTheme theme = ThemeScope::current();
  auto* column = new QVBoxLayout(this);
  column->addStretch(1);
  auto* title = new QLabel(QStringLiteral("BrelmPOS Self Order"), this);
  title->setObjectName("SettingsPageAboutTitle");
  title->setAlignment(Qt::AlignCenter);
  title->setFont(KitStyle::font(theme, spi(60), QFont::Medium));
  KitStyle::inkText(title, KitStyle::Ink::text);
  column->addWidget(title);
  auto* version = new QLabel(QStringLiteral("Version ") + QCoreApplication::applicationVersion(), this);
  version->setObjectName("SettingsPageAboutVersion");
  version->setAlignment(Qt::AlignCenter);
  version->setFont(KitStyle::font(theme, spi(48), QFont::Medium));
  KitStyle::inkText(version, KitStyle::Ink::primary);
  column->addWidget(version);
  column->addStretch(1);
}

namespace SettingsPageParts {

int rowWidth() { return wi(1448); }
int rowHeight() { return hi(138); }

QLabel* heading(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setFont(KitStyle::boldFont(ThemeScope::current(), spi(40)));
  KitStyle::inkText(label, KitStyle::Ink::text);
  label->setContentsMargins(spi(48), hi(20), 0, hi(10));
  return label;
}

QWidget* row(const QString& key, const QString& label, QWidget* control, QWidget* parent) {
  auto* r = new QWidget(parent);
  r->setObjectName(key + QStringLiteral("Row"));
  r->setMinimumHeight(rowHeight());
  r->setMaximumWidth(rowWidth());
  auto* line = new QHBoxLayout(r);
  line->setContentsMargins(spi(48), 0, spi(48), 0);
  auto* text = new QLabel(label, r);
  text->setObjectName(key + QStringLiteral("Label"));
  text->setFont(KitStyle::font(ThemeScope::current(), spi(32)));
  KitStyle::inkText(text, KitStyle::Ink::text);
  line->addWidget(text, 1);
  if (control) {
    control->setParent(r);
    line->addWidget(control, 0, Qt::AlignRight | Qt::AlignVCenter);
  }
  return r;
}

QWidget* saveBar(const QString& key, QWidget* parent, QPushButton** button) {
  auto* bar = new QWidget(parent);
  bar->setObjectName(key + QStringLiteral("Bar"));
  auto* line = new QHBoxLayout(bar);
  line->setContentsMargins(0, hi(10), 0, 0);
  line->addStretch(1);
  PrimaryColorButton::Options save;
  save.key = key;
  save.text = QStringLiteral("Save");
  save.fontSize = spi(32);
  save.width = std::max(200, (int(ScreenUtil::screenWidth()) - wi(600) - 60) / 2);
  save.height = hi(150);
  auto* b = new PrimaryColorButton(save, bar);
  line->addWidget(b);
  if (button) *button = b;
  return bar;
}

}  // namespace SettingsPageParts
}  // namespace tablet
