#pragma once

#include <QSizeF>

class QWidget;
class Navigator;

// Start-up of the UI runtime, once per process before the first root is made:
// font substitutions, the translation tables, the runtime's providers, the embedded web view.
class UiRuntime {
 public:
  // False when the fallback translation table cannot be read.
  static bool initialize();
  // Makes a front end's root ready: design-size scaling from its size, the
  // overlay slot above it (which also installs the status alerts as the alert sink).
  static void installRoot(QWidget* root, QSizeF designSize, bool textByWidth = true);
};
