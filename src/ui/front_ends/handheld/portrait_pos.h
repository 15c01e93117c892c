#pragma once

#include <QPointer>

#include "ui/shared_pages/front_end_root.h"

#include "providers/udp_event_provider/handheld_event_listener.h"
#include "utils/async/providers.h"

namespace handpos {

// The root of the hand-held front end: the 720 × 1280 portrait canvas, the hand-held's theme, its
// route table (and the rule for names outside it: "/order-preview" shows the page given as its
// argument, "/start-up" the start-up page, anything else the start page), and, once per root,
// the device brand and the listener for the store's event datagrams.
class PortraitPOS : public FrontEndRoot {
  Q_OBJECT
 public:
  explicit PortraitPOS(QWidget* parent = nullptr);

  // The hand-held's routes: every page of this front end, and the rule for names outside them
  // (above).
  static RouteTable routeTable();
  // Lower-cased "pax" stores the PAX hand-held's brand and receipt paper; any other brand, or
  // none, stores nothing.
  static void setDeviceBrand(const std::optional<QString>& brand);
  // Starts the event-datagram listener (never stopped while the root lives).
  void initSocket();
  HandheldEventListener* eventListener() const { return _listener; }

 private:
  void _applyTheme();
  QPointer<HandheldEventListener> _listener;
  ProviderWatch _languageWatch;
};

}  // namespace handpos
