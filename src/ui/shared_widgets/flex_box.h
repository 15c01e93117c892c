#pragma once

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QWidget>
#include <optional>

enum class JustifyContent { start, end, center, spaceBetween, spaceAround, spaceEvenly };
enum class AlignItems { start, end, center };
QString toString(JustifyContent value);
QString toString(AlignItems value);

// Size texts of the flexible box: "25%", "30.sp", "200.w", "12" or "12px".
namespace FlexSize {
// 0 for an absent or zero width (the width is free then).
double width(const std::optional<QString>& text, double availableWidth);
// nullopt without a text (the height is free); a text that reads 0 holds it to 0.
std::optional<double> height(const std::optional<QString>& text, double availableHeight);
}  // namespace FlexSize

// The geometry of a flexible box, without widgets: where each item goes.
struct FlexLayout {
  struct Item {
    std::optional<QString> width, height;
    bool shrink = false;
    QSizeF content;  // the size the item's content asks for
  };
  bool wrap = false;
  double spacing = 0;
  JustifyContent justifyContent = JustifyContent::start;
  AlignItems alignItems = AlignItems::start;

  // Shrink factor and spacing share for these items in this width.
  double shrinkFactor(const QList<Item>& items, double availableWidth) const;
  double spacingShare(const QList<Item>& items) const;
  // The width and height each item is held to (content size where free).
  QList<QSizeF> sizes(const QList<Item>& items, QSizeF available) const;
  QList<QRectF> arrange(const QList<Item>& items, QSizeF available) const;
};

// One item of a flexible box: its size texts and its content.
class FlexBoxItem : public QWidget {
  Q_OBJECT
 public:
  struct Options {
    std::optional<QString> width, height;
    bool shrink = false;
    QWidget* child = nullptr;
  };
  explicit FlexBoxItem(Options options, QWidget* parent = nullptr);
  const Options& options() const { return _o; }
  QSize sizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  Options _o;
};

// A line of items with widths as size texts: without wrapping the items with
// `shrink` give up width so the line fits; with wrapping the items flow into
// several lines.
class FlexBox : public QWidget {
  Q_OBJECT
 public:
  struct Options {
    bool wrap = false;
    double spacing = 0;
    JustifyContent justifyContent = JustifyContent::start;
    AlignItems alignItems = AlignItems::start;
  };
  FlexBox(QList<FlexBoxItem*> children, Options options, QWidget* parent = nullptr);
  QList<FlexBoxItem*> items() const { return _items; }
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return {0, 0}; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  FlexLayout _layout() const;
  QList<FlexLayout::Item> _specs() const;
  QList<FlexBoxItem*> _items;
  Options _o;
};
