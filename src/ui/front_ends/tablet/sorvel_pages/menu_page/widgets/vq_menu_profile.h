#pragma once

#include <QCoro/QCoroTask>
#include <QColor>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>

#include "models/customer/customer.h"
#include "models/customer/reward_level.h"
#include "utils/async/providers.h"

class QStackedWidget;

class ClockTween;

namespace tablet {

class VQTabletOrderMenuPage;

// The member's level colour: the colour of the member's level, else the branded red.
QColor vqLevelColor(const Customer* customer);
QColor vqColor(const std::optional<QString>& hex);

// The level card: one page per store level (its name and benefits), swiped sideways, opened at
// the member's level (the second when the member's is not there), over three dots.
class VQTabletOrderMenuPageProfileCard : public QWidget {
  Q_OBJECT
 public:
  VQTabletOrderMenuPageProfileCard(QList<RewardLevel> levels, QWidget* parent = nullptr);
  int currentPage() const { return _current; }
  int pageCount() const;
  void setCurrentPage(int page);
  // The benefit lines of a level, in their groups' order.
  static QStringList benefitLines(const RewardLevel& level);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void _dots();
  QList<RewardLevel> _levels;
  int _current = 1;
  QStackedWidget* _pages = nullptr;
  QWidget* _dotRow = nullptr;
  QPoint _pressAt;
};

// The points card: lifetime points, the span of membership, the points to the next level, the
// progress bar with its milestone labels, and the app's invitation with its pulsing pictures.
class VQTabletOrderMenuPageProfileProgress : public QWidget {
  Q_OBJECT
 public:
  VQTabletOrderMenuPageProfileProgress(QList<RewardLevel> levels, QWidget* parent = nullptr);
  QList<qint64> milestones() const { return _milestones; }
  // The share of the bar the fill covers, moving after a change of the member's points (the
  // first one stands at once): the menu page's, else one of its own.
  ClockTween* fill() const { return _fill; }

 private:
  void _build();
  ClockTween* _fill = nullptr;
  QList<RewardLevel> _levels;
  QList<qint64> _milestones;
  ProviderWatch _customerWatch;
  QPointer<QWidget> _top;
};

// The member profile in place of the menu lists: the level band with sign-out and back, then
// the level card and the points card once the store's levels are in.
class VQTabletOrderMenuPageProfile : public QWidget {
  Q_OBJECT
 public:
  VQTabletOrderMenuPageProfile(VQTabletOrderMenuPage* page, QWidget* parent = nullptr);
  static QString getCardImage(const QString& levelName);
  bool levelsArrived() const { return _arrived; }
  void onSignOut();

 private:
  QCoro::Task<> _fetchLevels();
  void _build();
  QPointer<VQTabletOrderMenuPage> _page;
  QList<RewardLevel> _levels;
  bool _arrived = false;
  ProviderWatch _customerWatch;
};

}  // namespace tablet
