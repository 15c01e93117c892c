#pragma once

#include <QString>

#include <functional>

class QWidget;
class QVBoxLayout;
class ToggleSwitch;

namespace kiosk {

// The rows of the kiosk's settings tabs: 69 × 724 units, the bold label at the left and the
// control at the right, a thin divider under each.
namespace SettingRows {

// A row named `name` (its label `name` followed by "Label").
QWidget* row(QWidget* parent, const QString& name, const QString& label, QWidget* control);
// The row and a divider under it, added to the column; the divider is returned through `divider`.
QWidget* add(QVBoxLayout* column, QWidget* parent, const QString& name, const QString& label, QWidget* control,
             QWidget** divider = nullptr);
// A switch of the rows' size.
ToggleSwitch* toggle(const QString& key, bool value, std::function<void(bool)> onChanged);
// The rows' label size, width and drop-down box.
int labelPx();
int rowWidth();

}  // namespace SettingRows
}  // namespace kiosk
