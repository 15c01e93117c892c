#pragma once

#include "models/order/order.h"
#include "models/printer/printer.h"
#include "models/store/cc_transaction/cc_transaction_response.h"
#include "models/store/data/data.h"
#include "print_util/canvas/canvas_drawing.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <QCoro/QCoroTask>
#include <stdexcept>

// A canvas receipt that cannot be drawn (no printer or template, no stored branch, a
// missing time); nothing prints.
class CanvasReceiptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One suggested tip of an unpaid receipt.
struct CanvasTipSuggestion {
  std::optional<double> percentage;
  double tip = 0;
};

// What a canvas receipt needs besides its order or transaction: the store data in
// memory, and the device and paper it prints on. Unset values are read from the
// preferences when the drawing starts.
struct CanvasContext {
  std::shared_ptr<const Data> data;
  std::optional<QString> paperSize;    // "receiptPaperSize"
  std::optional<QString> deviceBrand;  // "pax", "sunmi" …
};

// The receipts that the built-in printers of hand-helds take as one picture: drawn here
// on a canvas and handed back as Base64 text of a PNG for a device print channel.
// Each drawing has its own cursor, text scale and centring share; only the company
// logo is kept across drawings.
class PrintUtils {
 public:
  // The hand-held sales receipt of an order, with its first card transaction if any.
  static QCoro::Task<QString> generateSunmiReceipt(Order order, std::optional<CcTransactionResponse> transaction,
                                                   CanvasContext context = {});
  // The kitchen copy of the lines being sent, on the fixed kitchen paper, without prices.
  static QCoro::Task<QString> generateKitchenReceipt(Order order, Printer printer);
  // The merchant copy of one card transaction; empty text when the store has no sales
  // receipt layout for it.
  static QCoro::Task<QString> generateCCTransactionReceipt(CcTransactionResponse transaction,
                                                           CanvasContext context = {});

  // The drawings themselves, for callers that want the picture's content too. The
  // drawing is finished (encoded) by the caller.
  static QCoro::Task<CanvasDrawing> drawSunmiReceipt(const Order& order,
                                                     const std::optional<CcTransactionResponse>& transaction,
                                                     const CanvasContext& context);
  static CanvasDrawing drawKitchenReceipt(const Order& order, const Printer& printer);
  static QCoro::Task<std::optional<CanvasDrawing>> drawCCTransactionReceipt(const CcTransactionResponse& transaction,
                                                                            const CanvasContext& context);

  // The tip suggestions of an unpaid sales receipt.
  static QList<CanvasTipSuggestion> populateTips(const Order& order, const TipsSetting& tips);

  // The order lines of the sales receipt and the kitchen ticket, from the cursor down.
  static void drawItemDetails(CanvasDrawing& canvas, const QList<OrderSeat::Ptr>& seats, const Printer& printer,
                              const CanvasProfile& profile, const QString& paperSize, bool showPrice = false);

  // The logo: a GET of the address giving the body on status 200, else nothing. The
  // default sends a real request with a time limit; tests put their own.
  using LogoLoader = std::function<QCoro::Task<std::optional<QByteArray>>(QString url)>;
  static void setLogoLoader(LogoLoader loader);
  // Forgets the downloaded logo (the store data was applied again).
  static void clearCachedLogo();
  // The logo kept from the last download, if any.
  static std::optional<QImage> keptLogo();
  // Decodes an image file at half the canvas width, never enlarged, and keeps it.
  static std::optional<QImage> getImageFromBytes(const QByteArray& bytes, double canvasWidth);
};
