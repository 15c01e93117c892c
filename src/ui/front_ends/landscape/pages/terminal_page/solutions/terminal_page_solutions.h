#pragma once

#include <QCoro/QCoroTask>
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

  QCoro::Task<> markAllBatched();

 private:
  TerminalPageButton* _markBatched = nullptr;
  TerminalPageTextInput* _printDelay = nullptr;
};

}  // namespace landscape
