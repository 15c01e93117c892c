#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

struct Data;

namespace landscape {

// The strip of tender buttons of the card-order payment page: the branch's payment types in
// their display order, without voucher, certificate, house account and EBT (which cannot pay a
// card order), each its icon above its name. A press reports the type's tender name; the page
// does the rest.
class PaymentButtonsWidget : public QWidget {
  Q_OBJECT
 public:
  struct Entry {
    qint64 typeID = 0;
    QString name;
    char32_t glyph = 0x30;
    QString tender;
  };
  // The tender name of a payment type id ("cash" for any id it does not know).
  static QString tenderName(qint64 typeId);
  // The buttons of the store's payment types, by index.
  static QList<Entry> getPaymentButtons(const Data* data);

  PaymentButtonsWidget(std::function<void(const QString& tender)> onTender, QWidget* parent = nullptr);

 private:
  void _build();
  std::function<void(const QString&)> _onTender;
};

}  // namespace landscape
