/*
 * Draws the card transactions as a scrollable grid and lets staff pick a row and type its tip. Two
 * shared holders carry the state: CcTransaction has the list, SelectedCcTransaction the chosen
 * record. Clicks come in through eventFilter and arrow keys through _onKey, and both end in
 * onTransactionSelected, which moves the selection. Typed digits change the tip in both holders,
 * while the tip goes to the store server when the selection moves on to another row. _build makes
 * the whole table anew from the holders.
 */
#include "ui/front_ends/landscape/pages/cc_transaction_page/cc_transaction_list.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

#include "ui/shared_widgets/number_entry/money_entry.h"
#include <cmath>

#include "providers/cc_transaction_provider/cc_transaction.h"
#include "services/staff_service/staff_service.h"
#include "ui/runtime/icons.h"
#include "ui/runtime/layout_utils.h"
#include "ui/runtime/screen_watch.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/async/spawn.h"
#include "utils/math_utils.h"

namespace landscape {

// --- the tip in cents ------------------------------------------------------------------

qint64 CcTransactionTipEntry::centsOf(double tip) { return qint64(std::llround(tip * 100)); }

// The tip is turned into whole cents, edited by MoneyEntry and turned back. centsOf rounds because
// a double rarely holds cents exactly: 0.29 * 100 comes out just under 29, and cutting it off
// would lose a cent.
double CcTransactionTipEntry::appendDigits(double tip, const QString& digits) {
  MoneyEntry entry(MoneyEntry::Field::tip, std::max<qint64>(0, centsOf(tip)));
  // A refused key gives back the tip exactly as it came in, even a negative one, which the entry
  // itself would have started at 0.
  if (!entry.key(digits)) return tip;
  return double(entry.cents()) / 100;
}

// Unlike appendDigits, this ignores whether the key was taken and returns what the entry holds, so
// a negative tip comes back as if it had been 0 before the key.
double CcTransactionTipEntry::backspace(double tip) {
  MoneyEntry entry(MoneyEntry::Field::tip, std::max<qint64>(0, centsOf(tip)));
  entry.key(u"back");
  return double(entry.cents()) / 100;
}

// Backspace gives an empty string here, since appendDigits must get digits alone; _onKey tests for
// that key separately.
QString CcTransactionTipEntry::digitsOfKey(int key) {
  const QString typed = MoneyEntry::keyOfKeyboard(key);
  return typed == u"back" ? QString() : typed;
}

// Decided by the staff type of the first entry in the permissions list; later entries are not
// looked at. Nobody signed in, an empty list or a missing staff type all mean no.
bool ccTransactionStaffMayAdjustTips() {
  const std::optional<Staff>& staff = StaffService::read()->state();
  if (!staff || staff->permissionsList.isEmpty()) return false;
  const std::optional<StaffType>& type = staff->permissionsList.first().staffType;
  return type && type->tipAdjust;
}

// --- the table -------------------------------------------------------------------------

namespace {

// Returns a copy, so a caller can go on using or editing it after the holder's state is replaced.
std::optional<CcTransactionResponse> _ccListSelection() { return SelectedCcTransaction::read()->state(); }

}  // namespace

CcTransactionList::CcTransactionList(QWidget* parent) : QWidget(parent) {
  setObjectName("CcTransactionList");
  setFocusPolicy(Qt::StrongFocus);
  auto* fill = new QVBoxLayout(this);
  fill->setContentsMargins(0, 0, 0, 0);
  _scroll = new QScrollArea(this);
  _scroll->setObjectName("CcTransactionListScroll");
  _scroll->setWidgetResizable(true);
  // The scroll area must not take the focus: it would use the arrow keys for scrolling, while here
  // they have to reach keyPressEvent to move the selection.
  _scroll->setFocusPolicy(Qt::NoFocus);
  KitStyle::filledScroll(_scroll, KitStyle::Ink::cardFill);
  fill->addWidget(_scroll);
  ScreenWatch::follow(this, {.holders = {CcTransaction::providerName, SelectedCcTransaction::providerName}},
                      [this] { _build(); });
  _build();
}

// Works on its own copy, so the holder's list keeps its order. The sort is stable: transactions
// with the same invoice number stay in the order the holder gave them.
QList<CcTransactionResponse> CcTransactionList::sorted(QList<CcTransactionResponse> list) {
  std::stable_sort(list.begin(), list.end(), [](const CcTransactionResponse& a, const CcTransactionResponse& b) {
    return a.invoiceNumber < b.invoiceNumber;  // code-unit order: "100" before "20"
  });
  return list;
}

// The order must match kHeaderKeys, because _build sets text c under header c and gives column 0
// and kTipColumn their own widgets. A missing surcharge is shown as a zero amount.
QStringList CcTransactionList::cellsOf(const CcTransactionResponse& t) {
  return {t.invoiceNumber,
          t.cardType,
          t.authCode,
          t.cardNum,
          MathUtils::currencyFormat(t.saleAmount),
          MathUtils::currencyFormat(t.tipAmount),
          MathUtils::currencyFormat(t.creditCardSurchargeCharge.value_or(0)),
          MathUtils::currencyFormat(t.totalAmount),
          t.status,
          t.isBatchClosed ? QStringLiteral("Closed") : QStringLiteral("Open")};
}

// Compares the reference number and not the whole record, so a row stays highlighted when its tip
// differs from the one in the selection.
bool CcTransactionList::isTransactionSelected(const CcTransactionResponse& transaction) {
  const std::optional<CcTransactionResponse> chosen = _ccListSelection();
  return chosen && chosen->posReferenceNumber == transaction.posReferenceNumber;
}

void CcTransactionList::_build() {
  // The row numbers stored as "ccRow" below, and _selectedIndex, count in this sorted list, not in
  // the holder's order.
  _rows = sorted(CcTransaction::read()->state());
  const AppTheme theme = ThemeScope::current();
  using Ink = KitStyle::Ink;
  // Each cell is ruled above, below and on its right; a selected row is filled in the primary colour.
  const auto cellFrame = [](bool selected) {
    return KitStyle::FrameStyle{.fill = selected ? Ink::primary : Ink::cardFill,
                                .border = Ink::outline,
                                .text = selected ? Ink::onPrimary : Ink::text,
                                .borderEdges = Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge};
  };
  const QFont font = KitStyle::font(theme, 14);
  const QFont bold = KitStyle::boldFont(theme, 14);

  auto* table = new QWidget;
  table->setObjectName("CcTransactionTable");
  auto* grid = new QGridLayout(table);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(0);
  auto cell = [&](const QString& name, const QString& text, bool header, bool selected) {
    auto* label = new QLabel(text, table);
    label->setObjectName(name);
    label->setFont(header ? bold : font);
    label->setMinimumHeight(40);
    label->setContentsMargins(10, 0, 10, 0);
    KitStyle::frame(label, cellFrame(selected));
    return label;
  };
  for (int c = 0; c < kHeaderKeys.size(); ++c)
    grid->addWidget(cell(QString("CcTransactionHeader-%1").arg(c), i18n(kHeaderKeys[c]), true, false), 0, c);

  for (int r = 0; r < _rows.size(); ++r) {
    const CcTransactionResponse& t = _rows[r];
    const bool selected = isTransactionSelected(t);
    const QStringList texts = cellsOf(t);
    for (int c = 0; c < texts.size(); ++c) {
      QWidget* shown = nullptr;
      if (c == 0) {
        auto* box = new QWidget(table);
        box->setObjectName("CcTransactionInvoice-" + t.posReferenceNumber);
        KitStyle::frame(box, cellFrame(selected));
        auto* row = new QHBoxLayout(box);
        row->setContentsMargins(10, 0, 10, 0);
        row->setSpacing(4);
        auto* number = new QLabel(texts[c], box);
        number->setObjectName("CcTransactionInvoiceNumber");
        number->setFont(font);
        KitStyle::inkText(number, selected ? Ink::onPrimary : Ink::text);
        row->addWidget(number);
        const QString message = t.message.value_or(QString());
        box->setToolTip(message);
        if (!message.isEmpty()) {
          auto* warning = new QLabel(box);
          warning->setObjectName("CcTransactionWarning");
          warning->setPixmap(IconProvider::instance().glyph(AppIcons::errorRounded, 18, KitStyle::ink(theme, Ink::warning)));
          row->addWidget(warning);
        }
        row->addStretch();
        box->setMinimumHeight(40);
        // The label inside the box carries the filter and row number too, so a click on the text
        // finds its row just as one beside it does.
        number->installEventFilter(this);
        number->setProperty("ccRow", r);
        shown = box;
      } else if (c == kTipColumn) {
        auto* box = new QWidget(table);
        box->setObjectName("CcTransactionTipCell-" + t.posReferenceNumber);
        KitStyle::frame(box, cellFrame(selected));
        auto* row = new QHBoxLayout(box);
        row->setContentsMargins(6, 4, 6, 4);
        auto* input = new QLabel(texts[c], box);
        input->setObjectName("CcTransactionTip-" + t.posReferenceNumber);
        input->setFont(font);
        input->setMinimumWidth(80);
        input->setContentsMargins(6, 0, 6, 0);
        // The tip field keeps the card fill on a selected row as well, so it still stands out as
        // an input.
        KitStyle::frame(input, {.fill = Ink::cardFill, .border = Ink::primary, .radius = 4, .text = Ink::text});
        row->addWidget(input);
        input->installEventFilter(this);
        input->setProperty("ccRow", r);
        shown = box;
      } else {
        shown = cell(QString("CcTransactionCell-%1-%2").arg(t.posReferenceNumber).arg(c), texts[c], false, selected);
      }
      shown->installEventFilter(this);
      shown->setProperty("ccRow", r);
      // Grid row 0 is the header, so _rows[0] stands in grid row 1.
      grid->addWidget(shown, r + 1, c);
    }
  }
  // The table is at least as wide as the space it stands in; the last column takes the rest.
  grid->setColumnStretch(kHeaderKeys.size() - 1, 1);
  // An empty row below the data takes the spare height, so the rows are not pulled apart. With 3
  // transactions the data fills grid rows 1 to 3 and row 4 stretches.
  grid->setRowStretch(_rows.size() + 1, 1);
  // The old table is taken out first because setWidget would delete it at once. A rebuild can come
  // from a click on one of its own cells, whose event is still being handled, so deleteLater waits
  // for the event loop. On the first build there is no old table.
  QWidget* old = _scroll->takeWidget();
  _scroll->setWidget(table);
  _table = table;
  if (old) old->deleteLater();
}

bool CcTransactionList::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease) {
    const QVariant row = watched->property("ccRow");
    if (row.isValid()) {
      const int index = row.toInt();
      if (index >= 0 && index < _rows.size()) onTransactionSelected(index, _rows[index]);
      // Ends the release here; passed on, it would reach the box around the label and select the
      // row a second time.
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void CcTransactionList::onTransactionSelected(int index, const CcTransactionResponse& transaction) {
  const std::shared_ptr<CcTransaction> holder = CcTransaction::read();
  const std::optional<CcTransactionResponse> previous = _ccListSelection();
  // The tip of the row left behind is stored at the store server (the holder reads the
  // selection as it starts, before it changes below).
  if (previous && previous->posReferenceNumber != transaction.posReferenceNumber)
    spawn(holder->setTipAmount(previous->tipAmount), holder.get());
  _selectedIndex = index;
  // Takes the keyboard focus, so that digits and arrows pressed after a click arrive at this
  // widget.
  setFocus(Qt::OtherFocusReason);
  SelectedCcTransaction::read()->setState(transaction);
}

void CcTransactionList::keyPressEvent(QKeyEvent* event) {
  _onKey(event->key());
  // Accepts keys that _onKey ignores as well, so none of them travels on to a parent widget.
  event->accept();
}

void CcTransactionList::keyReleaseEvent(QKeyEvent* event) { event->accept(); }

// Does nothing without a selection. Arrows are handled before the tip right is asked, so staff who
// may not adjust tips can still move through the rows.
void CcTransactionList::_onKey(int key) {
  std::optional<CcTransactionResponse> chosen = _ccListSelection();
  if (!chosen) return;
  if (key == Qt::Key_Up || key == Qt::Key_Down) {
    if (!_selectedIndex) return;
    const int next = *_selectedIndex + (key == Qt::Key_Up ? -1 : 1);
    // No wrapping at the ends: Up on row 0 gives -1 and Down on the last row gives _rows.size(),
    // and both leave the selection alone.
    if (next < 0 || next >= _rows.size()) return;
    onTransactionSelected(next, _rows[next]);
    return;
  }
  // Typing a tip takes the same right as the keypad.
  if (!ccTransactionStaffMayAdjustTips()) return;
  double tip = chosen->tipAmount;
  const QString digits = CcTransactionTipEntry::digitsOfKey(key);
  if (!digits.isEmpty()) {
    tip = CcTransactionTipEntry::appendDigits(tip, digits);
  } else if (key == Qt::Key_Backspace) {
    tip = CcTransactionTipEntry::backspace(tip);
  } else {
    return;
  }
  // Both holders get the new tip: the table's cells are drawn from the list, and
  // onTransactionSelected reads the tip to store from the selection. Updating just one would let
  // the shown and the stored tip differ.
  chosen->tipAmount = tip;
  SelectedCcTransaction::read()->setState(*chosen);
  CcTransaction::read()->setTransaction(*chosen);
}

}  // namespace landscape
