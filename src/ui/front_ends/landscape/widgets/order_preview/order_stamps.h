#pragma once

#include <QString>
#include <QWidget>
#include <optional>

// A rubber stamp laid over an order's lines: a box with a double outline holding a big word
// and, under a divider, a smaller text, all in the stamp's colour, turned by `angle` degrees
// (clockwise) and drawn at `opacity` (0 hides it), centred in the area the widget covers.
// Taps go through to the lines beneath.
class OrderStamp : public QWidget {
  Q_OBJECT
 public:
  double angle() const { return _angle; }
  double opacity() const { return _opacity; }
  QString word() const { return _word; }
  QString note() const { return _note; }
  QSize boxSize() const { return _box; }

 protected:
  OrderStamp(QString word, int wordSize, QString note, int noteSize, QSize box, double angle, double opacity,
             QWidget* parent);
  virtual QColor color() const = 0;
  void paintEvent(QPaintEvent* event) override;

 private:
  QString _word, _note;
  int _wordSize, _noteSize;
  QSize _box;
  double _angle, _opacity;
};

// "PAID" and "Thank You" in the theme's primary colour.
class PaidStamp : public OrderStamp {
  Q_OBJECT
 public:
  PaidStamp(double angle, double opacity, QWidget* parent = nullptr);

 protected:
  QColor color() const override;
};

// "VOID" and the reason (when there is one) in the theme's red of a void mark.
class VoidStamp : public OrderStamp {
  Q_OBJECT
 public:
  VoidStamp(double angle, double opacity, std::optional<QString> reason, QWidget* parent = nullptr);

 protected:
  QColor color() const override;
};

// "COMBINED" and the orders and tables it went into, in the theme's grey of a combined mark.
class CombinedStamp : public OrderStamp {
  Q_OBJECT
 public:
  CombinedStamp(double angle, double opacity, QString text, QWidget* parent = nullptr);

 protected:
  QColor color() const override;
};
