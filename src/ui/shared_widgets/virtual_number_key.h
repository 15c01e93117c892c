#pragma once

#include <QString>
#include <optional>

enum class VirtualNumberKeyType { string, action };
enum class VirtualNumberKeyAction { backspace, enter };

// One key of a numeric pad: a string key (text and type string), an action
// key (type action and its action) or an empty key (nothing set).
struct VirtualNumberKey {
  std::optional<QString> text;
  std::optional<VirtualNumberKeyType> type;
  std::optional<VirtualNumberKeyAction> action;

  static VirtualNumberKey string(QString text) { return {std::move(text), VirtualNumberKeyType::string, {}}; }
  static VirtualNumberKey actionKey(VirtualNumberKeyAction a) { return {{}, VirtualNumberKeyType::action, a}; }
  static VirtualNumberKey empty() { return {}; }

  bool isString() const { return type == VirtualNumberKeyType::string && text.has_value(); }
  bool isAction(VirtualNumberKeyAction a) const { return type == VirtualNumberKeyType::action && action == a; }
  bool isEmpty() const { return !text && !type && !action; }
  bool operator==(const VirtualNumberKey&) const = default;
};
