#pragma once

#include <QString>

#include <functional>

#include "ui/runtime/page_base.h"

class Button;
class GuardedAction;

namespace kiosk {

// One of the two large cards of the order-type page: the icon above the label, both in the
// primary colour, on a light grey rounded card; a tap anywhere on it runs the action.
class KioskStayTogoPageOrderButton : public QWidget {
  Q_OBJECT
 public:
  KioskStayTogoPageOrderButton(QString key, QString label, char32_t glyph, std::function<void()> onTap,
                               QWidget* parent = nullptr);
  Button* button() const { return _button; }

 private:
  Button* _button = nullptr;
};

// "/stay-togo": the guest eats in ("stay") or takes away ("to go"). With rewards on, the choice
// goes on to the membership page; otherwise the order is made and the menu opens.
class KioskStayTogoPage : public PageBase {
  Q_OBJECT
 public:
  static constexpr char32_t kToGoGlyph = 0xf316;
  static constexpr char32_t kStayGlyph = 0xf309;

  explicit KioskStayTogoPage(QWidget* parent = nullptr);

  void orderTypeClick(const QString& orderType);
  GuardedAction* startAction() const { return _start; }

 protected:
  void build() override;

 private:
  GuardedAction* _start = nullptr;
  QString _orderType;
};

}  // namespace kiosk
