#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>

#include "ui/runtime/page_base.h"

class GuardedAction;
class GuardedRun;
class ActionAnswer;

namespace tablet {

// The title bar of the stay-or-to-go page: the primary fill, 170 units high, the leading
// information in a box 500 wide, and the home button (which only releases the lock here, no order
// being made yet) and the language button at the end.
class StayTogoPageHeader : public QWidget {
  Q_OBJECT
 public:
  explicit StayTogoPageHeader(QWidget* parent = nullptr);
};

// A self-order guest chooses to eat in or take away: with the store's rewards on, the member page
// with the chosen order type; else a new order of that type for one guest, then the menu. The
// system back action leaves the page in place.
class TabletOrderStayTogoPage : public PageBase {
  Q_OBJECT
 public:
  static inline const QString kToGo = QStringLiteral("to go");
  static inline const QString kStay = QStringLiteral("stay");

  explicit TabletOrderStayTogoPage(QWidget* parent = nullptr);
  // The choice handler (also run by the tiles), through the guarded action.
  void orderTypeClick(const QString& orderType);
  GuardedAction* action() const { return _action; }

 protected:
  void build() override;
  void showEvent(QShowEvent* event) override;

 private:
  QCoro::Task<ActionAnswer> _choose(GuardedRun& run);
  QWidget* _tile(const QString& key, char32_t glyph, const QString& label, const QString& orderType);
  QString _chosen;
  GuardedAction* _action = nullptr;
};

}  // namespace tablet
