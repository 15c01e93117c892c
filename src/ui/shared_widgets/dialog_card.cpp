/*
 * Paints a dialog's card and manages its title row, its keys and the layout that callers fill
 * through body(). The constructor builds the row and the content area, then _placeTitle() sets the
 * row's geometry and _restyle() its fonts and inks. Setters update the stored options and rerun
 * just the steps they affect. paintEvent() reads the theme and those options afresh, so a colour
 * or radius change needs only a repaint.
 */
#include "ui/shared_widgets/dialog_card.h"

#include "ui/runtime/focus_on_show.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "ui/runtime/screen_watch.h"
#include "ui/runtime/theme_scope.h"
#include "ui/shared_widgets/icon_button.h"
#include "ui/shared_widgets/kit_style.h"

DialogCard::DialogCard(Options options, QWidget* parent) : QFrame(parent), _o(std::move(options)) {
  setObjectName(_o.key.isEmpty() ? QStringLiteral("DialogCard") : _o.key);
  setAttribute(Qt::WA_StyledBackground, false);
  if (_o.width > 0) setFixedWidth(_o.width);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  _row = new QWidget(this);
  _row->setObjectName(objectName() + "TitleRow");
  auto* row = new QHBoxLayout(_row);
  row->setSpacing(0);
  // Resolved once and stored, so later title heights leave the glyph's size alone. A height of 50
  // gives 25, while a height of 20 gives the minimum of 16.
  if (_o.closeSize <= 0) _o.closeSize = std::max(16, _o.titleHeight / 2);
  const int closeSide = _o.closeSize;
  _title = new QLabel(_o.title, _row);
  _title->setObjectName(objectName() + "Title");
  _title->setAlignment(Qt::AlignCenter);
  _title->setWordWrap(true);
  row->addWidget(_title, 1);
  if (_o.onClose) {
    std::function<void()> onClose = _o.onClose;
    _close = new IconButton({.key = objectName() + "Close", .glyph = kCloseGlyph, .size = closeSide,
                             .ink = KitStyle::Ink::onPrimary, .onPressed = [onClose] { onClose(); }},
                            _row);
    row->addWidget(_close, 0, Qt::AlignVCenter);
  }
  // Needs the row's layout and the resolved closeSize, so it comes after both.
  _placeTitle();
  column->addWidget(_row);
  _row->setVisible(_o.titleLook != TitleLook::none);

  // The content takes whatever height the card has beyond the title row, so the row stays on top.
  auto* content = new QWidget(this);
  content->setObjectName(objectName() + "Body");
  content->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
  _body = new QVBoxLayout(content);
  _body->setContentsMargins(_o.padding);
  _body->setSpacing(_o.spacing);
  column->addWidget(content, 1);
  _restyle();
  ScreenWatch::onTheme(this, [this] { _restyle(); });
}

void DialogCard::setTitle(const QString& text) { _title->setText(text); }

void DialogCard::setDefaultButton(QAbstractButton* button) { _default = button; }

void DialogCard::setCancelButton(QAbstractButton* button) { _cancel = button; }

void DialogCard::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  if (key == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    // A disabled or hidden cancel button is passed over, and Escape then falls through to onClose
    // if there is one.
    if (_cancel && _cancel->isEnabled() && _cancel->isVisible()) {
      event->accept();
      _cancel->click();
      return;
    }
    if (_o.onClose) {
      event->accept();
      // The copy keeps the callable alive while it runs, even if it destroys the card and _o with
      // it.
      const std::function<void()> onClose = _o.onClose;
      onClose();
      return;
    }
  }
  if ((key == Qt::Key_Return || key == Qt::Key_Enter) && _default && _default->isEnabled() && _default->isVisible()) {
    event->accept();
    _default->click();
    return;
  }
  // Keys not handled above go to the base class, which lets them travel on to the parent widget.
  QFrame::keyPressEvent(event);
}

void DialogCard::showEvent(QShowEvent* event) {
  QFrame::showEvent(event);
  takeKeysOnceShown(this);
}

void DialogCard::_placeTitle() {
  _row->setFixedHeight(_o.titleHeight);
  const int inset = _o.closeInset >= 0 ? _o.closeInset : _o.titleHeight / 4;
  // The title stays centred on the card: the close glyph's room is kept on both sides.
  const int side = _o.onClose ? _o.closeSize + inset : 0;
  // With height 50, closeSize 25 and the default inset, the inset is 50 / 4 = 12 and the left
  // margin 37. On the right the glyph itself takes 25 of the 37, so the margin there is only the
  // inset.
  _row->layout()->setContentsMargins(side, 0, _o.onClose ? inset : 0, 0);
}

void DialogCard::setTitleMetrics(int height, int fontSize) {
  if (height == _o.titleHeight && fontSize == _o.titleFontSize) return;
  _o.titleHeight = height;
  _o.titleFontSize = fontSize;
  _placeTitle();
  _restyle();
}

void DialogCard::setRadius(int radius) {
  if (radius == _o.radius) return;
  _o.radius = radius;
  update();
}

void DialogCard::setRoomBelow(int room) {
  room = std::max(0, room);
  if (room == _roomBelow) return;
  // Equal limits mean the height is fixed, so it must grow or shrink with the room. A 300 high
  // card given room 40 becomes 340, and with room 10 after that 340 - 40 + 10 = 310. This needs
  // the old _roomBelow, so it runs before the assignment.
  if (minimumHeight() == maximumHeight()) setFixedHeight(maximumHeight() - _roomBelow + room);
  _roomBelow = room;
  // Keeps the children out of the free strip, matching the area that paintEvent() leaves
  // unpainted.
  layout()->setContentsMargins(0, 0, 0, room);
  updateGeometry();
  update();
}

void DialogCard::setTitleLook(TitleLook look) {
  if (look == _o.titleLook) return;
  _o.titleLook = look;
  _row->setVisible(look != TitleLook::none);
  _restyle();
}

void DialogCard::_restyle() {
  const AppTheme theme = ThemeScope::current();
  const bool band = _o.titleLook == TitleLook::band;
  _title->setFont(KitStyle::font(theme, _o.titleFontSize, _o.titleWeight));
  // Title and close glyph share one ink: onPrimary on the band, plainTitleInk otherwise. Both must
  // change together when the look does.
  KitStyle::inkText(_title, band ? KitStyle::ink(theme, KitStyle::Ink::onPrimary)
                                 : KitStyle::ink(theme, _o.plainTitleInk));
  if (_close) {
    if (band) _close->setInk(KitStyle::Ink::onPrimary);
    else _close->setInk(_o.plainTitleInk);
  }
  update();
}

void DialogCard::paintEvent(QPaintEvent*) {
  const AppTheme theme = ThemeScope::current();
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  QPainterPath card;
  card.addRoundedRect(QRectF(rect().adjusted(0, 0, 0, -_roomBelow)), _o.radius, _o.radius);
  p.fillPath(card, _o.fill.isValid() ? _o.fill : AppTheme::color(theme.dialogBackgroundColor));
  if (_o.titleLook == TitleLook::band && _row->isVisible()) {
    // Clipping to the card's path makes the band follow the rounded top corners.
    p.setClipPath(card);
    // QRect::bottom() is the last row inside the rectangle: a row 50 high at the top has bottom
    // 49, hence the + 1.
    p.fillRect(QRect(0, 0, width(), _row->geometry().bottom() + 1), KitStyle::ink(theme, _o.bandInk));
  }
}
