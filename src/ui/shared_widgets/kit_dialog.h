#pragma once

#include <QVariant>

class QWidget;

// Closes the dialog (or page) route that holds the widget with a result. False
// when the widget is not on a navigator's stack.
bool closeDialog(QWidget* content, const QVariant& result = {});
