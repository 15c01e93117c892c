#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

#include "ui/front_ends/landscape/pages/terminal_page/printer_setting/printer_list_edits.h"

class QLabel;
class QLineEdit;
class QVBoxLayout;
class IconButton;
class SimpleButton;

namespace landscape {

class TerminalPageDropdown;
class TerminalPageTextInput;
class TerminalPagePrinterHealthStatus;

// A list editor of printer rows: one block per row (header, printer choice, address and, by the
// kind, beeps or the label's command set and size) and "Add New" after the last block while the
// list is not locked. It keeps no rows: every edit reports the whole new list, and the owner
// gives the editor the list again (update). A list of the same length is shown again in place,
// so that what is being typed stays; another length builds the blocks anew, each showing its own
// row. Every address input reports under a debounce of its own row.
class TerminalPagePrinterListEditor : public QWidget {
  Q_OBJECT
 public:
  enum class Kind { printers, labels };
  struct Options {
    QString key;  // object names of the blocks begin with it
    QString title;
    StorePrinters printers;
    PrinterRows rows;
    std::function<void(const PrinterRows&)> onChange;
    bool showBeep = true;  // printer lists only
    bool locked = false;
  };
  TerminalPagePrinterListEditor(Kind kind, Options options, QWidget* parent = nullptr);

  void update(Options options);
  const Options& options() const { return _o; }
  int blockCount() const { return int(_blocks.size()); }
  TerminalPageDropdown* nameDropdown(int row) const;
  TerminalPageTextInput* ipInput(int row) const;
  TerminalPageDropdown* beepDropdown(int row) const;
  TerminalPageDropdown* commandSetDropdown(int row) const;
  QLineEdit* widthField(int row) const;
  QLineEdit* heightField(int row) const;
  IconButton* removeButton(int row) const;
  QLabel* header(int row) const;
  TerminalPagePrinterHealthStatus* healthDot(int row) const;
  SimpleButton* addButton() const { return _add; }

 private:
  struct Block {
    QWidget* widget = nullptr;
    QLabel* header = nullptr;
    IconButton* remove = nullptr;
    TerminalPagePrinterHealthStatus* dot = nullptr;
    QString dotIp;
    TerminalPageDropdown* name = nullptr;
    TerminalPageTextInput* ip = nullptr;
    TerminalPageDropdown* beep = nullptr;
    TerminalPageDropdown* commandSet = nullptr;
    QLineEdit* width = nullptr;
    QLineEdit* height = nullptr;
  };
  void _rebuild();
  void _refresh();
  Block _makeBlock(int index);
  void _fillBlock(Block& block, int index);
  void _report(const PrinterRows& rows);
  void _reportStructural(const std::function<PrinterRows(const PrinterRows&)>& edit);
  QWidget* _sizeLine(int index, bool width, QLineEdit** field);

  Kind _kind;
  Options _o;
  QVBoxLayout* _column = nullptr;
  QList<Block> _blocks;
  SimpleButton* _add = nullptr;
  QWidget* _addRow = nullptr;
};

// The receipt, kitchen and report printers: header with the reachability dot, printer, address
// and (when shown) beeps.
class TerminalPageLocalPrinterSettingPrinterList : public TerminalPagePrinterListEditor {
  Q_OBJECT
 public:
  explicit TerminalPageLocalPrinterSettingPrinterList(Options options, QWidget* parent = nullptr)
      : TerminalPagePrinterListEditor(Kind::printers, std::move(options), parent) {}
};

// The label printers: printer, command set, width and height in inches and address; the remove
// buttons stay while the list is locked.
class TerminalPageLocalPrinterSettingLabelList : public TerminalPagePrinterListEditor {
  Q_OBJECT
 public:
  explicit TerminalPageLocalPrinterSettingLabelList(Options options, QWidget* parent = nullptr)
      : TerminalPagePrinterListEditor(Kind::labels, std::move(options), parent) {}
};

}  // namespace landscape
