#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

#include "models/staff/staff_permission.h"
#include "ui/runtime/page_base.h"

class BrelmIconTextButton;

namespace landscape {

class GuardedSteps;
class PosMainContent;

// The card-order hub (route "/card-order-hub"): one large button for each kind of card order the
// signed-in staff member may sell, two to a row, in the order gift card, membership, gift
// certificate, house account; "noPermission" when none is granted. A press releases the card
// order this terminal holds on the store server, whatever the answer, and opens the kind's page.
class CardOrderHubPage : public PageBase {
  Q_OBJECT
 public:
  struct Kind {
    QString labelKey;
    StaffPermission permission;
    QString route;
    char32_t icon;
  };
  // The four kinds in the order of their buttons.
  static const QList<Kind>& kinds();

  explicit CardOrderHubPage(QWidget* parent = nullptr);

  // One hub button: the icon above the label, white on `color`, corners rounded by 8.
  static BrelmIconTextButton* buildHubButton(char32_t icon, const QString& label, const QColor& color,
                                             std::function<void()> onPressed, const QString& key,
                                             QWidget* parent = nullptr);

  PosMainContent* frame() const { return _frame; }

 protected:
  void build() override;

 private:
  PosMainContent* _frame = nullptr;
  QWidget* _body = nullptr;
  // A tile's tap: the release of the held card order, then its page, one at a time for all
  // tiles (a tap while one runs opens nothing more).
  GuardedSteps* _open = nullptr;
};

}  // namespace landscape
