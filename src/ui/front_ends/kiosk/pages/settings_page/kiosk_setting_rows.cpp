#include "ui/front_ends/kiosk/pages/settings_page/kiosk_setting_rows.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/shared_widgets/kit_style.h"
#include "ui/shared_widgets/toggle_switch.h"

namespace kiosk::SettingRows {

int labelPx() { return spi(16); }
int rowWidth() { return wi(724); }

QWidget* row(QWidget* parent, const QString& name, const QString& label, QWidget* control) {
  auto* row = new QWidget(parent);
  row->setObjectName(name);
  row->setMinimumHeight(hi(69));
  row->setFixedWidth(rowWidth());
  auto* line = new QHBoxLayout(row);
  line->setContentsMargins(0, 0, 0, 0);
  auto* text = new QLabel(label, row);
  text->setObjectName(name + QStringLiteral("Label"));
  text->setFont(KitStyle::boldFont(ThemeScope::current(), labelPx()));
  KitStyle::inkText(text, KitStyle::Ink::text);
  line->addWidget(text, 1);
  if (control) {
    control->setParent(row);
    line->addWidget(control, 0, Qt::AlignRight | Qt::AlignVCenter);
  }
  return row;
}

QWidget* add(QVBoxLayout* column, QWidget* parent, const QString& name, const QString& label, QWidget* control,
             QWidget** divider) {
  QWidget* r = row(parent, name, label, control);
  column->addWidget(r);
  QWidget* rule = KitStyle::divider(Qt::Horizontal, parent);
  rule->setFixedWidth(rowWidth());
  column->addWidget(rule);
  if (divider) *divider = rule;
  return r;
}

ToggleSwitch* toggle(const QString& key, bool value, std::function<void(bool)> onChanged) {
  ToggleSwitch::Options o;
  o.key = key;
  o.value = value;
  o.width = wi(60);
  o.height = hi(32);
  o.onChanged = std::move(onChanged);
  return new ToggleSwitch(o);
}

}  // namespace kiosk::SettingRows
