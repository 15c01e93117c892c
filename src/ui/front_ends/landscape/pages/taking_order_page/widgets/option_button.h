#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QList>
#include <QSize>
#include <QString>

#include <optional>

namespace landscape {

// The painted button of the option panels (variants, modifiers, combo-free choices, special
// requests, prefixes and prices): a rounded face, an optional thin border and a bold centred
// label of up to `maxLines` lines cut with an ellipsis.
class OptionButton : public QAbstractButton {
  Q_OBJECT
 public:
  struct Look {
    QColor fill;  // none: the theme's card fill
    QColor ink;   // none: the theme's dark text
    std::optional<QColor> border;  // none: no visible border
    int fontSize = 14;
    int maxLines = 2;
    int radius = 4;
  };
  static constexpr int kHeight = 71;

  OptionButton(QString key, QString label, Look look, QSize size, QWidget* parent = nullptr);
  const Look& look() const { return _look; }
  QSize sizeHint() const override { return _size; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Look _look;
  QSize _size;
};

// The option text size of the terminal's menu settings (14 when unset or unreadable), kept
// within what a button can show.
int optionFontSize();
// The language in use: 1 primary, 2 second.
qint64 optionLanguage();
// A group colour: "#" and six hexadecimal digits read as an opaque colour; an invalid colour
// for an absent, empty or unreadable text.
QColor optionGroupColor(const std::optional<QString>& color);

}  // namespace landscape
