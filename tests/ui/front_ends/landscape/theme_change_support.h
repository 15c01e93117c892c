#pragma once

// What the landscape screens' theme tests share: a theme whose every role the screens read has
// a colour of its own (none of them the default theme's), and the checks that a widget already
// on screen has taken the new colours.
#include <QColor>
#include <QPalette>
#include <QString>
#include <QWidget>
#include <initializer_list>

#include "services/theme_service/theme_utils.h"
#include "ui/shared_widgets/kit_style.h"
#include "ui/shared_widgets/theme_rows.h"

namespace theme_change {

inline AppTheme otherTheme() {
  AppTheme other = ThemeUtils::getPosTheme();
  other.primaryColor = 0xFF8E24AA;
  other.primaryColorLight = 0xFFF3E5F5;
  other.primaryColorDark = 0xFF4A148C;
  other.colorScheme.onPrimary = 0xFFFFF59D;
  other.colorScheme.surface = 0xFFE8F5E9;
  other.colorScheme.surfaceContainer = 0xFFFFF3E0;
  other.colorScheme.tertiary = 0xFFB2DFDB;
  other.textColor = 0xFF1A237E;
  other.secondaryTextColor = 0xFF33691E;
  other.mutedTextColor = 0xFF795548;
  other.hintTextColor = 0xFF827717;
  other.selectionColor = 0xFF006064;
  other.cardFillColor = 0xFFFCE4EC;
  other.dialogBackgroundColor = 0xFFFFFDE7;
  other.dividerColor = 0xFF3E2723;
  other.outlineColor = 0xFF01579B;
  other.strongTextColor = 0xFF263238;
  other.bandFillColor = 0xFFD7CCC8;
  other.alertColor = 0xFF1B5E20;
  other.onDangerColor = 0xFFE0F7FA;
  other.orderOpenColor = 0xFF00C853;
  other.orderOtherColor = 0xFFFF6D00;
  other.popoverOutlineColor = 0xFF311B92;
  other.voidMarkColor = 0xFF0D47A1;
  other.fadedDangerColor = 0xFFBF360C;
  other.badgeColor = 0xFF004D40;
  other.chosenRowColor = 0xFFFFCCBC;
  other.readOnlyFillColor = 0xFFCFD8DC;
  other.quietRowFillColor = 0xFFF1F8E9;
  other.totalFigureColor = 0xFF880E4F;
  other.declineFaceColor = 0xFF37474F;
  other.removedLineColor = 0xFFAD1457;
  other.warningColor = 0xFF6200EA;
  other.passedColor = 0xFF304FFE;
  return other;
}

// The newest child of that name that is shown (a page built again keeps its old widgets, hidden,
// until their deletion).
template <class W = QWidget>
W* shownChild(QWidget* root, const QString& name) {
  if (!root) return nullptr;
  W* found = nullptr;
  for (W* child : root->findChildren<W*>(name))
    if (child->isVisibleTo(root->window())) found = child;
  return found;
}

// The widget's own style sheet names each of the colours.
inline bool sheetHas(const QWidget* widget, std::initializer_list<quint32> colours) {
  if (!widget) return false;
  for (quint32 colour : colours)
    if (!widget->styleSheet().contains(KitStyle::css(QColor::fromRgba(colour)))) return false;
  return true;
}

// The widget fills its background with the colour through its palette.
inline bool fills(const QWidget* widget, quint32 colour) {
  return widget && widget->palette().color(QPalette::Window) == QColor::fromRgba(colour);
}

}  // namespace theme_change
