#pragma once

#include <functional>

class QWidget;

// Runs `then` once, on the UI thread, just after `window` has been painted for the first time,
// so that start-up work the first frame does not need waits until the window is on screen; after
// `latestMs` at the latest (a window that is never painted: hidden, minimized, or on a display
// that draws nothing). Nothing runs if the window goes first.
void afterFirstPaint(QWidget* window, std::function<void()> then, int latestMs = 3000);
