#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include "models/customer_screens/secondary_screen_service/secondary_screen_receipt_data.h"
#include "platform/app_theme.h"
#include "ui/runtime/page_base.h"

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
// with the order's number. It has no controls and stays until the next route message. It is
// built again for a new size or language, and in the new theme after a theme change.
class SecondaryScreenReceiptPage : public PageBase {
  Q_OBJECT
 public:
  SecondaryScreenReceiptPage(const SecondaryScreenReceiptData& data, const AppTheme& theme, QWidget* parent = nullptr);
  SecondaryScreenThankYou* thankYou() const { return _thankYou; }

 protected:
  void build() override;
  void restyle() override;

 private:
  QString _orderNumber;
  AppTheme _theme;
  QPointer<QWidget> _content;
  SecondaryScreenThankYou* _thankYou = nullptr;
};

}  // namespace presentation
