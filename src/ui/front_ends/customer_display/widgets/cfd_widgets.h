#pragma once

#include <QList>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

#include "models/order/order.h"
#include "platform/app_theme.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/async/clock.h"

class QLabel;

// The views of the customer-facing window's order page: the order column, the paid banner, the
// brand footer and the advertisement carousel. Each is given the window's theme. Lengths are
// design units of the window's 1920 × 1080 canvas.

// The order column, 400 wide with a grey border on its right: the column titles, the order's
// lines and its totals, at the text sizes the store's customer display type asks for.
class CFDOrderPreviewWidget : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kWidth = 400;
  static constexpr int kQuantityWidth = 36;

  struct TextSizes {
    int titles = 14;
    int totals = 14;
    int total = 20;
    int lines = 14;
    bool operator==(const TextSizes&) const = default;
  };
  // 2 larger, 3 largest, anything else (or none) the normal sizes.
  static TextSizes textSizes(std::optional<qint64> customerDisplayType);

  // One row of the totals: the name at the left, the money text at the right.
  struct TotalRow {
    QString name;
    QString money;
    bool isTotal = false;
    bool operator==(const TotalRow&) const = default;
  };
  static QList<TotalRow> totalRows(const Order& order);

  CFDOrderPreviewWidget(Order::Ptr order, const AppTheme& theme, std::optional<qint64> customerDisplayType,
                        QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  AppTheme _theme;
};

// The paid banner over the whole page: black at two-thirds opacity and, in its centre, a white
// card 500 wide with the order number on a primary bar and the total, paid amount, payment
// text and change.
class CFDOrderCompleteWidget : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kCardWidth = 500;
  static constexpr int kBarHeight = 60;

  CFDOrderCompleteWidget(QString orderNumber, double total, double paid, QString paymentText, double change,
                         const AppTheme& theme, QWidget* parent = nullptr);
  static CFDOrderCompleteWidget* forOrder(const Order& order, const AppTheme& theme, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor _veil;
};

// The brand footer: a bar in the primary colour with, centred, the brand mark (a white outline
// under the mark's own blue), "Powered By brelmPOS" and the support telephone number.
class CFDFooterWidget : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kHeight = 80;
  static constexpr int kGlyphSize = 50;
  static constexpr int kGap = 40;
  static constexpr int kFontSize = 20;
  static inline const QString kPoweredBy = QStringLiteral("Powered By brelmPOS");
  static constexpr quint32 kMarkFill = 0xFF2E4371;

  explicit CFDFooterWidget(const AppTheme& theme, QWidget* parent = nullptr);
  // The mark as drawn: the glyph outlined in white (stroke 3) and filled on top.
  static QPixmap brandMark(int size, qreal dpr);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  AppTheme _theme;
};

// The advertisement carousel: the pictures at their addresses, fetched over the network and
// scaled to cover. Two or more play by themselves and loop (3000 ms each, a 300-ms slide);
// one stands still. Marks of 10 at the bottom edge, inset 10: dots for two or more, a bar for
// one.
class AdImages : public QWidget {
  Q_OBJECT
 public:
  static constexpr qint64 kStayMs = 3000;
  static constexpr int kSlideMs = 300;
  static constexpr int kMarkSize = 10;
  static constexpr int kInset = 10;

  AdImages(QStringList addresses, const AppTheme& theme, QWidget* parent = nullptr);
  const QStringList& addresses() const { return _addresses; }
  int current() const { return _current; }
  bool isPlaying() const { return _timer.isActive(); }
  // The pictures fetched so far, by position (null while one is not here).
  const QList<QPixmap>& pictures() const { return _pictures; }
  void setPicture(int index, const QPixmap& picture);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void _advance();
  QStringList _addresses;
  QList<QPixmap> _pictures;
  AppTheme _theme;
  int _current = 0;
  double _slide = 1.0;  // how far the current picture has slid in
  TimerHandle _timer;
};
