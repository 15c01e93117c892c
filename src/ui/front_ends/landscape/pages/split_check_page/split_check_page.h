#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <memory>

#include "services/store/printer/printer_service.h"
#include "ui/runtime/page_base.h"
#include "ui/front_ends/landscape/pages/split_check_page/split_check_rules.h"

class FutureButton;
class ActionAnswer;
class GuardedAction;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace landscape {

class PosMainContent;

// The split-check page of route "/split-check": the cashier divides the order on screen into
// checks evenly, by seat, by item or by custom amounts (the tabs the order allows), and
// confirms. The store server forms the checks from one request; the page then, when asked,
// prints every check of the group (each fetched, printed, locked and marked as requested, then
// the order from before the split locked again), reloads the order on screen and opens the
// payment page above itself. A split the store server refuses leaves the page as it was; its
// client shows the refusal.
class SplitCheckPage : public PageBase {
  Q_OBJECT
 public:
  explicit SplitCheckPage(QWidget* parent = nullptr);

  PosMainContent* frame() const { return _frame; }
  const SplitCheckTabs& tabs() const { return _tabs; }
  const std::shared_ptr<SplitCheckParams>& params() const { return _params; }
  ESplitMethod splitMethod() const { return _params->splitMethod; }
  QWidget* currentView() const { return _view; }

  // A tap on a tab: that method's view, built anew.
  void selectMethod(ESplitMethod method);
  // The confirmation of the selected method; with doPrint every check of the group prints. Both
  // confirm buttons run through one guarded action: a press while a split runs does nothing.
  QCoro::Task<> confirmSplitOnClicked(bool doPrint = false);
  GuardedAction* confirmAction() const { return _confirmAction; }

 protected:
  // The tabs and the confirm bar in the current language and scale; the method's view keeps
  // what the cashier entered and follows on its own.
  void build() override;

 private:
  void _buildTabs();
  void _buildView();
  QCoro::Task<bool> _split();
  QCoro::Task<ActionAnswer> _confirm();
  // Prints each check on the sales printers; one report of them all.
  static QCoro::Task<PrintReport> _printChecks(QList<Order> receipts);
  QCoro::Task<> _printGroup();

  std::shared_ptr<SplitCheckParams> _params;
  SplitCheckTabs _tabs;
  PosMainContent* _frame = nullptr;
  QWidget* _body = nullptr;
  QWidget* _tabStrip = nullptr;
  QVBoxLayout* _viewArea = nullptr;
  QPointer<QWidget> _view;
  QHBoxLayout* _bar = nullptr;
  QList<FutureButton*> _confirmButtons;
  QLabel* _printText = nullptr;
  QLabel* _confirmText = nullptr;
  GuardedAction* _confirmAction = nullptr;
  bool _printAfterSplit = false;  // the confirm under way prints the checks
};

}  // namespace landscape
