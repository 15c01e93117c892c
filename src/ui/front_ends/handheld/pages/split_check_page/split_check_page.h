#pragma once

#include <QPointer>
#include <QString>

#include "ui/front_ends/handheld/pages/split_check_page/split_mode_content.h"
#include "ui/runtime/page_base.h"

class GuardedAction;
class QVBoxLayout;

namespace handpos {

// The hand-held's split-check page ("/split-check", no arguments): the order on screen split on
// the store server evenly, by dish or by amounts (the tabs the order allows), then, on success,
// the payment page in its place, with every check of the split printed first when asked.
//
// Both confirm buttons wait 200 ms for a later tap ("split", shared by the modes) and then run
// one guarded split: the loading mask takes every tap, the mode's request is awaited and its own
// answer decides; a mode that refuses says why and the page stays, and so does a split the store
// server refuses (its client tells the failure).
class SplitCheckPage : public PageBase {
  Q_OBJECT
 public:
  static inline const QString kRoute = QStringLiteral("/split-check");
  static inline const QString kSplitTag = QStringLiteral("split");
  static constexpr qint64 kSplitDelayMs = 200;
  static constexpr qint64 kPrintPauseMs = 4000;

  explicit SplitCheckPage(QWidget* parent = nullptr);

  const QString& mode() const { return _mode; }
  QStringList modes() const;
  SplitModeContent* content() const { return _content; }
  GuardedAction* splitAction() const { return _splitAction; }
  // The answer to the last split this page asked for.
  bool splitOutcome() const { return _outcome; }

  void selectMode(const QString& mode);
  // A tap of "Split" (print false) or "Split & Print" (print true).
  void onSplit(bool print);
  void onBack();

 protected:
  void build() override;

 private:
  void _buildContent();
  QCoro::Task<> _printAllInvoices();
  void _navigateToPayment();
  // Reads the order on screen again from the store once the split is made.
  static QCoro::Task<> _takeSplitOrder();

  QString _mode;
  QString _orderId;
  bool _print = false;
  bool _outcome = false;
  GuardedAction* _splitAction = nullptr;
  QPointer<SplitModeContent> _content;
  QWidget* _contentHolder = nullptr;
  QVBoxLayout* _contentLayout = nullptr;
};

}  // namespace handpos
