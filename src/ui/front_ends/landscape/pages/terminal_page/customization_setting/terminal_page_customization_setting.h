#pragma once

#include <QList>
#include <QWidget>

namespace landscape {

class TerminalPageDropdown;
class TerminalPageSwitch;
class TerminalPageSettingTitle;

// The Customization tab: the menu section on the left, the right column empty.
class TerminalPageCustomizationSetting : public QWidget {
  Q_OBJECT
 public:
  explicit TerminalPageCustomizationSetting(QWidget* parent = nullptr);
};

// Font sizes of menus, categories, items and modifiers and whether category icons, item images
// and prices are shown. The item size can be chosen only while item images are hidden.
class TerminalPageCustomizationSettingMenu : public QWidget {
  Q_OBJECT
 public:
  explicit TerminalPageCustomizationSettingMenu(QWidget* parent = nullptr);

 private:
  void _refresh();
  TerminalPageSettingTitle* _title = nullptr;
  TerminalPageDropdown* _menuFont = nullptr;
  TerminalPageSwitch* _categoryIcons = nullptr;
  TerminalPageDropdown* _categoryFont = nullptr;
  TerminalPageSwitch* _itemImages = nullptr;
  TerminalPageDropdown* _itemFont = nullptr;
  TerminalPageSwitch* _itemPrices = nullptr;
  TerminalPageDropdown* _modifierFont = nullptr;
};

}  // namespace landscape
