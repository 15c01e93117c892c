#pragma once

#include <QFrame>
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

#include "ui/front_ends/landscape/pages/terminal_page/widgets/terminal_page_setting_row.h"

class QLabel;

namespace landscape {

// A drop-down row. Items are texts or numbers (QVariant), or store printers given by their id
// with `displayOf` naming them. The selected item is what `getSelectedItem` gives for the items
// and the value, or else the item equal to the value; with none the hint is shown. Picking an
// item reports it; a disabled row does not open and hides its expand icon. The open list is at
// most 0.4 of the screen high, its items centred, black, at 32.
class TerminalPageDropdown : public TerminalPageSettingRow {
  Q_OBJECT
 public:
  struct Options {
    QString key;
    QString title;
    QList<QVariant> items;
    QVariant value;
    std::function<void(const QVariant&)> onChanged;
    // The index of the item to show as selected; none: no item.
    std::function<std::optional<int>(const QList<QVariant>&, const QVariant&)> getSelectedItem;
    QString hint;
    bool disabled = false;
    // The text of an item when it is not its text form (a printer's name …).
    std::function<QString(const QVariant&)> displayOf;
  };
  explicit TerminalPageDropdown(Options options, QWidget* parent = nullptr);

  // Shows new items, value or look in place.
  void update(Options options);
  const Options& options() const { return _o; }

  std::optional<int> selectedIndex() const;
  // The text the box shows: the selected item's, or the hint.
  QString shownText() const;
  QPushButton* opener() const { return _open; }
  // The open list (nullptr while closed); its items are buttons named key + "Item" + index.
  QFrame* popup() const { return isOpen() ? _popup.data() : nullptr; }
  bool isOpen() const { return _popup && _popup->isVisible(); }

  // The text of an item in a row of that title.
  static QString getDisplayValue(const QString& title, const QVariant& item,
                                 const std::function<QString(const QVariant&)>& displayOf = {});

 private:
  void _show();
  void _openList();
  void _pick(int index);

  Options _o;
  QPushButton* _open = nullptr;
  QLabel* _text = nullptr;
  QLabel* _arrow = nullptr;
  QPointer<QFrame> _popup;
};

}  // namespace landscape
