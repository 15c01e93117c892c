/*
 * Builds the tablet's two plain title bars from a layout and themed fills. The first has a fixed
 * pixel height and hands its back tap to the caller's function; the second scales its height with
 * the screen and closes with a thin rule.
 */
#include "ui/front_ends/tablet/widgets/header/page_headers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "ui/runtime/icons.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/shared_widgets/kit_style.h"

namespace tablet {

LandscapeModeSimpleHeader::LandscapeModeSimpleHeader(QString title, std::function<void()> onBack, QWidget* parent)
    : QWidget(parent), _onBack(std::move(onBack)) {
  setObjectName("LandscapeModeSimpleHeader");
  setFixedHeight(kHeight);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  KitStyle::fill(this, KitStyle::Ink::primary);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  _back = new QPushButton(this);
  _back->setObjectName("LandscapeModeSimpleHeaderBack");
  KitStyle::flatButton(_back);
  _back->setFocusPolicy(Qt::NoFocus);
  _back->setFixedSize(kLeadingWidth, kHeight);
  // The glyph may not be wider than its box, whatever the text scale.
  const int glyph = qMin(spi(50), kLeadingWidth - 8);
  _back->setProperty("glyph", uint(AppIcons::brelmBack));
  // The colour is given as a function of the theme, not as a fixed value, so it can be worked out
  // for whichever theme is passed in.
  KitStyle::themedGlyph(_back, AppIcons::brelmBack, glyph, [](const AppTheme& theme) {
    return KitStyle::ink(theme, KitStyle::Ink::onPrimary);
  });
  connect(_back, &QPushButton::clicked, this, [this] {
    // An empty function is allowed; the tap then does nothing.
    if (_onBack) _onBack();
  });
  row->addWidget(_back);
  _title = new QLabel(title, this);
  _title->setObjectName("LandscapeModeSimpleHeaderTitle");
  _title->setAlignment(Qt::AlignCenter);
  _title->setFont(KitStyle::font(ThemeScope::current(), kTitlePixels));
  KitStyle::inkText(_title, KitStyle::Ink::onPrimary);
  // The title takes all the width between the two 90-pixel ends: 620 pixels in a bar of 800.
  row->addWidget(_title, 1);
  // As wide as the leading box, so that the title sits in the middle of the bar.
  row->addSpacing(kLeadingWidth);
}

SecondarySimpleHeader::SecondarySimpleHeader(QString title, QWidget* parent) : QWidget(parent) {
  setObjectName("SecondarySimpleHeader");
  setFixedHeight(hi(kDesignHeight));
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  KitStyle::cardFill(this);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  _title = new QLabel(title, this);
  _title->setObjectName("SecondarySimpleHeaderTitle");
  _title->setAlignment(Qt::AlignCenter);
  _title->setFont(KitStyle::boldFont(ThemeScope::current(), spi(28)));
  KitStyle::inkText(_title, KitStyle::Ink::primary);
  // The stretch gives the title all the height above the rule, which keeps its 2 pixels.
  column->addWidget(_title, 1);
  _rule = new QWidget(this);
  _rule->setObjectName("SecondarySimpleHeaderRule");
  _rule->setFixedHeight(kRule);
  KitStyle::fill(_rule, KitStyle::Ink::divider);
  column->addWidget(_rule);
}

// Repeats the fixed height from the constructor; the two have to change together.
QSize SecondarySimpleHeader::sizeHint() const { return {QWidget::sizeHint().width(), hi(kDesignHeight)}; }

}  // namespace tablet
