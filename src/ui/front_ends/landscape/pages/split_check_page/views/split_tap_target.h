#pragma once

#include <QMouseEvent>

#include <functional>
#include <utility>

namespace landscape {

// A widget of kind Base that runs its action when a left press is let go inside it.
template <class Base>
class SplitTapTarget : public Base {
 public:
  template <class... Args>
  explicit SplitTapTarget(std::function<void()> onTap, Args&&... args)
      : Base(std::forward<Args>(args)...), _onTap(std::move(onTap)) {}

 protected:
  void mousePressEvent(QMouseEvent* event) override { event->accept(); }
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton && this->rect().contains(event->position().toPoint()) && _onTap) {
      // The action may build the view again and take this widget with it: it runs from a copy.
      const std::function<void()> action = _onTap;
      action();
    }
  }

 private:
  std::function<void()> _onTap;
};

}  // namespace landscape
