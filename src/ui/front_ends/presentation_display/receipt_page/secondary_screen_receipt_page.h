#pragma once

#include <QString>
#include <QWidget>

#include "models/customer_screens/secondary_screen_service/secondary_screen_receipt_data.h"
#include "platform/app_theme.h"

namespace presentation {

// The thank-you view: the receipt line, the order number, a smile and the thanks, centred.
class SecondaryScreenThankYou : public QWidget {
  Q_OBJECT
 public:
  SecondaryScreenThankYou(const AppTheme& theme, QString orderNumber, QWidget* parent = nullptr);
  QString orderNumber() const { return _orderNumber; }

 private:
  QString _orderNumber;
};

// The customer's closing screen after the payment: the titled header over the thank-you view
// with the order's number. It has no controls and stays until the next route message.
class SecondaryScreenReceiptPage : public QWidget {
  Q_OBJECT
 public:
  SecondaryScreenReceiptPage(const SecondaryScreenReceiptData& data, const AppTheme& theme, QWidget* parent = nullptr);
  SecondaryScreenThankYou* thankYou() const { return _thankYou; }

 private:
  SecondaryScreenThankYou* _thankYou = nullptr;
};

}  // namespace presentation
