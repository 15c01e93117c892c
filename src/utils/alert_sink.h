#pragma once

#include <QString>

// Where outcomes are shown to the user. Lower layers (the HTTP interceptor,
// services) report through the installed sink without knowing about widgets;
// the UI runtime installs the real one when it starts.
class AlertSink {
 public:
  enum class MaskType { none, clear, black };
  enum class ToastPosition { top, center };

  virtual ~AlertSink() = default;

  virtual void showFailed(const QString& message) = 0;
  virtual void showSuccess(const QString& message) = 0;
  virtual void showInfo(const QString& message) = 0;
  virtual void showLoading(const QString& message = {}, MaskType mask = MaskType::none) = 0;
  virtual void dismissLoading() = 0;
  virtual void showToast(const QString& message, int durationMs = 3000,
                         ToastPosition position = ToastPosition::top) = 0;
  // A request that failed, told on behalf of whoever asked: the store's own words when it gave
  // some for people, else the plain sentence of `textKey` (a translation key), as a failure
  // alert or (`asToast`) a toast in the middle. It only stands in: when the one who asked shows
  // a failure of its own, that one takes its place, so one failure shows one message. This
  // default shows the words, or the key, through showFailed / showToast.
  virtual void showRequestFailed(const QString& textKey, const QString& storeWords, bool asToast);

  // The sink in use, or nullptr when none is installed (then reports are only logged).
  static AlertSink* installed();
  // Installs a sink (nullptr removes it). The sink is not owned.
  static void install(AlertSink* sink);

  // Convenience: report through the installed sink, or log when there is none.
  static void failed(const QString& message);
  static void success(const QString& message);
  static void info(const QString& message);
  static void toast(const QString& message, int durationMs = 3000,
                    ToastPosition position = ToastPosition::top);
  static void requestFailed(const QString& textKey, const QString& storeWords, bool asToast);
};
