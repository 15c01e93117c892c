#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

#include "models/store/cc_transaction/cc_transaction_response.h"

class QGridLayout;
class QLabel;
class QScrollArea;

namespace landscape {

// The tip typed on a keypad or the keyboard, a MoneyEntry tip: digits go on at the right,
// backspace takes the last one off, a key past the tip's limit leaves the tip as it was.
class CcTransactionTipEntry {
 public:
  static qint64 centsOf(double tip);
  // The tip after typing these digits ("5", "00" …); anything but digits changes nothing.
  static double appendDigits(double tip, const QString& digits);
  static double backspace(double tip);
  // The digits that a key of the keyboard types: the digit keys of the main row and of the
  // number pad; an empty text for every other key.
  static QString digitsOfKey(int key);
};

// Whether the signed-in staff member's first staff type may adjust tips (none signed in, or no
// staff type: no).
bool ccTransactionStaffMayAdjustTips();

// The card transactions of the page as one table (header row and a row per transaction, sorted
// by invoice number as text), the selected row in the primary colour. A tap selects a row and
// stores the tip of the row selected before it. While it has the keyboard focus, digits and
// Backspace change the selected tip (for staff who may adjust tips) and the arrow keys move the
// selection; every key that reaches it stops here.
class CcTransactionList : public QWidget {
  Q_OBJECT

 public:
  static inline const QStringList kHeaderKeys = {
      "ccTransactionPage.invoice", "ccTransactionPage.cardType", "ccTransactionPage.authCode",
      "ccTransactionPage.last4",   "ccTransactionPage.sale",     "ccTransactionPage.tips",
      "ccTransactionPage.fees",    "ccTransactionPage.total",    "ccTransactionPage.status",
      "ccTransactionPage.settlement"};
  static constexpr int kTipColumn = 5;

  explicit CcTransactionList(QWidget* parent = nullptr);

  // The transactions as the table lists them.
  static QList<CcTransactionResponse> sorted(QList<CcTransactionResponse> list);
  // The texts of one row, in the order of the header.
  static QStringList cellsOf(const CcTransactionResponse& transaction);

  const QList<CcTransactionResponse>& rows() const { return _rows; }
  std::optional<int> selectedIndex() const { return _selectedIndex; }
  void onTransactionSelected(int index, const CcTransactionResponse& transaction);
  static bool isTransactionSelected(const CcTransactionResponse& transaction);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;

 private:
  void _build();
  void _onKey(int key);

  QScrollArea* _scroll = nullptr;
  QWidget* _table = nullptr;
  QList<CcTransactionResponse> _rows;
  std::optional<int> _selectedIndex;
};

}  // namespace landscape
