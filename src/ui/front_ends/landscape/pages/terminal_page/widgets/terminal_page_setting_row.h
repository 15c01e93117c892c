#pragma once

#include <QFrame>
#include <QLabel>
#include <QScrollArea>
#include <QString>
#include <QWidget>

class QVBoxLayout;
class QHBoxLayout;

namespace landscape {

// The settings rows of the terminal settings page. Lengths are design units of the landscape
// canvas (2048 × 1536): a row is half the screen wide and 160 high, with margins of 20 at the
// sides and 10 above and below; the title takes 30 % of the row's width less 40, the control
// box on the right 65 % of it and 110 in height, rounded by 10, outlined in the primary colour
// and filled with the light primary colour (white while a text field in it has the focus).
class TerminalPageSettingRow : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kRowHeight = 160;
  static constexpr int kBoxHeight = 110;
  static constexpr int kTitleFontSize = 30;
  static constexpr int kFrameMargin = 8;  // logical pixels of the landscape frame on each side

  TerminalPageSettingRow(const QString& key, QString title, QWidget* parent = nullptr);

  QString title() const { return _titleText; }
  void setTitle(QString title);
  QLabel* titleLabel() const { return _title; }
  QFrame* box() const { return _box; }
  // A box without a fill or an outline of its own (a field that draws its own frame sits in it).
  void setBoxBare(bool bare);
  // The row's width: half the screen.
  static int rowWidth();
  static int boxWidth();

 protected:
  // White while the field in the box has the focus; the light primary colour otherwise.
  void setBoxWhite(bool white);
  // A near-white box (the key rows) instead of the light primary colour.
  void setBoxPlainFill(bool plain);
  QHBoxLayout* boxLayout() const { return _boxRow; }

 private:
  void _layout();
  void _restyle();

  QString _titleText;
  QLabel* _title = nullptr;
  QFrame* _box = nullptr;
  QHBoxLayout* _boxRow = nullptr;
  bool _white = false;
  bool _plain = false;
  bool _bare = false;
};

// A section heading: bold, in the dark primary colour, at 30, with a margin of 20 all round.
class TerminalPageSettingTitle : public QLabel {
  Q_OBJECT
 public:
  explicit TerminalPageSettingTitle(QString title, QWidget* parent = nullptr);
  void setTitle(const QString& title) { setText(title); }

 private:
  void _restyle();
};

// One of the two columns of a tab: half the screen wide, scrolling its children from the top
// with a blank half screen below them. The left column begins with the invisible button that
// hides the touch keyboard and draws a line in the primary colour along its right edge.
class TerminalPageContentPart : public QScrollArea {
  Q_OBJECT
 public:
  enum class Side { left, right };
  TerminalPageContentPart(Side side, const QString& key, QWidget* parent = nullptr);

  // Adds a child under the last one.
  void add(QWidget* child);
  QVBoxLayout* column() const { return _column; }
  QWidget* content() const { return _content; }

 private:
  void _layout();
  void _restyle();

  Side _side;
  QWidget* _content = nullptr;
  QVBoxLayout* _column = nullptr;
  QWidget* _blank = nullptr;
};

class TerminalPageContentLeftPart : public TerminalPageContentPart {
  Q_OBJECT
 public:
  explicit TerminalPageContentLeftPart(const QString& key, QWidget* parent = nullptr)
      : TerminalPageContentPart(Side::left, key, parent) {}
};

class TerminalPageContentRightPart : public TerminalPageContentPart {
  Q_OBJECT
 public:
  explicit TerminalPageContentRightPart(const QString& key, QWidget* parent = nullptr)
      : TerminalPageContentPart(Side::right, key, parent) {}
};

// A tab's two columns side by side, pushed to the two edges.
QWidget* terminalPageTwoColumns(const QString& key, TerminalPageContentPart* left, TerminalPageContentPart* right);

}  // namespace landscape
