#pragma once

#include <QList>
#include <QPointer>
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

// A multi-select drop-down. Closed, it is an outlined field with one chip per selected entry
// (its label and a clear mark, on a light grey rounded face), wrapping onto further lines as they
// run out of room; a tap on the field opens the list of entries under it (over the page), each
// with a check mark while selected; a tap outside the list closes it. Every change of the
// selection, by the list, a chip's clear mark or setSelected, reports the selected values in the
// entries' order. `key` names its parts: the field, key + "Chip_" + value, key + "ChipClear_" +
// value, key + "List", key + "Entry_" + value.
class SettingsPageMultiSelect : public QWidget {
  Q_OBJECT
 public:
  struct Entry {
    QString label;
    QString value;
  };
  // `shown`: the values selected as it opens (not reported).
  SettingsPageMultiSelect(QString key, QList<Entry> entries, QList<QString> shown,
                          std::function<void(const QList<QString>&)> onChanged, QWidget* parent = nullptr);
  ~SettingsPageMultiSelect() override;

  const QList<Entry>& entries() const { return _entries; }
  QList<QString> selected() const { return _selected; }
  // Selects exactly the entries among `values` (others are ignored); a change is reported.
  void setSelected(const QList<QString>& values);
  void toggle(const QString& value);
  // Unselects every entry of that value.
  void remove(const QString& value);
  bool isOpen() const { return _list != nullptr; }
  QWidget* list() const { return _list; }
  void open();
  void close();

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  static QList<QString> _ordered(const QList<Entry>& entries, const QList<QString>& values);
  void _changed(QList<QString> values);
  void _makeChips();
  // Places the chips in lines of `width`; the height they take.
  int _arrange(int width, bool place) const;
  void _fillList();

  QString _key;
  QList<Entry> _entries;
  std::function<void(const QList<QString>&)> _onChanged;
  QList<QString> _selected;
  QList<QWidget*> _chips;
  QPointer<QWidget> _barrier;
  QPointer<QWidget> _list;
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
// returned bar's child named `key`. The bar is hidden while the on-screen keyboard is up (as the
// keyboard watcher of `parent` sees it).
QWidget* saveBar(const QString& key, QWidget* parent, QPushButton** button);

}  // namespace SettingsPageParts
}  // namespace tablet
