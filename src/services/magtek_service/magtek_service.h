#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <functional>

#include "models/dto/payment_result/payment_result_model.h"
#include "services/magtek_service/model/magtek_records.h"

// The MagTek reader through the device channels "magtek" (calls) and "magtek_events" (reader
// events), and the step from a read card to a gateway authorisation. Channel failures (no
// native side on this machine, reader errors) raise DeviceChannelError.
class MagtekService {
 public:
  static inline const QString kChannel = QStringLiteral("magtek");
  static inline const QString kEventChannel = QStringLiteral("magtek_events");

  using EventCallback = std::function<void(const MagtekEvent&)>;

  // The channel's flag: true when connected / disconnected / connected now.
  static QCoro::Task<bool> connect(MagtekDevice device);
  static QCoro::Task<bool> disconnect();
  static QCoro::Task<bool> isConnected();
  // The readers the channel lists; empty when it answers nothing. Raises RecordError for an
  // entry without "name" or "macAddress".
  static QCoro::Task<QList<MagtekDevice>> getDeviceList();
  // Stops a card read; the answer is ignored.
  static QCoro::Task<> cancelTransaction();

  // Replaces the event subscription: the earlier one ends before the new one starts. Events
  // that are not maps with a text "eventType" and "data" are logged and dropped.
  static void listenToEvents(EventCallback callback);
  static void stopListeningToEvents();
  static bool isListening();

  // Authorises amount + tip (rounded to cents) at the gateway with the reader's cryptogram;
  // an approval records the sale without the tip and the tip.
  static QCoro::Task<PaymentResult> sendToGateway(QString bridgeMessage, QString ecrRefNum, double amount, double tip);
};
