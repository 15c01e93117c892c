#pragma once

#include <QLabel>
#include <QPainter>

#include "ui/shared_widgets/kit_style.h"

// A count on a round badge: the label's text over a disc of the given ink, centred in the label.
class RoundBadge : public QLabel {
 public:
  RoundBadge(KitStyle::Ink disc, const QString& text, QWidget* parent = nullptr) : QLabel(text, parent), _disc(disc) {}
  RoundBadge(KitStyle::Ink disc, QWidget* parent = nullptr) : QLabel(parent), _disc(disc) {}

 protected:
  void paintEvent(QPaintEvent* event) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(KitStyle::ink(_disc));
    const int side = qMin(width(), height());
    painter.drawEllipse(QRect((width() - side) / 2, (height() - side) / 2, side, side));
    painter.end();
    QLabel::paintEvent(event);
  }

 private:
  KitStyle::Ink _disc;
};
