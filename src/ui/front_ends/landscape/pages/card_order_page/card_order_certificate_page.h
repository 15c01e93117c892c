#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

#include "models/card_order/card_order.h"
#include "ui/runtime/page_base.h"
#include "ui/front_ends/landscape/widgets/guarded_steps.h"

class QHBoxLayout;

namespace landscape {

class PosMainContent;

// How the certificate sale's quantities and selection change, without widgets.
namespace CertificateQuantity {
inline constexpr qint64 kMax = 999;
// A typed quantity: none for 0 or less (nothing changes), at most 999.
std::optional<qint64> typed(qint64 entered);
// The quantity after a step: at most 999, no lower bound (0 removes the line).
qint64 stepped(qint64 current, qint64 step);
// The selection after an answer: the same line when it is still there, else the last line,
// none without lines.
std::optional<QString> selectionAfter(const CardOrder& order, const std::optional<QString>& selected);
}  // namespace CertificateQuantity

// The gift-certificate page (route "/card-order-certificate"): the sidebar with the lines, their
// quantities and the totals, the column of quantity actions, and one button per certificate of
// the store. Every change is one call of the store server, whose answer replaces the card order.
class CardOrderCertificatePage : public PageBase {
  Q_OBJECT
 public:
  explicit CardOrderCertificatePage(QWidget* parent = nullptr);

  const CardOrder::Ptr& cardOrder() const { return _order; }
  const std::optional<QString>& selectedLine() const { return _selected; }

  QCoro::Task<> addCertificate(qint64 certificateId);
  QCoro::Task<> setQuantity(qint64 quantity);
  QCoro::Task<> setQuantityRequest(QString detailId);
  QCoro::Task<> setQuantityChangeRequest(qint64 step);
  QCoro::Task<> payClick();

 protected:
  void build() override;

 private:
  // Adding a certificate, changing a quantity and paying: one at a time (the quantity pop-up
  // stays usable), so two quick taps never make two card orders.
  GuardedSteps* _steps = nullptr;
  void _take(const CardOrder::Ptr& answer);
  QWidget* _sidebar();
  QWidget* _actions();
  QWidget* _certificates();

  CardOrder::Ptr _order;
  std::optional<QString> _selected;
  PosMainContent* _frame = nullptr;
  QWidget* _body = nullptr;
  QHBoxLayout* _row = nullptr;
};

}  // namespace landscape
