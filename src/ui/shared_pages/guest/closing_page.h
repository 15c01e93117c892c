#pragma once

#include <QString>
#include <QStringList>

#include <functional>

#include "models/order/order.h"
#include "ui/runtime/page_base.h"
#include "ui/shared_widgets/kit_page.h"
#include "utils/async/clock.h"

class Button;

namespace guest {

// The last page a guest sees of an order on the kiosk and the tablets: the order's number as the
// store gave it, laid out in the front end's rows, and the way back to the front end's start. The
// way back is one road whichever starts it: "done" (when the front end shows one) or the return
// timer (when it has one), which fires only while the page is still on the stack and is cancelled
// with the page. Leaving puts the start route alone on the stack and, where the front end asks,
// lets the order go at the store without waiting for the answer.
class ClosingPage : public PageBase {
  Q_OBJECT
 public:
  struct Options {
    QString name;                                      // the page's object name
    KitStyle::Ink fill = KitStyle::Ink::pageBackground;
    qint64 returnMs = 0;                               // 0: no return timer
    QString returnLog;                                 // logged when the timer takes the guest back
    QString startRoute;                                // put alone on the stack on the way out
    bool letOrderGo = false;                           // release the order at the store when leaving
    std::function<void()> afterDone;                   // what "done" does besides leaving
    QStringList follows;                               // the holders the rows are built again from
    // The front end's look: the rows of the page, top to bottom. `page.doneButton(…)` gives the
    // "done" button where the front end shows one.
    std::function<void(kit::Column& column, ClosingPage& page)> rows;
  };

  explicit ClosingPage(Options options, QWidget* parent = nullptr);
  ~ClosingPage() override;

  // The order the page closes (the order service's), and its number as the store gave it ("" for
  // none).
  static Order::Ptr order();
  static QString orderNumber();

  // The "done" button of the rows, in the kit's look and the front end's lengths.
  Button* doneButton(const QString& key, kit::Look look, kit::Shape shape);
  bool returnPending() const { return _timer.isActive(); }

 protected:
  void build() override;

 private:
  void _leave();
  void _done();

  Options _o;
  TimerHandle _timer;
};

}  // namespace guest
