#pragma once

#include <QAbstractButton>
#include <QCoro/QCoroTask>

#include <functional>

#include "ui/runtime/page_base.h"

namespace handpos {

// A square menu button of the main menu: side (screen width − 36) / 2, primary fill with round
// corners, a large white glyph above a white bold label; a tap anywhere runs its action.
class HomePageNavButton : public QAbstractButton {
  Q_OBJECT
 public:
  HomePageNavButton(std::function<void()> onTap, char32_t glyph, QString label, QWidget* parent = nullptr);
  QString label() const { return _label; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  char32_t _glyph;
  QString _label;
};

// The floating button at the lower left: the person glyph and the signed-in staff member's nick
// name, white on the primary colour. A tap signs the staff out and opens the passcode pad.
class HomePageLoginButton : public QAbstractButton {
  Q_OBJECT
 public:
  explicit HomePageLoginButton(QWidget* parent = nullptr);
  QString text() const;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// The main menu ("/main") of the hand-held: tables, orders and summary, the header bar with the
// clock, the staff member, language, settings and reload, the version, and the sign-out button.
class HomePage : public PageBase {
  Q_OBJECT
 public:
  explicit HomePage(QWidget* parent = nullptr);

  // The buttons' steps.
  QCoro::Task<> openDineIn();
  void openOrders();
  QCoro::Task<> openSummary();
  QCoro::Task<> signOut();

 protected:
  void build() override;
};

}  // namespace handpos
