/*
 * Shows a list of printer rows as a column of blocks and turns each edit into a complete new row
 * list. An edit callback passes the current rows and its row index to a PrinterListEdits function,
 * and _report keeps the result and hands it to the owner through onChange. The owner answers with
 * update(), which either refills the existing blocks or builds them anew. Callbacks find their row
 * by position alone, so blocks and rows have to match in number and order whenever the user can
 * edit. Sizes, fonts and the text of typed fields are set only while building, whereas choices,
 * titles and the reachability dot are also renewed by a refresh.
 */
#include "ui/front_ends/landscape/pages/terminal_page/printer_setting/terminal_page_local_printer_setting_printer_list.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "ui/front_ends/landscape/pages/terminal_page/printer_setting/terminal_page_printer_health_status.h"
#include "ui/front_ends/landscape/pages/terminal_page/widgets/terminal_page_dropdown.h"
#include "ui/front_ends/landscape/pages/terminal_page/widgets/terminal_page_text_input.h"
#include "ui/runtime/icons.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/screen_watch.h"
#include "ui/runtime/theme_scope.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/icon_button.h"
#include "ui/shared_widgets/input_box.h"
#include "ui/shared_widgets/kit_style.h"

namespace landscape {

namespace {

// Up to 12 significant digits without trailing zeros: 2.0 becomes "2" and 2.25 stays "2.25". A
// size that is not set gives an empty field rather than a zero.
QString _printerListInches(std::optional<double> value) {
  if (!value) return {};
  return QString::number(*value, 'g', 12);
}

// Keeps the order of `printers`, so a position in the ids is also the position of that printer.
// The name dropdown's getSelectedItem relies on this.
QList<QVariant> _printerListIds(const StorePrinters& printers) {
  QList<QVariant> ids;
  for (const std::shared_ptr<Printer>& p : printers) ids.append(p->id);
  return ids;
}

}  // namespace

TerminalPagePrinterListEditor::TerminalPagePrinterListEditor(Kind kind, Options options, QWidget* parent)
    : QWidget(parent), _kind(kind), _o(std::move(options)) {
  setObjectName(_o.key);
  _column = new QVBoxLayout(this);
  _column->setContentsMargins(0, 0, 0, 0);
  _column->setSpacing(0);
  // Both callbacks rebuild instead of refreshing, because the scaled margins, fonts and box sizes
  // are computed only when the blocks are made.
  ScreenWatch::follow(this, {.language = false}, [this] { _rebuild(); }, [this] { _rebuild(); });
  _rebuild();
}

// Hides QWidget::update() for this class, so a plain repaint has to be asked for through QWidget.
void TerminalPagePrinterListEditor::update(Options options) {
  // The new rows are compared with the blocks on screen, not with _o.rows, which _report may
  // already have changed. After "Add New" on two rows, _o.rows holds three while two blocks are
  // shown; the owner's three rows then differ from the two blocks and cause a rebuild. The
  // comparison must also come before _o is replaced, since it needs the old lock and beep flags.
  const bool sameShape = options.rows.size() == _blocks.size() && options.locked == _o.locked &&
                         options.showBeep == _o.showBeep;
  _o = std::move(options);
  if (sameShape) _refresh();
  else _rebuild();
}

void TerminalPagePrinterListEditor::_report(const PrinterRows& rows) {
  // Later edits before the owner gives the list back build on this one.
  _o.rows = rows;
  if (_o.onChange) _o.onChange(rows);
}

// Takes a function instead of a finished list so that the edit is applied after the flush, to rows
// that already hold the flushed address. A list computed by the caller beforehand would drop that
// address again.
void TerminalPagePrinterListEditor::_reportStructural(const std::function<PrinterRows(const PrinterRows&)>& edit) {
  // An address still waiting for its debounce is reported first, so that the new blocks show it.
  TerminalPageTextInput::flushAll();
  _report(edit(_o.rows));
}

// Throws away the blocks and the "Add New" row and makes them again from _o.rows. Text in the
// fields that has not reached _o.rows is lost here, which is why structural edits flush the
// address inputs first.
void TerminalPagePrinterListEditor::_rebuild() {
  for (const Block& b : _blocks) delete b.widget;
  _blocks.clear();
  // The button is a child of this row and goes with it, so both pointers are cleared. While the
  // list is locked they stay null and addButton() returns null.
  delete _addRow;
  _addRow = nullptr;
  _add = nullptr;
  for (int i = 0; i < _o.rows.size(); ++i) {
    Block block = _makeBlock(i);
    _column->addWidget(block.widget);
    _blocks.append(block);
  }
  if (!_o.locked) {
    _addRow = new QWidget(this);
    auto* row = new QHBoxLayout(_addRow);
    row->setContentsMargins(wi(20), hi(10), wi(20), hi(10));
    row->addStretch(1);
    _add = new SimpleButton("Add New", [this] { _reportStructural(&PrinterListEdits::addPrinter); },
                            {.key = _o.key + "_AddNew",
                             .border = {.radius = ri(10)},
                             .fontSize = spi(28),
                             .width = wi(250),
                             .height = hi(90),
                             .backgroundInk = KitStyle::Ink::primary,
                             .foregroundInk = KitStyle::Ink::onPrimary},
                            _addRow);
    row->addWidget(_add);
    _addRow->setFixedWidth(TerminalPageSettingRow::rowWidth());
    _column->addWidget(_addRow);
  }
  // _makeBlock leaves the header text and the dropdowns' items and values empty; this call fills
  // them in.
  _refresh();
}

// Makes the widgets of one row and wires them to its index. The captured index stays right because
// a list of another length gets new blocks. The address and the two sizes receive their text here,
// as _fillBlock does not write it later.
TerminalPagePrinterListEditor::Block TerminalPagePrinterListEditor::_makeBlock(int index) {
  Block b;
  const QString key = _o.key + "_" + QString::number(index);
  b.widget = new QWidget(this);
  b.widget->setObjectName(key);
  auto* column = new QVBoxLayout(b.widget);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  auto* headerRow = new QWidget(b.widget);
  headerRow->setFixedWidth(TerminalPageSettingRow::rowWidth());
  auto* header = new QHBoxLayout(headerRow);
  header->setContentsMargins(wi(20), hi(20), wi(40), hi(10));
  header->setSpacing(wi(16));
  b.header = new QLabel(headerRow);
  b.header->setObjectName(key + "_Header");
  b.header->setFont(KitStyle::boldFont(ThemeScope::current(), spi(30)));
  KitStyle::inkText(b.header, KitStyle::Ink::text);
  header->addWidget(b.header);
  // The first row has no remove button, so the list cannot be emptied from here. For row 1, a
  // label list shows the button locked or not, while a printer list shows it only when unlocked.
  const bool removable = index > 0 && (_kind == Kind::labels || !_o.locked);
  if (removable) {
    b.remove = new IconButton({.key = key + "_Remove",
                               .glyph = AppIcons::brelmRemoveCircle,
                               .size = spi(44),
                               .ink = KitStyle::Ink::alert,
                               .onPressed = [this, index] {
                                 _reportStructural([index](const PrinterRows& rows) {
                                   return PrinterListEdits::removePrinter(rows, index);
                                 });
                               }},
                              headerRow);
    header->addWidget(b.remove);
  }
  header->addStretch(1);
  if (_kind == Kind::printers) {
    // Remembered so that _fillBlock can tell when the row's address has moved away from the one
    // the dot was made for.
    b.dotIp = _o.rows[index].ip;
    b.dot = new TerminalPagePrinterHealthStatus(b.dotIp, headerRow);
    header->addWidget(b.dot, 0, Qt::AlignVCenter);
  }
  column->addWidget(headerRow);

  b.name = new TerminalPageDropdown({.key = key + "_Name", .title = "Printer Name"}, b.widget);
  column->addWidget(b.name);
  // Shared by both kinds because the address stands in different places: straight after the name
  // for printers, last for labels.
  const auto ipInput = [&] {
    b.ip = new TerminalPageTextInput({.key = key + "_Ip",
                                      .title = "Printer IP Address",
                                      .value = _o.rows[index].ip,
                                      .readOnly = _o.locked,
                                      .onChanged = [this, index](const QString& ip) {
                                        // Reads _o.rows when the report arrives, not when the
                                        // block is built, so edits made in the meantime are kept.
                                        _report(PrinterListEdits::updateIP(_o.rows, index, ip));
                                      }},
                                     b.widget);
    column->addWidget(b.ip);
  };
  if (_kind == Kind::printers) {
    ipInput();
    if (_o.showBeep) {
      b.beep = new TerminalPageDropdown({.key = key + "_Beep", .title = "Beep Times"}, b.widget);
      column->addWidget(b.beep);
    }
  } else {
    b.commandSet = new TerminalPageDropdown({.key = key + "_CommandSet", .title = "Command Set"}, b.widget);
    column->addWidget(b.commandSet);
    column->addWidget(_sizeLine(index, true, &b.width));
    column->addWidget(_sizeLine(index, false, &b.height));
    ipInput();
  }
  return b;
}

// Makes the width or height line and hands its field out through `field`. The line starts as a
// child of the editor; adding it to the block's column moves it under the block widget, so it is
// deleted together with the block.
QWidget* TerminalPagePrinterListEditor::_sizeLine(int index, bool width, QLineEdit** field) {
  const QString key = _o.key + "_" + QString::number(index) + (width ? "_Width" : "_Height");
  auto* line = new TerminalPageSettingRow(key, width ? "Width" : "Height", this);
  auto* controller = new QLineEdit;
  controller->setObjectName(key + "Field");
  // Set before the input box and its callback exist, so filling in the held size cannot run that
  // callback.
  controller->setText(_printerListInches(width ? _o.rows[index].width : _o.rows[index].height));
  *field = controller;
  auto* input = new NumberInputBox(
      controller,
      [this, index, width](std::optional<double> inches) {
        _report(width ? PrinterListEdits::updateWidth(_o.rows, index, inches)
                      : PrinterListEdits::updateHeight(_o.rows, index, inches));
      },
      {.unit = "Inch",
       .font = KitStyle::font(ThemeScope::current(), spi(25)),
       .enabled = !_o.locked,
       .width = TerminalPageSettingRow::boxWidth(),
       .height = hi(TerminalPageSettingRow::kBoxHeight),
       .borderRadius = ri(10)},
      line->box());
  line->box()->layout()->setContentsMargins(0, 0, 0, 0);
  line->box()->layout()->addWidget(input);
  line->setBoxBare(true);
  return line;
}

void TerminalPagePrinterListEditor::_refresh() {
  // Every block is refilled, even after an edit to one row, because the printers offered to a row
  // are worked out from the whole list. The loop ends at the shorter of the two lists, so neither
  // index can run past its end.
  for (int i = 0; i < _blocks.size() && i < _o.rows.size(); ++i) _fillBlock(_blocks[i], i);
}

// Brings one block up to date with its row without touching the text of the address, width and
// height fields. The block is taken by reference because a replaced dot must be stored back into
// it.
void TerminalPagePrinterListEditor::_fillBlock(Block& b, int index) {
  const PosTerminalLocalPrinterSettingOption& row = _o.rows[index];
  b.header->setText(PrinterListEdits::blockTitle(_o.title, index, int(_o.rows.size())));
  const StorePrinters offered = PrinterListEdits::offeredPrinters(_o.printers, _o.rows, index);
  b.name->update({.key = b.name->objectName(),
                  .title = "Printer Name",
                  .items = _printerListIds(offered),
                  .value = row.id,
                  .onChanged = [this, index](const QVariant& id) {
                    _report(PrinterListEdits::updatePrinter(_o.rows, index, id.toString()));
                  },
                  .getSelectedItem = [offered](const QList<QVariant>&, const QVariant& value) -> std::optional<int> {
                    const std::shared_ptr<Printer> found = PrinterListEdits::checkIsIncluded(offered, value.toString());
                    if (!found) return std::nullopt;
                    return int(offered.indexOf(found));
                  },
                  .disabled = _o.locked,
                  .displayOf = [offered](const QVariant& id) {
                    const std::shared_ptr<Printer> p = PrinterListEdits::checkIsIncluded(offered, id.toString());
                    return p ? p->name.value_or(QString()) : QString();
                  }});
  // Only the callback is renewed; the input keeps its text, so a refresh set off by typing does
  // not disturb the typing.
  if (b.ip) b.ip->setOnChanged([this, index](const QString& ip) { _report(PrinterListEdits::updateIP(_o.rows, index, ip)); });
  if (b.beep) {
    QList<QVariant> beeps;
    // Ten choices, 0 to 9, held as qint64 to match the toLongLong() that reads the chosen one
    // back.
    for (qint64 n = 0; n <= 9; ++n) beeps.append(n);
    b.beep->update({.key = b.beep->objectName(),
                    .title = "Beep Times",
                    .items = beeps,
                    .value = row.beep,
                    .onChanged = [this, index](const QVariant& n) {
                      _report(PrinterListEdits::updateBeeps(_o.rows, index, n.toLongLong()));
                    },
                    .disabled = _o.locked});
  }
  if (b.commandSet)
    b.commandSet->update({.key = b.commandSet->objectName(),
                          .title = "Command Set",
                          .items = {QStringLiteral("zpl"), QStringLiteral("tspl")},
                          .value = row.commandSet,
                          .onChanged = [this, index](const QVariant& set) {
                            _report(PrinterListEdits::updateCommandSet(_o.rows, index, set.toString()));
                          },
                          .disabled = _o.locked});
  // The dot takes its address only at construction, so a changed address needs a new widget.
  // replaceWidget puts it in the old one's place in the header, and the old dot is deleted last
  // because its parent is still needed to reach that layout.
  if (b.dot && b.dotIp != row.ip) {
    // A new address gets a dot of its own.
    auto* old = b.dot;
    b.dotIp = row.ip;
    b.dot = new TerminalPagePrinterHealthStatus(row.ip, old->parentWidget());
    delete old->parentWidget()->layout()->replaceWidget(old, b.dot);  // the layout gives back the old item
    delete old;
  }
}

// This and the getters below return null for a row past the last block and for a widget the block
// does not have. The row must not be negative, as only the upper end is checked. The pointers last
// until the next rebuild, so callers should fetch them again after a structural edit.
TerminalPageDropdown* TerminalPagePrinterListEditor::nameDropdown(int row) const {
  return row < _blocks.size() ? _blocks[row].name : nullptr;
}
TerminalPageTextInput* TerminalPagePrinterListEditor::ipInput(int row) const {
  return row < _blocks.size() ? _blocks[row].ip : nullptr;
}
// Null throughout a label list, and in a printer list whose showBeep is off.
TerminalPageDropdown* TerminalPagePrinterListEditor::beepDropdown(int row) const {
  return row < _blocks.size() ? _blocks[row].beep : nullptr;
}
TerminalPageDropdown* TerminalPagePrinterListEditor::commandSetDropdown(int row) const {
  return row < _blocks.size() ? _blocks[row].commandSet : nullptr;
}
QLineEdit* TerminalPagePrinterListEditor::widthField(int row) const {
  return row < _blocks.size() ? _blocks[row].width : nullptr;
}
QLineEdit* TerminalPagePrinterListEditor::heightField(int row) const {
  return row < _blocks.size() ? _blocks[row].height : nullptr;
}
IconButton* TerminalPagePrinterListEditor::removeButton(int row) const {
  return row < _blocks.size() ? _blocks[row].remove : nullptr;
}
QLabel* TerminalPagePrinterListEditor::header(int row) const {
  return row < _blocks.size() ? _blocks[row].header : nullptr;
}
// Null for label lists. The dot can also change without a rebuild, when the row's address changes.
TerminalPagePrinterHealthStatus* TerminalPagePrinterListEditor::healthDot(int row) const {
  return row < _blocks.size() ? _blocks[row].dot : nullptr;
}

}  // namespace landscape
