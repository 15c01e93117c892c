#pragma once

#include <QBoxLayout>
#include <QFont>
#include <QLabel>
#include <QSpacerItem>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace landscape {

// What of a customer step follows the language, the design scale and the theme: each part sets
// a text, a length or a font on a widget the step keeps; it runs when it is added and again
// whenever the page follows a change. The step itself is never made again for such a change,
// so what it holds stays: the tip chosen, a signature, a contact typed, a card sale under way.
class StepLook {
 public:
  using Part = std::function<void()>;
  void add(Part part) {
    part();
    _parts.push_back(std::move(part));
  }
  void apply() const {
    for (const Part& part : _parts) part();
  }
  // A gap in `column` whose height `length` gives anew each time.
  void gap(QBoxLayout* column, std::function<int()> length) {
    auto* space = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
    column->addSpacerItem(space);
    add([column, space, length = std::move(length)] {
      space->changeSize(0, std::max(0, length()), QSizePolicy::Minimum, QSizePolicy::Fixed);
      column->invalidate();
    });
  }
  // A label's text size (design units of the text scale) and weight, set anew each time.
  void font(QLabel* label, double size, bool bold = false);
  // A label's text, looked up anew each time (a translated text follows the language).
  void text(QLabel* label, std::function<QString()> text) {
    add([label, text = std::move(text)] { label->setText(text()); });
  }

 private:
  std::vector<Part> _parts;
};

// A step of the customer-facing payment: a widget and its look. The parts capture widgets of
// the step (its children), which live as long as the look does.
class CustomerStep : public QWidget {
  Q_OBJECT
 public:
  using QWidget::QWidget;
  StepLook& look() { return _look; }

 private:
  StepLook _look;
};

}  // namespace landscape
