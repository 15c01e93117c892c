#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

#include "models/dto/report/checklist_result.h"
#include "ui/shared_widgets/dialog_card.h"

class Navigator;

// What the three checks before a close-out found: a row per check with its mark and a button
// to the page that clears it (disabled when the check passed), and "Cancel" and "Closeout"
// ("Closeout" whatever the checks say). A tap outside does not close it.
class CloseoutCheckListDialog : public DialogCard {
  Q_OBJECT

 public:
  static constexpr int kWidth = 500;
  static constexpr int kHeight = 400;
  struct Row {
    QString labelKey;
    QString route;
    bool passed = false;
  };

  CloseoutCheckListDialog(bool allOrdersClosed, bool allOnlineOrdersComplete, bool ccTransactionsBatched,
                          QWidget* parent = nullptr);
  // The rows in their order: orders, online orders, card transactions.
  static QList<Row> rowsOf(bool allOrdersClosed, bool allOnlineOrdersComplete, bool ccTransactionsBatched);

  static QCoro::Task<CheckListResult> ask(Navigator* navigator, bool allOrdersClosed, bool allOnlineOrdersComplete,
                                          bool ccTransactionsBatched);
};
