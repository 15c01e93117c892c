#pragma once

#include <QString>
#include <QWidget>

#include "platform/app_theme.h"

namespace presentation {

// The page headers of the presentation display's pages: the order page's header with the
// clock, and the titled header of the other pages.
QWidget* orderPageHeader(const AppTheme& theme, QWidget* parent);
QWidget* titledPageHeader(const QString& title, const AppTheme& theme, QWidget* parent);

}  // namespace presentation
