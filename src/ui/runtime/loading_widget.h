#pragma once

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>

#include "utils/alert_sink.h"
#include "utils/async/clock.h"

// The one app-wide slot for a loading panel or a toast, installed over each
// front end's root. It shows at most one thing; a new show replaces the old
// one at once. The mask decides whether taps reach the page underneath.
class OverlayHost : public QWidget {
  Q_OBJECT
 public:
  enum class Shown { nothing, loading, emptyOverlay, toast };
  // The toast's text size in design units of the front end's screen.
  static constexpr int kToastTextUnits = 28;
  using MaskType = AlertSink::MaskType;
  using Position = AlertSink::ToastPosition;

  // Covers the root and keeps itself above the root's other children. Also
  // installs the status alerts as the program's alert sink.
  static OverlayHost* install(QWidget* root);
  static OverlayHost* current();

  Shown shown() const { return _shown; }
  QString text() const { return _text; }
  MaskType maskType() const { return _mask; }
  QColor indicatorColor() const { return _indicator; }
  bool hasShadow() const { return _shadow; }
  Position position() const { return _position; }
  int durationMs() const { return _durationMs; }
  QWidget* panel() const { return _panel; }
  bool blocksInput() const { return _shown != Shown::nothing && _mask != MaskType::none; }

  void showLoadingPanel(const QString& text, MaskType mask, const QColor& indicator);
  void showEmpty();
  void showToast(const QString& text, int durationMs, Position position);
  void hideAll();

 signals:
  void changed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  explicit OverlayHost(QWidget* root);
  void _clear();
  void _setMask(MaskType mask);
  void _place();

  Shown _shown = Shown::nothing;
  QString _text;
  MaskType _mask = MaskType::none;
  QColor _indicator;
  bool _shadow = false;
  Position _position = Position::top;
  int _durationMs = 0;
  QPointer<QWidget> _panel;
  TimerHandle _toastTimer;
};

// The loading indicator and toast operations that every front end uses.
class LoadingWidget {
 public:
  using MaskType = AlertSink::MaskType;
  using Position = AlertSink::ToastPosition;

  // A dual ring (by default in the theme's busy indicator colour) with an optional text; no mask
  // lets taps through.
  static void showLoading(const QString& message = {}, std::optional<MaskType> maskType = std::nullopt,
                          std::optional<QColor> indicatorColor = std::nullopt);
  // The panel with the translated "reloadingPOS" on a black mask.
  static void showReloadPOS();
  // Nothing visible; only blocks input until dismiss.
  static void showEmptyOverlay();
  // A dark pill toast that hides itself after the duration.
  static void showMessage(const QString& message, int durationMs = 3000, Position position = Position::top);
  // Hides whatever is shown; nothing happens when nothing is.
  static void dismiss();
};
