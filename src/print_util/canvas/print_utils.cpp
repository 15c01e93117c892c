/*
 * Draws sales receipts, kitchen tickets and card receipts as pictures and hands them back as
 * Base64 PNG text. Each generate function keeps the arguments alive and calls its draw function,
 * which checks what the receipt needs and then writes from top to bottom on one canvas. The canvas
 * cursor marks the next free height, so the order of the calls is the order on the paper. Sales
 * and card receipts may wait for a logo download; the decoded logo and the loader that fetches it
 * are shared by all drawings.
 */
#include "print_util/canvas/print_utils.h"

#include "extensions/date_time_extension.h"
#include "local_storage/item_name_util.h"
#include "local_storage/local_storage.h"
#include "print_util/builder/qr_image.h"
#include "services/http/http_client.h"
#include "utils/async/clock.h"
#include "utils/math_utils.h"
#include "extensions/double_extension.h"
#include "utils/record_kit.h"
#include "utils/translation_hook.h"

#include <QBuffer>
#include <QImageReader>
#include <QUrl>

#include <algorithm>

namespace {

// The en_US short date and time: 3/14/2024 5:07 PM.
const QString kShortDateTime = QStringLiteral("M/d/yyyy h:mm a");

QString money(double amount) { return MathUtils::currencyFormat(amount); }

// A card number as a receipt shows it: "XXXX" and its last four characters, whatever the
// store server sends.
QString printedAccount(const QString& cardNum) { return QStringLiteral("XXXX") + cardNum.right(4); }

// Only the first character changes: "take out" becomes "Take out", and empty text stays empty.
QString firstUpper(const QString& text) { return text.isEmpty() ? text : text.left(1).toUpper() + text.mid(1); }

QString percentText(double value) { return rec::shortestDouble(value); }

// Every drawing shares only the downloaded logo.
std::optional<QImage>& cachedLogo() {
  // Filled by getImageFromBytes and emptied by clearCachedLogo. It holds the picture alone,
  // without the address it came from or the canvas width it was scaled for.
  static std::optional<QImage> logo;
  return logo;
}

// A plain GET of the logo's address, outside the store-server client: the body on
// status 200, nothing on any other status or an address that cannot be fetched. A
// download that fails (no connection, out of time) fails the drawing.
QCoro::Task<std::optional<QByteArray>> defaultLogoLoader(QString url) {
  // Strict parsing turns a malformed address into an invalid one instead of repairing it. Together
  // with the host and scheme checks, this settles unusable addresses before a client is created.
  const QUrl address(url, QUrl::StrictMode);
  if (!address.isValid() || address.host().isEmpty() ||
      (address.scheme() != QLatin1String("http") && address.scheme() != QLatin1String("https")))
    co_return std::nullopt;
  // The client wants a base and a path, so the address is cut in two: scheme, host and port here,
  // path and query below. User info and fragment are dropped, and both halves stay percent-encoded
  // so that escaped characters reach the server unchanged.
  const QString base = address.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment |
                                        QUrl::RemoveUserInfo)
                           .toString(QUrl::FullyEncoded);
  QString path = address.path(QUrl::FullyEncoded);
  // An address such as a bare host has no path, but an HTTP request line needs at least a slash.
  if (path.isEmpty()) path = QStringLiteral("/");
  if (address.hasQuery()) path += QLatin1Char('?') + address.query(QUrl::FullyEncoded);
  const std::shared_ptr<HttpClient> client = HttpClient::create(
      HttpOptions{.storeServerHeaders = false, .acceptance = StatusRule::storeServer, .baseUrl = base});
  HttpRequest request = HttpRequest::make("GET", path);
  request.timeouts(10000, 15000);  // silence, and the whole download
  try {
    const HttpResponse response = co_await client->send(std::move(request));
    // Other statuses that the client lets through, such as 204, also count as no logo.
    if (response.status != 200) co_return std::nullopt;
    co_return response.body;
  } catch (const HttpError& e) {
    // A refused status or a bad address means the receipt goes out without a logo. Other kinds of
    // failure are raised as a receipt error, so they end the drawing and are not taken for a
    // missing logo.
    if (e.kind() == HttpError::Kind::status || e.kind() == HttpError::Kind::badAddress) co_return std::nullopt;
    throw CanvasReceiptError("canvas receipt: the logo could not be downloaded: " + std::string(e.what()));
  }
}

PrintUtils::LogoLoader& logoLoader() {
  // Starts as the plain download on first use and is replaced through setLogoLoader, so the
  // fetching can be swapped without touching the drawing code.
  static PrintUtils::LogoLoader loader = defaultLogoLoader;
  return loader;
}

// Draws nothing and leaves no gap when the company has no picture, the picture is not in the list,
// its address is empty or the loader gives nothing. The canvas and the data are references held
// across the wait, so the awaiting caller has to keep both alive.
QCoro::Task<void> drawLogo(CanvasDrawing& canvas, const Data& data) {
  if (!data.company || !data.company->imageID) co_return;
  const auto image = std::find_if(data.images.begin(), data.images.end(),
                                  [&](const Image& i) { return i.id == data.company->imageID; });
  if (image == data.images.end() || image->imageUrl.value_or(QString()).isEmpty()) co_return;
  // A copy, so that clearing or replacing the shared logo during the wait leaves this drawing's
  // own picture alone. A kept logo is used without asking the loader.
  std::optional<QImage> logo = cachedLogo();
  if (!logo) {
    const std::optional<QByteArray> bytes = co_await logoLoader()(*image->imageUrl);
    // getImageFromBytes also stores the picture in the shared slot, so the next drawing finds it
    // there. Bytes that are no picture raise an error and end the receipt.
    if (bytes) logo = PrintUtils::getImageFromBytes(*bytes, canvas.canvasWidth());
  }
  if (!logo) co_return;
  // The picture goes in at the cursor first and the cursor moves afterwards. A logo 288 pixels
  // wide on a full 576-pixel share starts at x = (576 − 288) / 2 = 144.
  canvas.drawImage(*logo, canvas.centredX(logo->width()));
  canvas.cursorY += logo->height() + 20;
}

// The value on the right, the label at the left margin on the same height; the cursor
// then moves down by the label's height and the gap.
void labelRow(CanvasDrawing& canvas, const CanvasProfile& p, const QString& label, const QString& value,
              int size = 25, double gap = 0, bool bold = false) {
  // The value comes first because its width decides the room for the label. With margins of 5 on a
  // 576-pixel canvas and a value 80 wide, the label wraps at 576 − 100 − 10 = 466 pixels, which
  // keeps 20 pixels free beside the value.
  const CanvasDrawing::Laid right = canvas.drawRightItem(value, p.rightMargin, size, bold);
  const CanvasDrawing::Laid left =
      canvas.drawItem(label, QPointF(p.leftMargin, canvas.cursorY), size, bold, right.width + 20);
  canvas.cursorY += left.height + gap;
}

QString paperSizeOf(const CanvasContext& context) {
  // A paper size in the context wins over the stored setting, so a caller can draw for another
  // paper without changing what is stored.
  return context.paperSize ? *context.paperSize : LocalStorage::receiptPaperSize();
}

QString brandOf(const CanvasContext& context) {
  return context.deviceBrand ? *context.deviceBrand : LocalStorage::deviceBrand();
}

std::shared_ptr<const Data> dataOf(const CanvasContext& context) {
  // Checked once here, so the draw functions can use the returned pointer without testing it
  // again.
  if (!context.data) throw CanvasReceiptError("canvas receipt: the store data is not loaded");
  return context.data;
}

// The printer whose template and languages the sales receipt uses.
std::shared_ptr<Printer> salesPrinter(const Data& data, bool pax) {
  // On a "pax" device the printer is found from the store data: first the ids of the virtual
  // receipts that name a sales receipt layout, then the first printer bound to one of them that is
  // not a self-order printer. An unset self-order flag counts as no.
  if (pax) {
    QList<QString> formats;
    for (const VirtualReceipt& v : data.virtualReceipts) {
      if (!v.salesReceiptID.value_or(QString()).isEmpty() && v.id) formats.append(*v.id);
    }
    for (const std::shared_ptr<Printer>& printer : data.printers) {
      if (printer && printer->virtualReceiptID && formats.contains(*printer->virtualReceiptID) &&
          !printer->selfOrderPrinter.value_or(false))
        return printer;
    }
    return nullptr;
  }
  // Other devices take the first sales printer of the terminal's own setting. Without a setting,
  // or with an empty list, there is none, and the caller turns the null into an error.
  const std::optional<PosTerminalSetting> setting = LocalStorage::posTerminalSetting();
  if (!setting || setting->localPrinterSetting.salesPrinters.isEmpty()) return nullptr;
  return LocalStorage::getPrinter(setting->localPrinterSetting.salesPrinters.first().id);
}

// Follows two links: the virtual receipt with this id, then the sales receipt layout it names. A
// break at either step gives nothing, and each caller decides whether that is an error. The layout
// is returned as a copy, independent of the store data.
std::optional<SalesReceipt> salesTemplate(const Data& data, const std::optional<QString>& virtualReceiptId) {
  if (!virtualReceiptId) return std::nullopt;
  const auto binding = std::find_if(data.virtualReceipts.begin(), data.virtualReceipts.end(),
                                    [&](const VirtualReceipt& v) { return v.id == virtualReceiptId; });
  if (binding == data.virtualReceipts.end() || !binding->salesReceiptID) return std::nullopt;
  const auto layout = std::find_if(data.salesReceipt.begin(), data.salesReceipt.end(),
                                   [&](const SalesReceipt& s) { return s.id == binding->salesReceiptID; });
  if (layout == data.salesReceipt.end()) return std::nullopt;
  return *layout;
}

void drawBranch(CanvasDrawing& canvas, const CanvasProfile& p, const Branch& branch, int size) {
  // Missing branch fields print as empty text. Empty text is still one line high, so the block
  // keeps its height whichever fields are set.
  auto t = [](const std::optional<QString>& v) { return v.value_or(QString()); };
  canvas.drawCenterText(t(branch.name), p.centreTrim, size);
  canvas.drawCenterText(t(branch.street), p.centreTrim, size);
  canvas.drawCenterText(t(branch.city) + QLatin1String(", ") + t(branch.state) + QLatin1Char(' ') + t(branch.zip),
                        p.centreTrim, size);
  canvas.drawCenterText(t(branch.phone), p.centreTrim, size);
}

}  // namespace

// An empty function brings the plain download back, so the loader is never left uncallable. A logo
// that is already kept stays until clearCachedLogo is called.
void PrintUtils::setLogoLoader(LogoLoader loader) { logoLoader() = loader ? std::move(loader) : defaultLogoLoader; }

void PrintUtils::clearCachedLogo() { cachedLogo().reset(); }

std::optional<QImage> PrintUtils::keptLogo() { return cachedLogo(); }

std::optional<QImage> PrintUtils::getImageFromBytes(const QByteArray& bytes, double canvasWidth) {
  QBuffer buffer;
  // The bytes go in before opening, because QBuffer ignores setData once it is open.
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  // The size comes from the picture's header, before decoding, so that the reader can scale while
  // it reads. Formats that do not tell their size give an invalid one and are decoded at full
  // size.
  const QSize size = reader.size();
  const int target = int(std::lround(canvasWidth * 0.5));
  // Logos wider than half the canvas are shrunk in proportion: on 576 pixels the target is 288, so
  // 600 × 300 becomes 288 × 144. Smaller logos are not enlarged, and a very flat one keeps at
  // least one row.
  if (size.isValid() && size.width() > target) {
    reader.setScaledSize(QSize(target, std::max(1, int(std::lround(double(size.height()) * target / size.width())))));
  }
  QImage image = reader.read();
  if (image.isNull()) throw CanvasReceiptError("canvas receipt: the logo could not be decoded");
  // Stored only after decoding has succeeded, so a broken download leaves the kept logo as it was.
  cachedLogo() = image;
  return image;
}

// Writes the ordered lines seat by seat, each name once per printer language. Quantity, price and
// other texts beside a name are drawn first without moving the cursor; the indented text comes
// last and moves it. A printer without languages therefore gets notes and separator lines, but no
// names, modifiers or reductions. `showPrice` governs only the item's own price column, not the
// amounts written inside notes, modifiers, requests or combo parts.
void PrintUtils::drawItemDetails(CanvasDrawing& canvas, const QList<OrderSeat::Ptr>& seats, const Printer& printer,
                                 const CanvasProfile& p, const QString& paperSize, bool showPrice) {
  // Languages in print order; the printer record itself is left as it is.
  QList<PrinterLanguage> languages = printer.languages;
  // Stable sorting keeps languages with equal index in their recorded order; an unset index counts
  // as 0.
  std::stable_sort(languages.begin(), languages.end(), [](const PrinterLanguage& a, const PrinterLanguage& b) {
    return a.orderIndex.value_or(0) < b.orderIndex.value_or(0);
  });
  const double indent = p.leftMargin + 35;
  // Draws at the indent and moves the cursor below the text plus 5 pixels. `printWidth` is the
  // room already used on the row, and the indent is taken off on both sides.
  auto atIndent = [&](const QString& text, int size, double printWidth = 0) {
    const CanvasDrawing::Laid laid = canvas.drawItem(text, QPointF(indent, canvas.cursorY), size, false, printWidth);
    canvas.cursorY += laid.height + 5;
  };
  auto quantityMark = [](qint64 quantity) {
    // A single piece carries no mark; a quantity of 3 gives " x3".
    return quantity >= 2 ? QLatin1String(" x") + QString::number(quantity) : QString();
  };

  for (const OrderSeat::Ptr& seat : seats) {
    if (!seat) continue;
    // Seat headings appear only on this paper, and only when the order has more than one seat. A
    // seat without lines gets no heading, and seat number 0 is the shared one.
    if (seats.size() > 1 && !seat->detailsList.isEmpty() && paperSize == QLatin1String("sunmiHandPos")) {
      canvas.drawCenterText(seat->seat == 0 ? QStringLiteral("======== Share ========")
                                            : QLatin1String("======== Seat ") + QString::number(seat->seat) +
                                                  QLatin1String(" ========"),
                            p.centreTrim, 30);
      canvas.cursorY += 10;
    }
    for (const OrderDetail::Ptr& line : seat->detailsList) {
      if (!line) continue;
      // A break entry is only a separator: it draws a rule, and none of its other fields are read.
      if (line->breakLine) {
        canvas.drawLine(p.leftMargin, p.rightMargin);
        canvas.cursorY += 3;
        continue;
      }
      // Quantity and price belong to the first language; further languages print the name alone
      // beneath it.
      for (qsizetype i = 0; i < languages.size(); ++i) {
        const qint64 language = languages[i].languageID;
        const bool first = i == 0;
        // Drawn even when empty, because its measured width is needed for the name below.
        const CanvasDrawing::Laid quantity = canvas.drawItem(first ? QString::number(line->quantity) : QString(),
                                                             QPointF(p.leftMargin, canvas.cursorY), 25);
        double priceWidth = 0;
        if (showPrice && first) {
          priceWidth = canvas.drawRightItem(money(line->subtotalAmount), p.rightMargin, 25).width + 20;
        }
        QString name = ItemNameUtil::getItemName(line->menuItemID, language).trimmed();
        if (line->variantName) {
          name += QLatin1Char('(') + ItemNameUtil::getVariantName(line->variantID.value_or(0), language) +
                  QLatin1Char(')');
        }
        // Name, quantity and price share one height, and this call ends the row. With a left
        // margin of 15 the indent is 50, so a quantity 10 wide and a price of 60 + 20 leave 420 −
        // 90 − 100 = 230 pixels for the name on a 420-pixel canvas.
        atIndent(name, 25, quantity.width + priceWidth);
      }
      QString note = line->note.value_or(QString());
      // A priced note prints even when its text is empty, because the price part makes the note
      // non-empty before the test below.
      if (line->notePrice > 0) note += QLatin1String(" (+") + money(line->notePrice) + QLatin1Char(')');
      if (!note.isEmpty()) atIndent(QLatin1String("!!! ") + note, 25);

      for (const OrderModifierDetail& modifier : line->modifierList) {
        for (qsizetype i = 0; i < languages.size(); ++i) {
          QString text = ItemNameUtil::getModifierName(modifier.modifierItemID, languages[i].languageID);
          if (i == 0) {
            text += quantityMark(modifier.quantity);
            // The amount shown is for one piece: a total of 3.00 for 2 pieces prints " x2" and
            // then 1.50. The test for zero keeps the division from printing an infinite price.
            if (modifier.totalAmount > 0 && modifier.quantity != 0)
              text += QLatin1Char(' ') + money(modifier.totalAmount / double(modifier.quantity));
          }
          atIndent(text, 20);
        }
      }
      for (const OrderSpecialRequest& request : line->specialRequestList) {
        for (qsizetype i = 0; i < languages.size(); ++i) {
          const qint64 language = languages[i].languageID;
          QString text = ItemNameUtil::getPrefixName(request.prefix, language) + QLatin1Char(' ') +
                         ItemNameUtil::getModifierName(request.requestID, language);
          if (i == 0) {
            text += quantityMark(request.quantity);
            // An unset total counts as 0 and prints no price. Otherwise the amount is per piece,
            // as with the modifiers.
            const double total = request.totalAmount.value_or(0);
            if (total > 0 && request.quantity != 0) text += QLatin1Char(' ') + money(total / double(request.quantity));
          }
          atIndent(text, 20);
        }
      }
      // Combo parts repeat amount and quantity in every language, and the amount is the part's
      // whole subtotal, not the price of one piece.
      for (const OrderComboDetail& part : line->comboDetailsList) {
        for (const PrinterLanguage& language : languages) {
          QString text = ItemNameUtil::getItemName(part.menuItemID, language.languageID).trimmed();
          if (part.subtotalAmount > 0) text += QLatin1String(" (") + money(part.subtotalAmount) + QLatin1Char(')');
          text += quantityMark(part.quantity);
          atIndent(text, 20);
        }
      }
      // Discounts and promotions share this row form. The value is drawn first so that a long name
      // wraps 20 pixels before it, and the minus sign is put in front of the amount here.
      auto reduction = [&](const QString& name, double amount) {
        for (qsizetype i = 0; i < languages.size(); ++i) {
          const CanvasDrawing::Laid value =
              canvas.drawRightItem(QLatin1Char('-') + money(amount), p.rightMargin, 20);
          atIndent(name, 20, value.width + 20);
        }
      };
      for (const OrderDiscount& discount : line->discountList) reduction(discount.name, discount.amount);
      for (const OrderPromotionDetail& promotion : line->promotionList) reduction(promotion.name, promotion.amount);
      canvas.cursorY += 10;
    }
  }
}

QList<CanvasTipSuggestion> PrintUtils::populateTips(const Order& order, const TipsSetting& tips) {
  // Threshold and percentages work on the subtotal less the order discount, with tax added unless
  // tips are counted before tax. A subtotal of 50 less 5 plus 4 tax gives 49; with a threshold of
  // 20 that is above it, so 15 percent is offered as 7.35.
  double base = order.subtotalAmount - order.orderDiscountAmount;
  if (!tips.isTipBeforeTax) base += order.totalTaxAmount;
  QList<CanvasTipSuggestion> out;
  // A base at or below the threshold, such as 12 against 20, gets the fixed amounts. They carry no
  // percentage, which is how the receipt tells the two kinds apart. Entries of zero or less are
  // skipped in both branches, so the list can be empty.
  if (tips.tipsThreshold >= base) {
    for (double amount : {tips.tip1Amt, tips.tip2Amt, tips.tip3Amt, tips.tip4Amt}) {
      if (amount > 0) out.append(CanvasTipSuggestion{std::nullopt, DoubleExtension::roundToPrecision(amount)});
    }
  } else {
    for (double percentage : {tips.tip1Perc, tips.tip2Perc, tips.tip3Perc, tips.tip4Perc}) {
      if (percentage > 0)
        out.append(CanvasTipSuggestion{percentage, DoubleExtension::roundToPrecision(base * percentage / 100)});
    }
  }
  return out;
}

// Takes references and can be suspended by the logo download, so the caller has to keep the order,
// transaction and context alive until the task is done; generateSunmiReceipt does this by owning
// copies. All required settings are checked before the canvas exists, so a missing one fails
// without a download.
QCoro::Task<CanvasDrawing> PrintUtils::drawSunmiReceipt(const Order& order,
                                                        const std::optional<CcTransactionResponse>& transaction,
                                                        const CanvasContext& context) {
  // Holding the shared pointer keeps this store data alive across the wait, even if the context is
  // given other data meanwhile.
  const std::shared_ptr<const Data> data = dataOf(context);
  const QString paper = paperSizeOf(context);
  const bool pax = brandOf(context) == QLatin1String("pax");
  const std::shared_ptr<Printer> printer = salesPrinter(*data, pax);
  if (!printer) throw CanvasReceiptError("canvas sales receipt: no sales printer");
  const std::optional<SalesReceipt> layout = salesTemplate(*data, printer->virtualReceiptID);
  if (!layout) throw CanvasReceiptError("canvas sales receipt: the sales printer has no sales receipt layout");
  const std::optional<Branch> branch = LocalStorage::branch();
  if (!branch) throw CanvasReceiptError("canvas sales receipt: no branch is stored");
  // Decided once, because the suggestion block further down reads the tips setting without testing
  // it again and relies on the check here.
  const bool showTipSuggestions = layout->showTips && order.orderStatus != QLatin1String("paid");
  if (showTipSuggestions && !data->tipsSetting)
    throw CanvasReceiptError("canvas sales receipt: tip suggestions need the store's tips setting");

  const CanvasProfile p = CanvasProfile::forSalesReceipt(paper);
  const double W = p.width;
  CanvasDrawing canvas(W, p.fontScale, p.centerWidthFactor);
  const bool handHeld = isHandHeldPaper(paper);

  if (layout->showLogo) co_await drawLogo(canvas, *data);
  canvas.drawCenterText(QLatin1Char('#') + order.orderNumber, p.centreTrim, 35);
  // A "stay" order with a table prints as "Dine In"; without a table name its own type is used and
  // prints as "Stay".
  const QString type = order.orderType == QLatin1String("stay") && !order.tableName.value_or(QString()).isEmpty()
                           ? QStringLiteral("Dine In")
                           : order.orderType;
  canvas.drawCenterText(firstUpper(type), p.centreTrim, 35);
  canvas.cursorY += 10;
  drawBranch(canvas, p, *branch, 25);
  canvas.cursorY += 20;
  canvas.drawLine(p.leftMargin, p.rightMargin);
  canvas.cursorY += 10;

  if (handHeld && order.orderType == QLatin1String("stay")) {
    canvas.drawItem(QLatin1String("Table: ") + order.tableName.value_or(QString()), QPointF(5, canvas.cursorY), 20);
    const CanvasDrawing::Laid guests =
        canvas.drawRightItem(QLatin1String("Guests: ") + QString::number(order.numOfGuest), p.rightMargin, 20);
    // Both texts start at the same height, so the cursor moves only once, by the height of the
    // right-hand one.
    canvas.cursorY += guests.height + 10;
  }
  // The last change is preferred, then the creation time; an order with neither gets the time of
  // drawing.
  const DateTime when = order.lastModified ? *order.lastModified
                        : order.created    ? *order.created
                                           : Clock::instance().now();
  canvas.drawItem(DateTimeExtension::format(when.toLocal(), kShortDateTime), QPointF(p.leftMargin, canvas.cursorY), 20);
  const CanvasDrawing::Laid server = canvas.drawRightItem(QLatin1String("Server: ") + order.serverName, p.rightMargin, 20);
  canvas.cursorY += server.height + 10;
  canvas.drawLine(p.leftMargin, p.rightMargin);
  canvas.cursorY += 10;
  if (handHeld && order.taxExemptID) {
    const CanvasDrawing::Laid exempt =
        canvas.drawItem(QLatin1String("TAX EXEMPT: ") + *order.taxExemptID, QPointF(5, canvas.cursorY), 20);
    canvas.cursorY += exempt.height + 10;
    canvas.drawLine(p.leftMargin, p.rightMargin);
    canvas.cursorY += 10;
  }

  drawItemDetails(canvas, order.seatList, *printer, p, paper, true);
  canvas.drawLine(p.leftMargin, p.rightMargin);
  canvas.cursorY += 10;

  // With this set, the first row is called "Pre-discount Subtotal" and a second "Subtotal" row
  // with the remaining amount follows the discounts. Otherwise the first row is plain "Subtotal"
  // and shows the same pre-discount amount.
  const bool preDiscount =
      data->posDisplaySetting && data->posDisplaySetting->displayDiscount && order.totalDiscountAmount > 0;
  labelRow(canvas, p, preDiscount ? QStringLiteral("Pre-discount Subtotal") : QStringLiteral("Subtotal"),
           money(order.preDiscountSubtotalAmount));
  if (order.itemDiscountAmount > 0)
    labelRow(canvas, p, QStringLiteral("Item Discount"), QLatin1Char('-') + money(order.itemDiscountAmount));
  if (order.orderDiscountAmount > 0)
    labelRow(canvas, p, QStringLiteral("Order Discount"), QLatin1Char('-') + money(order.orderDiscountAmount));
  if (preDiscount) labelRow(canvas, p, QStringLiteral("Subtotal"), money(order.remainingSubtotalAmount));
  // An unset surcharge counts as 0. Surcharge, gratuity, service charge and tip rows appear only
  // above zero, while tax and total print even at zero.
  const double surcharge = order.totalSurchargeAmount.value_or(0);
  if (surcharge > 0) labelRow(canvas, p, QStringLiteral("Surcharge"), money(surcharge));
  if (order.gratutityAmount > 0) labelRow(canvas, p, QStringLiteral("Gratuity"), money(order.gratutityAmount));
  if (order.serviceChargeAmount > 0)
    labelRow(canvas, p, QStringLiteral("Service Charge"), money(order.serviceChargeAmount));
  labelRow(canvas, p, QStringLiteral("Tax"), money(order.totalTaxAmount));
  if (order.tipsAmount > 0) labelRow(canvas, p, QStringLiteral("Tip"), money(order.tipsAmount));
  labelRow(canvas, p, QStringLiteral("Total"), money(order.totalAmount), 30, 10);
  canvas.drawLine(p.leftMargin, p.rightMargin);
  canvas.cursorY += 10;

  // Shows what the order costs by the other way of paying. It needs the tips setting and is left
  // out without an error when that is not loaded. Adjustment type 0 is the card surcharge, type 1
  // the cash discount, and other types print nothing.
  if ((order.orderStatus == QLatin1String("open") || order.paymentList.isEmpty()) && data->tipsSetting) {
    const TipsSetting& t = *data->tipsSetting;
    if (t.paymentAdjustmentType == 0) {
      // A surcharge already on the order wins, and the last one counts. Otherwise a non-zero flag
      // means a fixed value, and zero means a percentage of the order total: 3 percent of 40.00 is
      // 1.20, for a card total of 41.20.
      const double s = !order.surchargeList.isEmpty() ? order.surchargeList.last().amount
                       : t.ccSurchargeFlag != 0      ? t.ccSurchargeValue
                                                     : order.totalAmount * t.ccSurchargeValue / 100;
      QString label = QStringLiteral("Credit card surcharge");
      if (t.ccSurchargeFlag == 0) label += QLatin1String(" (") + percentText(t.ccSurchargeValue) + QLatin1String("%)");
      labelRow(canvas, p, label, money(s), 20, 5);
      // Once a payment exists, its recorded paid amount is shown instead of a computed total; with
      // several payments, the last one's.
      const double cardTotal = order.paymentList.isEmpty() ? DoubleExtension::roundToPrecision(order.totalAmount + s)
                                                           : order.paymentList.last().paidAmount;
      labelRow(canvas, p, QStringLiteral("Credit card Total"), money(cardTotal), 20);
    } else if (t.paymentAdjustmentType == 1) {
      // Unlike the surcharge, a percentage here is taken from the subtotal, not the total. With a
      // subtotal of 50.00 at 4 percent and a total of 54.00, the discount is 2.00 and the cash
      // total 52.00.
      const double c = t.cashDiscountFlag != 0 ? t.cashDiscountValue : order.subtotalAmount * t.cashDiscountValue / 100;
      QString label = QStringLiteral("Cash discount");
      if (t.cashDiscountFlag == 0) label += QLatin1String(" (") + percentText(t.cashDiscountValue) + QLatin1String("%)");
      labelRow(canvas, p, label, money(c), 20, 5);
      labelRow(canvas, p, QStringLiteral("Cash Total"), money(DoubleExtension::roundToPrecision(order.totalAmount - c)),
               20);
    }
  }

  if (!order.paymentList.isEmpty()) {
    for (const PaymentDetail& payment : order.paymentList) {
      // For a "credit" payment the note names what was used, so it replaces the general type in
      // the label.
      const QString name =
          payment.paymentType == QLatin1String("credit") ? payment.paymentTypeNote : payment.paymentType;
      labelRow(canvas, p, QLatin1String("Paid ") + firstUpper(name),
               money(DoubleExtension::roundToPrecision(payment.paidAmount)), 30);
    }
    canvas.cursorY += 10;
  }

  if (transaction) {
    canvas.drawLine(p.leftMargin, p.rightMargin);
    canvas.cursorY += 20;
    labelRow(canvas, p, QStringLiteral("Name"),
             transaction->nameOnCard.isEmpty() ? QStringLiteral("Card Holder") : transaction->nameOnCard);
    labelRow(canvas, p, QStringLiteral("Account"), printedAccount(transaction->cardNum));
    labelRow(canvas, p, QStringLiteral("Card Type"), firstUpper(transaction->cardType));
    labelRow(canvas, p, QStringLiteral("Auth Code"), transaction->authCode);
    labelRow(canvas, p, QStringLiteral("Transaction Type"), firstUpper(transaction->status), 25, 10);
    const QString info = transaction->additionalInfo.value_or(QString());
    if (pax && !info.isEmpty()) {
      const QStringList parts = info.split(QLatin1Char('|'));
      // An odd last part prints as a label without a value.
      for (qsizetype i = 0; i < parts.size(); i += 2) labelRow(canvas, p, parts[i], parts.value(i + 1), 25, 10);
    }
    canvas.drawLine(p.leftMargin, p.rightMargin);
    canvas.cursorY += 10;
    labelRow(canvas, p, QStringLiteral("Amount"), money(transaction->totalAmount), 30, 20);
  }

  if (!order.trackingNumber.value_or(QString()).isEmpty()) {
    canvas.drawCenterText(QLatin1String("Tracking Number: ") + *order.trackingNumber, p.centreTrim, 30);
    canvas.cursorY += 10;
  }

  if (showTipSuggestions) {
    canvas.cursorY += 20;
    canvas.drawCenterText(QStringLiteral("Tip Suggestion"), p.centreTrim, 20);
    for (const CanvasTipSuggestion& s : populateTips(order, *data->tipsSetting)) {
      // A fixed amount has no percentage, so its row starts with the bracket: a tip of 3.00 on
      // 40.00 shows a total of 43.00.
      const QString percent =
          s.percentage ? QString::number(std::lround(*s.percentage)) + QLatin1Char('%') : QString();
      canvas.drawCenterText(percent + QLatin1String(" (Tip: ") + money(s.tip) + QLatin1String(" Total: ") +
                                money(DoubleExtension::roundToPrecision(s.tip + order.totalAmount)) +
                                QLatin1Char(')'),
                            p.centreTrim, 20);
    }
    canvas.cursorY += 20;
  }

  if (layout->showBarcode && order.orderStatus == QLatin1String("paid")) {
    canvas.cursorY += 20;
    // The code holds the order id and the branch name with a comma between them. When it cannot be
    // encoded, the receipt goes on without it, with no space kept for the picture.
    const QImage qr = renderQrImage(order.id + QLatin1Char(',') + branch->name.value_or(QString()), 200);
    if (!qr.isNull()) {
      // Centred on the whole canvas, without the centring share: on 420 pixels a 200-pixel code
      // starts at x = 110.
      canvas.drawImage(qr, (W - qr.width()) / 2);
      canvas.cursorY += qr.height() + 40;
    }
  }
  // Every status other than "paid" and "void" gets this mark, not just "open".
  if (order.orderStatus != QLatin1String("paid") && order.orderStatus != QLatin1String("void")) {
    canvas.drawCenterText(QStringLiteral("Unpaid"), p.centreTrim, 30);
    canvas.cursorY += 20;
  }
  if (layout->showFooter) {
    canvas.drawCenterText(layout->footerText, p.centreTrim, 30);
    canvas.cursorY += 20;
  }
  // The cursor becomes the picture's height, so this is the blank margin at the bottom.
  canvas.cursorY += 20;
  co_return canvas;
}

// Owns copies of its arguments, which live in the coroutine until the drawing is done. The draw
// function and the logo download inside it work on references to them.
QCoro::Task<QString> PrintUtils::generateSunmiReceipt(Order order, std::optional<CcTransactionResponse> transaction,
                                                      CanvasContext context) {
  CanvasDrawing canvas = co_await drawSunmiReceipt(order, transaction, context);
  co_return canvas.finishBase64();
}

// Needs no logo, so it runs straight through without waiting. The layout is fixed to the kitchen
// profile, where the default text size of 30 becomes 21 pixels at scale 0.7.
CanvasDrawing PrintUtils::drawKitchenReceipt(const Order& order, const Printer& printer) {
  if (!order.lastModified) throw CanvasReceiptError("canvas kitchen ticket: the order has no modification time");
  const CanvasProfile p = CanvasProfile::forKitchenTicket();
  CanvasDrawing canvas(p.width, p.fontScale, p.centerWidthFactor);
  canvas.drawCenterText(QLatin1Char('#') + order.orderNumber, p.centreTrim);
  canvas.drawCenterText(TranslationHook::tr(QStringLiteral("dineIn")) + QLatin1String(" : ") + order.tableName.value_or(QString()) +
                            QLatin1Char('(') + QString::number(order.numOfGuest) + QLatin1Char(')'),
                        p.centreTrim);
  canvas.drawItem(DateTimeExtension::format(order.lastModified->toLocal(), kShortDateTime), QPointF(5, canvas.cursorY),
                  20);
  const CanvasDrawing::Laid server = canvas.drawRightItem(QLatin1String("Server: ") + order.serverName, 10, 15);
  canvas.cursorY += server.height + 10;
  // The second argument is a distance from the right edge: 370 − 360 = 10, so the line runs from 0
  // to 360.
  canvas.drawLine(0, p.width - 360);
  canvas.cursorY += 10;
  // The profile is fixed, but the stored paper size still decides whether seat headings are drawn.
  drawItemDetails(canvas, order.seatList, printer, p, LocalStorage::receiptPaperSize(), false);
  canvas.cursorY += 75;
  return canvas;
}

QCoro::Task<QString> PrintUtils::generateKitchenReceipt(Order order, Printer printer) {
  CanvasDrawing canvas = drawKitchenReceipt(order, printer);
  co_return canvas.finishBase64();
}

// Gives nothing when the store has no virtual receipt of type 1 or that one leads to no layout.
// Settings the layout asks for but the store or transaction does not have are errors instead. The
// references must outlive the wait for the logo.
QCoro::Task<std::optional<CanvasDrawing>> PrintUtils::drawCCTransactionReceipt(const CcTransactionResponse& t,
                                                                               const CanvasContext& context) {
  const std::shared_ptr<const Data> data = dataOf(context);
  const auto binding = std::find_if(data->virtualReceipts.begin(), data->virtualReceipts.end(),
                                    [](const VirtualReceipt& v) { return v.receiptTypeID == 1; });
  if (binding == data->virtualReceipts.end()) co_return std::nullopt;
  const std::optional<SalesReceipt> layout = salesTemplate(*data, binding->id);
  if (!layout) co_return std::nullopt;
  std::optional<Branch> branch;
  // The branch is read only when the layout shows it, so a card receipt without store details can
  // be drawn with no branch stored.
  if (layout->showStoreInfo) {
    branch = LocalStorage::branch();
    if (!branch) throw CanvasReceiptError("canvas card receipt: no branch is stored");
  }
  if (layout->showOrderTime && !t.transactionTime)
    throw CanvasReceiptError("canvas card receipt: the transaction has no time");
  if (layout->showTips && !data->tipsSetting)
    throw CanvasReceiptError("canvas card receipt: tip suggestions need the store's tips setting");
  QImage signature;
  const QString signatureText = t.signature.value_or(QString());
  if (!signatureText.isEmpty()) {
    // The strict option makes a single stray character fail the decoding instead of being skipped.
    // The signature is decoded before anything is drawn, so a bad one fails before the logo is
    // fetched.
    const auto decoded = QByteArray::fromBase64Encoding(signatureText.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || !signature.loadFromData(*decoded))
      throw CanvasReceiptError("canvas card receipt: the signature is not a picture");
  }

  const CanvasProfile p = CanvasProfile::forCardReceipt(paperSizeOf(context));
  const double W = p.width;
  CanvasDrawing canvas(W, p.fontScale, p.centerWidthFactor);
  // Body rows use size 9 in bold, which the card profile's scale of 3 turns into 27 pixels.
  auto row = [&](const QString& label, const QString& value) { labelRow(canvas, p, label, value, 9, 0, true); };
  auto rightRow = [&](const QString& text) { canvas.cursorY += canvas.drawRightItem(text, p.rightMargin, 9, true).height; };

  if (layout->showLogo) co_await drawLogo(canvas, *data);
  if (layout->showOrderNumber && !t.invoiceNumber.isEmpty())
    canvas.drawCenterText(QLatin1Char('#') + t.invoiceNumber, p.centreTrim, int(layout->orderNumberSize), true);
  if (layout->showStoreInfo) drawBranch(canvas, p, *branch, int(layout->storeInfoSize));
  if (!layout->headerText.isEmpty()) canvas.drawCenterText(layout->headerText, p.centreTrim, int(layout->storeInfoSize));
  canvas.cursorY += 30;
  // Time and server share one row, so its height is remembered. The time moves the cursor only
  // when no server follows; otherwise the server goes back to this height and its own text sets
  // where the next part begins.
  const double timeRow = canvas.cursorY;
  if (layout->showOrderTime) {
    const CanvasDrawing::Laid time =
        canvas.drawItem(DateTimeExtension::format(*t.transactionTime, QStringLiteral("M/d/yy hh:mm a")),
                        QPointF(p.leftMargin, timeRow), int(layout->orderTimeSize));
    if (!layout->showCashierInfo) canvas.cursorY += time.height;
  }
  if (layout->showCashierInfo) {
    canvas.cursorY = timeRow;
    const CanvasDrawing::Laid server = canvas.drawRightItem(QLatin1String("Server: ") + t.serverName.value_or(QString()),
                                                            p.rightMargin, int(layout->cashierInfoSize));
    canvas.cursorY = timeRow + server.height;
  }
  canvas.drawLine(p.leftMargin, p.rightMargin);
  if (!t.invoiceNumber.isEmpty()) row(QStringLiteral("Order #"), t.invoiceNumber);
  row(QStringLiteral("Name"), t.nameOnCard);
  row(QStringLiteral("Account"), printedAccount(t.cardNum));
  row(QStringLiteral("Card Type"), t.cardType);
  row(QStringLiteral("Auth Code"), t.authCode);
  row(QStringLiteral("Ref ID"), t.posReferenceNumber);
  row(QStringLiteral("Transaction Type"), t.status);
  canvas.drawLine(p.leftMargin, p.rightMargin);
  if (t.gratuityAmount > 0) row(QStringLiteral("Gratuity"), money(t.gratuityAmount));
  row(QStringLiteral("Amount"), money(t.saleAmount));

  const bool ebt = t.transactionType == QLatin1String("ebt");
  const bool refund = t.status == QLatin1String("Refund") || t.status == QLatin1String("Return");
  const bool isVoid = t.status == QLatin1String("Void");
  // EBT receipts list balances where others have tip and total. A balance prints when the card is
  // of that kind, even at zero, or when the other kind of card still has an amount on it.
  if (ebt) {
    canvas.drawLine(p.leftMargin, p.rightMargin);
    auto balance = [&](const QString& text) {
      canvas.cursorY += canvas.drawItem(text, QPointF(p.leftMargin, canvas.cursorY), 9).height;
    };
    if (t.cardType == QLatin1String("food") || t.ebtFoodBalance > 0)
      balance(QLatin1String("EBT Food Stamp Balance: ") + money(t.ebtFoodBalance));
    if (t.cardType == QLatin1String("cash") || t.ebtCashBalance > 0)
      balance(QLatin1String("EBT Cash Balance: ") + money(t.ebtCashBalance));
  } else if (!refund && (!layout->showTips || t.tipAmount > 0)) {
    // Comes into play when the layout offers no suggestions or a tip is already in. A row still to
    // be filled in by hand gets gaps of 28 pixels to write in; a recorded tip or a void needs only
    // 10.
    const double gap = t.tipAmount > 0 || isVoid ? 10 : 28;
    // Amounts replace the blanks once a tip is recorded, the payment is void or its batch is
    // closed.
    const bool filled = t.tipAmount > 0 || isVoid || t.isBatchClosed;
    const QString blank = QStringLiteral("________________");
    canvas.cursorY += gap;
    rightRow(QStringLiteral("Tip"));
    rightRow(filled ? money(t.tipAmount) : blank);
    canvas.cursorY += gap;
    rightRow(QStringLiteral("Total"));
    rightRow(filled ? money(t.totalAmount) : blank);
  }

  if (!refund && !isVoid) {
    canvas.cursorY += 12;
    if (layout->showTips) {
      // Tick boxes and the custom line are offered only while no tip is recorded. With one, the
      // same suggestions print without boxes.
      const bool boxes = !(t.tipAmount > 0);
      canvas.cursorY += 20;
      const TipsSetting& tips = *data->tipsSetting;
      const QList<double> amounts = tips.getAmountTipsList(QString());
      const QList<double> percentages = tips.getPercentTipsList(QString());
      QStringList rows;
      // No order subtotal reaches this receipt: its base is zero, so the fixed amounts
      // are offered whenever the threshold is not below zero.
      const double base = 0;
      if (!amounts.isEmpty() || !percentages.isEmpty()) rows.append(QStringLiteral("Tip Suggestion"));
      if (base <= tips.tipsThreshold) {
        for (double a : amounts) {
          // The total is the tip on top of the sale amount: 3.00 on a sale of 20.00 shows 23.00.
          rows.append((boxes ? QStringLiteral("□ Tip: ") : QStringLiteral("Tip: ")) + money(a) +
                      QLatin1String(" Total: ") + money(a + t.saleAmount));
        }
      } else {
        for (double pc : percentages) {
          const double e = DoubleExtension::roundToPrecision(base * pc / 100);
          rows.append((boxes ? QStringLiteral("□ ") : QString()) + percentText(pc) + QLatin1String("% (Tip: ") +
                      money(e) + QLatin1String(" Total: ") + money(t.saleAmount + e) + QLatin1Char(')'));
        }
      }
      if (boxes) {
        // The empty entry becomes a blank line between the suggestions and the custom row.
        rows.append(QString());
        rows.append(QStringLiteral("□ $__________  $_________"));
        rows.append(QStringLiteral("   Custom Tip   Total"));
      }
      // All rows go out as one text with line breaks, so they are measured and centred as a single
      // block and the extra spacing of drawCenterText comes once, not after each row.
      canvas.drawCenterText(rows.join(QLatin1Char('\n')), p.centreTrim, 9, true);
      canvas.cursorY += 10;
    }
  }

  // The agreement and signature part is for payments other than EBT; refunds and voids get it too.
  if (!ebt) {
    canvas.cursorY += 20;
    canvas.drawCenterText(QStringLiteral("I AGREE TO PAY THE ABOVE TOTAL AMOUNT ACCORDING TO THE CARD ISSUER AGREEMENT"),
                          p.centreTrim, 9);
    canvas.cursorY += 8;
    if (!signature.isNull()) {
      // The signature keeps its own pixel size, and the cursor moves by its height so that the
      // line lands under it. Without one, 50 pixels stay free above the line for signing by hand.
      canvas.drawImage(signature, canvas.centredX(signature.width()));
      canvas.cursorY += signature.height();
    } else {
      canvas.cursorY += 50;
    }
    canvas.drawLine(p.leftMargin, p.rightMargin);
    canvas.drawCenterText(QStringLiteral("Signature"), p.centreTrim, 9);
    canvas.cursorY += 6;
    canvas.drawCenterText(QStringLiteral("(Merchant Copy)"), p.centreTrim, 9);
  }
  co_return canvas;
}

QCoro::Task<QString> PrintUtils::generateCCTransactionReceipt(CcTransactionResponse transaction,
                                                              CanvasContext context) {
  std::optional<CanvasDrawing> canvas = co_await drawCCTransactionReceipt(transaction, context);
  // Empty text tells the caller that the store has no card receipt layout; failures are raised as
  // errors instead.
  if (!canvas) co_return QString();
  co_return canvas->finishBase64();
}
