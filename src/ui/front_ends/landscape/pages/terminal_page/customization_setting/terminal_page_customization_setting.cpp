/*
 * Shows the menu's font sizes and display switches as setting rows and writes each change straight
 * back to the terminal settings. The rows hold no settings of their own: _refresh reads the
 * provider and pushes title, value and change handler into every row, and a handler goes through
 * _writeMenu to the provider again. The constructor creates the rows with bare keys, registers
 * _refresh with the screen watch and calls it once for the first fill.
 */
#include "ui/front_ends/landscape/pages/terminal_page/customization_setting/terminal_page_customization_setting.h"

#include <QVBoxLayout>

#include "providers/pos_terminal_settings_provider/pos_terminal_settings.h"
#include "ui/front_ends/landscape/pages/terminal_page/widgets/terminal_page_dropdown.h"
#include "ui/front_ends/landscape/pages/terminal_page/widgets/terminal_page_setting_row.h"
#include "ui/front_ends/landscape/pages/terminal_page/widgets/terminal_page_switch.h"
#include "ui/runtime/screen_watch.h"
#include "ui/runtime/translations.h"

namespace landscape {

namespace {

// Stores the sizes as qint64, the type of the fields they are chosen for, so a choice and the
// current value carry the same number type.
QList<QVariant> _menuSizes(std::initializer_list<qint64> sizes) {
  QList<QVariant> out;
  for (qint64 s : sizes) out.append(s);
  return out;
}

// Takes the menu settings as they are at the moment of the change, applies the one edit to a copy
// and stores the whole group. Starting from the current state keeps an earlier edit of another row
// from being overwritten with old values.
void _writeMenu(std::function<void(PosTerminalGeneralSettingMenu&)> change) {
  const auto s = PosTerminalSettings::read();
  s->setGeneralSettingMenu(s->state().generalSetting.menu.copyWith(change));
}

}  // namespace

TerminalPageCustomizationSetting::TerminalPageCustomizationSetting(QWidget* parent) : QWidget(parent) {
  setObjectName("TerminalPageCustomizationSetting");
  // The two parts are created without a parent and handed to terminalPageTwoColumns, whose result
  // fills the page without margins.
  auto* left = new TerminalPageContentLeftPart("TerminalPageCustomizationSettingLeft");
  left->add(new TerminalPageCustomizationSettingMenu);
  auto* right = new TerminalPageContentRightPart("TerminalPageCustomizationSettingRight");
  auto* fill = new QVBoxLayout(this);
  fill->setContentsMargins(0, 0, 0, 0);
  fill->addWidget(terminalPageTwoColumns("TerminalPageCustomizationSettingColumns", left, right));
}

TerminalPageCustomizationSettingMenu::TerminalPageCustomizationSettingMenu(QWidget* parent) : QWidget(parent) {
  setObjectName("TerminalPageCustomizationSettingMenu");
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  _title = new TerminalPageSettingTitle(QString(), this);
  column->addWidget(_title);
  _menuFont = new TerminalPageDropdown({.key = "MenuFontSize"}, this);
  column->addWidget(_menuFont);
  _categoryIcons = new TerminalPageSwitch({.key = "MenuShowCategoryIcons"}, this);
  column->addWidget(_categoryIcons);
  _categoryFont = new TerminalPageDropdown({.key = "MenuCategoryFontSize"}, this);
  column->addWidget(_categoryFont);
  _itemImages = new TerminalPageSwitch({.key = "MenuShowItemImages"}, this);
  column->addWidget(_itemImages);
  _itemFont = new TerminalPageDropdown({.key = "MenuItemFontSize"}, this);
  column->addWidget(_itemFont);
  _itemPrices = new TerminalPageSwitch({.key = "MenuShowItemPrices"}, this);
  column->addWidget(_itemPrices);
  _modifierFont = new TerminalPageDropdown({.key = "MenuModifierFontSize"}, this);
  column->addWidget(_modifierFont);
  // Registers _refresh for the settings provider. All rows must exist by now, because _refresh
  // updates every one of them without a null check.
  ScreenWatch::follow(this, {.holders = {PosTerminalSettings::providerName}}, [this] { _refresh(); }, [] {});
  _refresh();
}

void TerminalPageCustomizationSettingMenu::_refresh() {
  const PosTerminalGeneralSettingMenu menu = PosTerminalSettings::read()->state().generalSetting.menu;
  // Adds the common prefix, so "menu.title" is looked up as
  // "pos.terminalSettingPage.generalSetting.menu.title".
  const auto text = [](const char* key) { return i18n(QStringLiteral("pos.terminalSettingPage.generalSetting.") + key); };
  _title->setTitle(text("menu.title"));
  using Size = qint64 PosTerminalGeneralSettingMenu::*;
  using Flag = bool PosTerminalGeneralSettingMenu::*;
  // The member pointer serves both ways: it reads the value to show and, inside the handler, names
  // the field to write. The handler outlives this call, so it captures the pointer by value and
  // nothing of the local menu copy.
  const auto size = [&](TerminalPageDropdown* row, const char* key, const char* title, QList<QVariant> items, Size field,
                        bool disabled) {
    row->update({.key = key,
                 .title = text(title),
                 .items = std::move(items),
                 .value = menu.*field,
                 .onChanged = [field](const QVariant& v) {
                   // The choice comes back as a QVariant and is turned into a number before
                   // writing. Picking 16 in the first row ends in _writeMenu setting menuFontSize
                   // to 16.
                   const qint64 n = v.toLongLong();
                   _writeMenu([field, n](PosTerminalGeneralSettingMenu& m) { m.*field = n; });
                 },
                 .disabled = disabled});
  };
  // The same pattern for the on/off rows, with a pointer to a bool field.
  const auto flag = [&](TerminalPageSwitch* row, const char* key, const char* title, Flag field) {
    row->update({.key = key,
                 .title = text(title),
                 .value = menu.*field,
                 .onChanged = [field](bool on) { _writeMenu([field, on](PosTerminalGeneralSettingMenu& m) { m.*field = on; }); }});
  };
  // The keys here repeat those given in the constructor; a renamed row has to change in both
  // places.
  size(_menuFont, "MenuFontSize", "customization.menuFontSize", _menuSizes({12, 14, 16, 18}),
       &PosTerminalGeneralSettingMenu::menuFontSize, false);
  flag(_categoryIcons, "MenuShowCategoryIcons", "menu.showCategoryIcons", &PosTerminalGeneralSettingMenu::showCategoryIcons);
  size(_categoryFont, "MenuCategoryFontSize", "customization.categoryFontSize", _menuSizes({12, 14, 16, 18}),
       &PosTerminalGeneralSettingMenu::categoryFontSize, false);
  flag(_itemImages, "MenuShowItemImages", "menu.showItemImages", &PosTerminalGeneralSettingMenu::showItemImages);
  // The row is disabled from the value just read, so it follows the image switch at the next
  // _refresh. The stored size is still passed and is not changed by disabling.
  size(_itemFont, "MenuItemFontSize", "customization.itemFontSize", _menuSizes({14, 16, 18, 20}),
       &PosTerminalGeneralSettingMenu::itemFontSize, menu.showItemImages);
  flag(_itemPrices, "MenuShowItemPrices", "menu.showItemPrices", &PosTerminalGeneralSettingMenu::showItemPrices);
  size(_modifierFont, "MenuModifierFontSize", "customization.modifierFontSize", _menuSizes({12, 14, 16}),
       &PosTerminalGeneralSettingMenu::modifierFontSize, false);
}

}  // namespace landscape
