#pragma once

#include <QWidget>

#include <functional>

class QGridLayout;

namespace landscape {

// The bottom bar under the order column: the selection-mode switch and send on the first row,
// hold and pay on the second. The labels name what a press does in the current mode ("multiSelect"
// in single mode, "sendAll" or "sendSelect"). It follows the selection.
class TakingOrderPageBottomLeft : public QWidget {
  Q_OBJECT
 public:
  struct Actions {
    std::function<void()> send, hold, pay, selectToggle;
  };
  explicit TakingOrderPageBottomLeft(Actions actions, QWidget* parent = nullptr);

  // 14.4 % of the height but at least 144; rows 6 % but at least 60; gaps 0.8 % but at least 8.
  static int barHeight(int screenHeight);
  static int rowHeight(int screenHeight);
  static int gap(int screenHeight);

 private:
  void _build();

  Actions _actions;
  QGridLayout* _grid = nullptr;
};

}  // namespace landscape
