/*
 * Draws scroll bars as a slim rounded handle and hands every other control to the wrapped Fusion
 * style. subControlRect() holds the geometry, and both painting and hit testing ask it, so the
 * handle seen and the area that takes a press stay in step. Colours are read from the current
 * theme at each paint, so none are stored here.
 */
#include "ui/runtime/scroll_bar_style.h"

#include <QApplication>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionSlider>
#include <climits>

#include "ui/runtime/theme_scope.h"

ScrollBarStyle::ScrollBarStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

void ScrollBarStyle::install() {
  // A repeated call keeps the installed style instead of replacing it; QApplication takes
  // ownership of the new one.
  if (qobject_cast<ScrollBarStyle*>(QApplication::style())) return;
  QApplication::setStyle(new ScrollBarStyle);
}

void ScrollBarStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                        const QWidget* widget) const {
  const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
  if (control != CC_ScrollBar || !bar) {
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    return;
  }
  if (bar->minimum == bar->maximum) return;  // nothing to scroll: no handle
  const AppTheme theme = ThemeScope::current();
  // Both conditions are needed: a press on the track also sinks the bar, but must not colour the
  // handle as held.
  const bool held = (bar->activeSubControls & SC_ScrollBarSlider) && (bar->state & State_Sunken);
  const bool horizontal = bar->orientation == Qt::Horizontal;
  QRectF handle = subControlRect(control, option, SC_ScrollBarSlider, widget);
  const qreal across = horizontal ? handle.height() : handle.width();
  // A bar 16 across gets a handle 6 thick with an inset of 5; one 7 across gets 5 and 1. At 2 or
  // less nothing is drawn.
  const qreal thickness = qMin<qreal>(6.0, across - 2.0);
  if (thickness <= 0 || handle.isEmpty()) return;
  const qreal inset = (across - thickness) / 2.0;
  handle = horizontal ? handle.adjusted(1, inset, -1, -inset) : handle.adjusted(inset, 1, -inset, -1);
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  painter->setPen(Qt::NoPen);
  painter->setBrush(AppTheme::color(held ? theme.primaryColor : theme.outlineColor));
  painter->drawRoundedRect(handle, thickness / 2.0, thickness / 2.0);
  painter->restore();
}

QRect ScrollBarStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                                     const QWidget* widget) const {
  const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
  if (control != CC_ScrollBar || !bar) return QProxyStyle::subControlRect(control, option, part, widget);
  // The whole length is the groove: the handle's length and place as the platform style works
  // them out, without the two arrow buttons.
  const bool horizontal = bar->orientation == Qt::Horizontal;
  const QRect whole = bar->rect;
  const int length = horizontal ? whole.width() : whole.height();
  int handleLength = length;
  if (bar->maximum != bar->minimum) {
    // 64-bit arithmetic, since the range and the product below can exceed an int. With a range of
    // 900, a page step of 100 and a length of 200, the handle is 100 * 200 / 1000 = 20.
    const qint64 range = qint64(bar->maximum) - bar->minimum;
    handleLength = int((qint64(bar->pageStep) * length) / (range + bar->pageStep));
    const int least = proxy()->pixelMetric(PM_ScrollBarSliderMin, bar, widget);
    if (handleLength < least || range > INT_MAX / 2) handleLength = least;
    // On a bar shorter than the minimum handle this keeps the free travel, length - handleLength,
    // from going negative.
    handleLength = qMin(handleLength, length);
  }
  // The position is scaled to the free travel, not the full length: a handle of 20 on a length of
  // 200, halfway through its range, starts at 90. upsideDown counts from the other end.
  const int start = sliderPositionFromValue(bar->minimum, bar->maximum, bar->sliderPosition, length - handleLength,
                                            bar->upsideDown);
  const auto span = [&](int from, int size) {
    return horizontal ? QRect(whole.x() + from, whole.y(), size, whole.height())
                      : QRect(whole.x(), whole.y() + from, whole.width(), size);
  };
  QRect result;
  switch (part) {
    case SC_ScrollBarSubLine:
    case SC_ScrollBarAddLine:
      return QRect();
    case SC_ScrollBarSubPage:
      result = span(0, start);
      break;
    case SC_ScrollBarAddPage:
      result = span(start + handleLength, length - start - handleLength);
      break;
    case SC_ScrollBarSlider:
      result = span(start, handleLength);
      break;
    case SC_ScrollBarGroove:
      result = whole;
      break;
    default:
      return QProxyStyle::subControlRect(control, option, part, widget);
  }
  // Mirrors a horizontal bar in right-to-left layouts; vertical parts span the full width, so they
  // stay put.
  return visualRect(bar->direction, whole, result);
}

QStyle::SubControl ScrollBarStyle::hitTestComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                                         const QPoint& point, const QWidget* widget) const {
  if (control != CC_ScrollBar) return QProxyStyle::hitTestComplexControl(control, option, point, widget);
  // The three parts tile the bar without overlap. When there is nothing to scroll the slider fills
  // it, so any point inside reports the slider; SC_None is for points outside.
  for (SubControl part : {SC_ScrollBarSlider, SC_ScrollBarSubPage, SC_ScrollBarAddPage})
    if (subControlRect(control, option, part, widget).contains(point)) return part;
  return SC_None;
}
