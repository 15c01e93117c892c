#pragma once

#include <QString>
#include <QWidget>

class QLabel;

namespace landscape {

// What a payment page shows over the screen while it waits: a white box with one glyph of the
// icon set in the dark primary colour and a line of text below it.
class BrelmIconWidget : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kWidth = 520;
  static constexpr int kHeight = 240;
  BrelmIconWidget(char32_t iconCodePoint, QString text, QWidget* parent = nullptr);

  // The two waits of the payment pages, with their texts in the current language.
  static BrelmIconWidget* completePaymentOnDevice(QWidget* parent = nullptr);
  static BrelmIconWidget* printingReceipt(QWidget* parent = nullptr);

  char32_t iconCodePoint() const { return _codePoint; }
  QString text() const;
  QSize sizeHint() const override { return {kWidth, kHeight}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void _restyle();
  char32_t _codePoint;
  QLabel* _glyph = nullptr;
  QLabel* _text = nullptr;
};

}  // namespace landscape
