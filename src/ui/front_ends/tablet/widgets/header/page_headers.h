#pragma once

#include <QPushButton>
#include <QString>
#include <QWidget>

#include <functional>

class IconButton;
class QLabel;

namespace tablet {

// The plain title bar of the tablet's settings, tracking-number and table-choosing pages: the
// primary fill, 70 pixels high whatever the scale, a back glyph in a leading box 90 pixels wide
// and the title centred in white at 17 pixels. Only the leading box takes a tap: one tap, one
// call of `onBack`; it shows no press, hover or focus look.
class LandscapeModeSimpleHeader : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kHeight = 70;
  static constexpr int kLeadingWidth = 90;
  static constexpr int kTitlePixels = 17;

  LandscapeModeSimpleHeader(QString title, std::function<void()> onBack, QWidget* parent = nullptr);
  QSize sizeHint() const override { return {QWidget::sizeHint().width(), kHeight}; }
  QLabel* title() const { return _title; }
  QPushButton* back() const { return _back; }

 private:
  std::function<void()> _onBack;
  QLabel* _title = nullptr;
  QPushButton* _back = nullptr;
};

// The white title bar of the tablet's checkout pages: 170 design units high, the title centred in
// the primary colour in bold, a grey rule 2 pixels high across its foot; no back control.
class SecondarySimpleHeader : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kRule = 2;
  static constexpr int kDesignHeight = 170;

  explicit SecondarySimpleHeader(QString title, QWidget* parent = nullptr);
  QSize sizeHint() const override;
  QLabel* title() const { return _title; }
  QWidget* rule() const { return _rule; }

 private:
  QLabel* _title = nullptr;
  QWidget* _rule = nullptr;
};

}  // namespace tablet
