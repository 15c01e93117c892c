#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

#include "ui/shared_widgets/dialog_card.h"
#include "utils/async/clock.h"

class GuardedAction;
class QLabel;
class QPushButton;
class QVBoxLayout;
class ToggleSwitch;

namespace tablet {

// The labelled switch row of the tablet's settings tabs: the label (with an information icon
// when a hint is given, an empty one included) at the left, the switch at the right. It keeps no
// state of its own: a toggle reports the new position through `onChanged` and the row goes on
// showing `value` until its owner sets another one.
class SettingsPageToggleWidget : public QWidget {
  Q_OBJECT
 public:
  SettingsPageToggleWidget(QString key, QString label, bool value, std::function<void(bool)> onChanged,
                           std::optional<QString> hint = std::nullopt, QWidget* parent = nullptr);
  bool value() const { return _value; }
  void setValue(bool value);
  ToggleSwitch* toggle() const { return _switch; }
  QWidget* infoIcon() const { return _info; }

 private:
  bool _value;
  std::function<void(bool)> _onChanged;
  ToggleSwitch* _switch = nullptr;
  QWidget* _info = nullptr;
};

// Tells the settings frame whether a tab's working copy differs from the stored setting, a moment
// (100 ms) after the tab's last edit. One report is pending at a time and an edit starts it again,
// so a report made for an earlier edit never lands after the frame has answered the flag (after
// "LEAVE THIS PAGE" cleared it, say). Setting the flag outright drops the pending report.
class UnsavedFlag {
 public:
  static constexpr qint64 kDelayMs = 100;
  UnsavedFlag(std::function<void(bool)> set, QObject* context) : _set(std::move(set)), _context(context) {}
  ~UnsavedFlag() { _pending.cancel(); }
  UnsavedFlag(const UnsavedFlag&) = delete;
  UnsavedFlag& operator=(const UnsavedFlag&) = delete;
  // Reports `differs()` as read when the delay ends.
  void reportSoon(std::function<bool()> differs);
  void set(bool value);

 private:
  std::function<void(bool)> _set;
  QObject* _context;
  TimerHandle _pending;
};

// Asks before a tab with unsaved edits is left: "CANCEL" (or a tap outside) keeps everything,
// "LEAVE THIS PAGE" closes the dialog with true.
class SettingsPageUnsavedAlert : public DialogCard {
  Q_OBJECT
 public:
  static inline const QString kText = QStringLiteral("You have unsaved changes, are you sure you want to leave this page?");
  explicit SettingsPageUnsavedAlert(QWidget* parent = nullptr);
};

// The About tab: the product's title and the program's version.
class SettingsPageAbout : public QWidget {
  Q_OBJECT
 public:
  explicit SettingsPageAbout(QWidget* parent = nullptr);
};

namespace SettingsPageParts {

// The tabs' layout lengths.
int rowWidth();   // 1448 (w)
int rowHeight();  // 138 (h)
// A heading of a tab or a block.
QLabel* heading(const QString& text, QWidget* parent);
// A row with the label at the left and `control` at the right, as high and wide as a switch row.
QWidget* row(const QString& key, const QString& label, QWidget* control, QWidget* parent);
// The Save bar: the "Save" button at the right end of the content area. The button is the
// returned bar's child named `key`.
QWidget* saveBar(const QString& key, QWidget* parent, QPushButton** button);

}  // namespace SettingsPageParts
}  // namespace tablet
