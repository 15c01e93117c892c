#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>

namespace landscape {

class TerminalPageButton;
class TerminalPageTextInput;

// The Solutions tab: two repair tools that act at once. "Mark all batched" tells the store
// server that every unbatched card transaction is batched (behind the tip-adjust and batch-close
// right and a confirmation); "POS Print Delay" writes the preference "printDelay" as typed
// (every read clamps it to 500..5000 ms).
class TerminalPageSolutions : public QWidget {
  Q_OBJECT
 public:
  explicit TerminalPageSolutions(QWidget* parent = nullptr);

  TerminalPageButton* markBatchedRow() const { return _markBatched; }
  TerminalPageTextInput* printDelayRow() const { return _printDelay; }

  // The record names whoever the passcode check let through (the signed-in staff member when
  // they hold the right themselves).
  QCoro::Task<> markAllBatched();

  // Said when the store server does not mark the transactions batched.
  static inline const QString kMarkBatchedFailed =
      QStringLiteral("The card transactions were not marked batched. Try again.");

 private:
  TerminalPageButton* _markBatched = nullptr;
  TerminalPageTextInput* _printDelay = nullptr;
};

}  // namespace landscape
