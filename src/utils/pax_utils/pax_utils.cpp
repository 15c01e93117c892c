/*
 * Builds request frames for a PAX terminal and turns its reply frames into response records. On
 * the way out, the frame methods write STX and their fields, then _finish closes the frame with
 * ETX and the check byte. On the way back, _cut verifies the frame before splitting it, _head and
 * parsePaxResponse pick fields by position, and the payment and balance parsers convert those
 * texts. Every position counts, so an unused field is still written as an empty one.
 */
#include "utils/pax_utils/pax_utils.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QStringList>
#include <cmath>
#include <stdexcept>

#include "utils/async/clock.h"
#include "utils/error_log.h"
#include "utils/number_text.h"

// ---------------------------------------------------------------------------
// Control bytes
// ---------------------------------------------------------------------------

const HexCode& PaxUtils::stx() {
  // Built on the first call and kept until exit, so the returned reference stays valid.
  static const HexCode code{2, QStringLiteral("02")};
  return code;
}
const HexCode& PaxUtils::etx() {
  static const HexCode code{3, QStringLiteral("03")};
  return code;
}
const HexCode& PaxUtils::fs() {
  static const HexCode code{28, QStringLiteral("1c")};
  return code;
}
const HexCode& PaxUtils::us() {
  static const HexCode code{31, QStringLiteral("1F")};
  return code;
}

namespace {
constexpr char kStx = 0x02;
constexpr char kEtx = 0x03;
constexpr char kFs = 0x1c;
constexpr char kUs = 0x1f;
const QByteArray kVersion = QByteArrayLiteral("1.28");

using Entries = QList<std::pair<QByteArray, QByteArray>>;

// A value's UTF-8 bytes; a control byte inside it would cut the frame in the wrong place.
QByteArray _value(const QString& text) {
  const QByteArray bytes = text.toUtf8();
  for (char c : bytes) {
    // The cast matters where char is signed: the bytes of "é" (0xC3 0xA9) would be negative, fall
    // below 0x20 and be refused.
    if (static_cast<unsigned char>(c) < 0x20)
      throw std::invalid_argument("a value of the PAX request holds a control character");
  }
  return bytes;
}

// Values only, joined by US; keys are not sent.
QByteArray _plainSection(const Entries& entries) {
  QByteArray out;
  for (qsizetype i = 0; i < entries.size(); ++i) {
    // Empty values keep their separators, so later ones hold their position: "", "", "F" gives US
    // US F.
    if (i > 0) out += kUs;
    out += entries[i].second;
  }
  return out;
}

// key=value entries joined by US; no entries is one more empty field.
QByteArray _infoSection(const Entries& entries) {
  // For "Void" this puts six FS between the trace values and ETX: five from commandFrame, one from
  // here.
  if (entries.isEmpty()) return QByteArray(1, kFs);
  QByteArray out;
  for (qsizetype i = 0; i < entries.size(); ++i) {
    if (i > 0) out += kUs;
    out += entries[i].first + '=' + entries[i].second;
  }
  return out;
}

// Sent through _plainSection, so position alone tells the values apart and the two blank entries
// must stay: reference "7" and transaction "12" go out as 7 US US US 12.
Entries _traceSection(const PaymentTerminalRequest& r) {
  return {{"ReferenceNumber", _value(r.ecrRefNum.value_or(QString()))},
          {"InvoiceNumber", {}},
          {"AuthCode", {}},
          {"TransactionNumber", _value(r.transactionNum.value_or(QString()))}};
}

// Unlike the trace values, these travel with their keys, through _infoSection. One request setting
// drives both SIGN and GETSIGN.
Entries _flagsSection(const PaymentTerminalRequest& r) {
  const QByteArray sign = r.requestSignature ? "1" : "0";
  return {{"SIGN", sign}, {"TIPREQ", r.requestTip ? "1" : "0"}, {"GETSIGN", sign}, {"RECEIPTPRINT", "0"}};
}

// Expects a frame that starts with STX and has no ETX yet. ETX goes in first because the check
// byte covers it, while mid(1) leaves STX out. For STX B00 the two zeros cancel and 0x42 ^ 0x03
// gives 0x41.
QByteArray _finish(QByteArray frame) {
  frame += kEtx;
  frame += char(PaxUtils::lrc(frame.mid(1)));
  return frame;
}
}  // namespace

// ---------------------------------------------------------------------------
// Request frames
// ---------------------------------------------------------------------------

QString PaxUtils::transactionTypeCode(const QString& type) {
  // Names match case-sensitively, so "sale" gives "00".
  static const QHash<QString, QString> kCodes = {
      {QStringLiteral("Sale"), QStringLiteral("01")},     {QStringLiteral("Return"), QStringLiteral("02")},
      {QStringLiteral("Auth"), QStringLiteral("03")},     {QStringLiteral("PostAuth"), QStringLiteral("04")},
      {QStringLiteral("Adjust"), QStringLiteral("06")},   {QStringLiteral("Void"), QStringLiteral("16")},
      {QStringLiteral("Inquiry"), QStringLiteral("23")},  {QStringLiteral("IncrementalAuth"), QStringLiteral("33")},
  };
  return kCodes.value(type, QStringLiteral("00"));
}

// The sign is dropped: -12.34 gives "1234". Rounding matters because 19.99 * 100 comes out just
// below 1999 and truncation would lose a cent.
QString PaxUtils::cents(double amount) { return QString::number(qint64(std::llround(std::fabs(amount) * 100))); }

quint8 PaxUtils::lrc(const QByteArray& bytes) {
  quint8 x = 0;
  for (char c : bytes) x ^= quint8(c);
  return x;
}

// A Sale of 12.50 without a tip starts STX T00 FS 1.28 FS 01 FS 1250 FS. A control character in a
// trace value throws invalid_argument, so no frame is returned.
QByteArray PaxUtils::commandFrame(const QString& type, const PaymentTerminalRequest& r) {
  const bool saleOrAuth = type == u"Sale" || type == u"Auth";
  // An amount of zero or less goes out as an empty field, not as "0".
  Entries amount{{"TransactionAmount", r.amount > 0 ? cents(r.amount).toLatin1() : QByteArray()}};
  // The tip is a second sub-field, as in 1250 US 200; without one the US is left out too.
  if (r.tip && *r.tip > 0) amount.append({"TipAmount", cents(*r.tip).toLatin1()});
  Entries account;
  // For other types the account section stays empty and just its closing FS is written.
  if (saleOrAuth)
    account = {{"Account", {}}, {"EXPD", {}}, {"CVVCode", {}}, {"EBTtype", {}}, {"VoucherNumber", {}}, {"Force", "1"}};

  QByteArray f;
  f += kStx;
  f += "T00";
  f += kFs + kVersion + kFs + transactionTypeCode(type).toLatin1() + kFs;
  f += _plainSection(amount) + kFs;
  f += _plainSection(account) + kFs;
  f += _plainSection(_traceSection(r));
  // The first FS closes the trace section and the other four close empty ones, so this count fixes
  // where the flags land.
  f += QByteArray(5, kFs);  // AVS, cashier, commercial, MOTO/e-commerce: empty
  f += _infoSection(saleOrAuth ? _flagsSection(r) : Entries{});
  return _finish(f);
}

QByteArray PaxUtils::ebtCommandFrame(const PaymentTerminalRequest& r) {
  // Only "food", in any letter case, gives F; every other type, a missing one included, gives C.
  const QByteArray ebt = r.ebtType.value_or(QString()).toLower() == u"food" ? "F" : "C";
  const Entries account{{"Account", {}}, {"EXPD", {}}, {"CVVCode", {}}, {"EBTtype", ebt}};
  QByteArray f;
  f += kStx;
  f += "T04";
  f += kFs + kVersion + kFs + transactionTypeCode(QStringLiteral("Inquiry")).toLatin1() + kFs;
  f += kFs;  // no amount
  f += _plainSection(account) + kFs;
  f += _plainSection(_traceSection(r)) + kFs;
  f += kFs;  // one empty section
  // One empty section separates trace and flags here, against four in commandFrame, and the flags
  // are sent unconditionally.
  f += _infoSection(_flagsSection(r));
  return _finish(f);
}

// Same layout as ebtCommandFrame, but with type code 01 and the amount filled in, without a tip
// sub-field.
QByteArray PaxUtils::ebtSaleFrame(const PaymentTerminalRequest& r) {
  const QByteArray ebt = r.ebtType.value_or(QString()).toLower() == u"food" ? "F" : "C";
  const Entries amount{{"TransactionAmount", r.amount > 0 ? cents(r.amount).toLatin1() : QByteArray()}};
  const Entries account{{"Account", {}}, {"EXPD", {}}, {"CVVCode", {}}, {"EBTtype", ebt}};
  QByteArray f;
  f += kStx;
  f += "T04";
  f += kFs + kVersion + kFs + transactionTypeCode(QStringLiteral("Sale")).toLatin1() + kFs;
  f += _plainSection(amount) + kFs;
  f += _plainSection(account) + kFs;
  f += _plainSection(_traceSection(r)) + kFs;
  f += kFs;  // one empty section
  f += _infoSection(_flagsSection(r));
  return _finish(f);
}

QByteArray PaxUtils::batchCloseCommandFrame() {
  QByteArray f;
  f += kStx;
  f += "B00";
  // The last two FS enclose an empty field.
  f += kFs + kVersion + kFs + kFs;
  return _finish(f);
}

QString PaxUtils::getCommandBase64(const QString& type, const PaymentTerminalRequest& request) {
  return QString::fromLatin1(commandFrame(type, request).toBase64());
}
QString PaxUtils::getEbtCommandBase64(const PaymentTerminalRequest& request) {
  return QString::fromLatin1(ebtCommandFrame(request).toBase64());
}
QString PaxUtils::getBatchCloseCommandBase64() { return QString::fromLatin1(batchCloseCommandFrame().toBase64()); }

// ---------------------------------------------------------------------------
// Hex texts
// ---------------------------------------------------------------------------

QString PaxUtils::stringToHex(const QString& text) {
  QStringList out;
  // Works on code points, not UTF-16 units, so a character stored as a surrogate pair gives one
  // number. "A€" gives "41 20ac".
  for (char32_t c : text.toUcs4()) out.append(QString::number(uint(c), 16).rightJustified(2, u'0'));
  return out.join(u' ');
}

QString PaxUtils::hexToString(const QString& hex) {
  QString out;
  for (const QString& item : hex.split(u' ', Qt::SkipEmptyParts)) {
    bool ok = false;
    const uint code = item.toUInt(&ok, 16);
    if (!ok) throw std::invalid_argument("not a hex number");
    const char32_t c = code;
    out += QString::fromUcs4(&c, 1);
  }
  return out;
}

namespace {
// Each item must fit one byte, so "20ac", which hexToString accepts, throws invalid_argument here.
QByteArray _hexBytes(const QString& hex) {
  QByteArray out;
  for (const QString& item : hex.split(u' ', Qt::SkipEmptyParts)) {
    bool ok = false;
    const uint b = item.toUInt(&ok, 16);
    if (!ok || b > 255) throw std::invalid_argument("not a byte in hex");
    out += char(b);
  }
  return out;
}
}  // namespace

QString PaxUtils::hexToBase64(const QString& hex) { return QString::fromLatin1(_hexBytes(hex).toBase64()); }

QString PaxUtils::base64ToHex(const QString& base64) {
  const QByteArray bytes = QByteArray::fromBase64(base64.toLatin1());
  QStringList out;
  // Without the quint8 cast a signed char would widen with its sign, and 0xff would print as
  // ffffffff.
  for (char c : bytes) out.append(QStringLiteral("%1").arg(uint(quint8(c)), 2, 16, QChar(u'0')));
  return out.join(u' ');
}

// ---------------------------------------------------------------------------
// Replies
// ---------------------------------------------------------------------------

namespace {
// The sections of a whole frame, each cut into its sub-fields; position 0 is whatever precedes
// STX. The LRC is checked: a reply that is cut short or damaged is refused, never guessed at.
QList<QStringList> _cut(const QByteArray& reply) {
  const qsizetype start = reply.indexOf(kStx);
  if (start < 0) throw PaxReplyError(QStringLiteral("The PAX terminal's reply is not a POSLink frame"));
  const qsizetype end = reply.indexOf(kEtx, start + 1);
  // The check byte must follow ETX, so a reply ending at ETX also counts as cut short.
  if (end < 0 || end + 1 >= reply.size())
    throw PaxReplyError(QStringLiteral("The PAX terminal's reply is cut short"));
  // The range matches _finish: with STX at 0 and ETX at 9, mid(1, 9) covers bytes 1 to 9 and the
  // check byte is at 10.
  if (PaxUtils::lrc(reply.mid(start + 1, end - start)) != quint8(reply[end + 1]))
    throw PaxReplyError(QStringLiteral("The PAX terminal's reply is damaged (wrong check byte)"));

  QList<QStringList> sections;
  // Becomes section 0 even when empty, so the first field after STX has position 1.
  QByteArray current = reply.left(start);
  auto close = [&] {
    QStringList subs;
    // Decoding after the cuts is sound because a control byte cannot occur inside a multi-byte
    // UTF-8 character.
    for (const QByteArray& sub : current.split(kUs)) subs.append(QString::fromUtf8(sub));
    sections.append(subs);
    current.clear();
  };
  close();
  for (qsizetype i = start + 1; i < end; ++i) {
    const char c = reply[i];
    if (c == kFs || c == kStx) close();
    else current += c;
  }
  // ETX, not FS, ends the last field, so it needs its own close.
  close();
  return sections;
}

// A missing section or sub-field reads as empty text, so a whole frame with few fields still
// parses.
QString _at(const QList<QStringList>& sections, int position, int sub = 0) {
  if (position >= sections.size() || sub >= sections[position].size()) return {};
  return sections[position][sub];
}

// Text that does not parse counts as 0 instead of failing the reply.
double _number(const QString& text) {
  double v = 0;
  return NumberText::parse(text, v) ? v : 0;
}

PaxHttpResponse _head(const QList<QStringList>& s) {
  PaxHttpResponse r;
  r.status = _at(s, 1);
  r.command = _at(s, 2);
  r.version = _at(s, 3);
  r.responseCode = _at(s, 4);
  r.responseMessage = _at(s, 5);
  return r;
}
}  // namespace

PaxHttpResponse PaxUtils::parseBatchCloseResponse(const QByteArray& reply) { return _head(_cut(reply)); }

PaxHttpResponse PaxUtils::parsePaxResponse(const QByteArray& reply) {
  const QList<QStringList> s = _cut(reply);
  PaxHttpResponse r = _head(s);
  r.hostInformation = {.hostResponseCode = _at(s, 6, 0),
                       .hostResponseMessage = _at(s, 6, 1),
                       .authCode = _at(s, 6, 2),
                       .hostReferenceNumber = _at(s, 6, 3)};
  r.transactionType = _at(s, 7);
  r.amountInformation = {.approveAmount = _at(s, 8, 0),
                         .amountDue = _at(s, 8, 1),
                         .tipAmount = _at(s, 8, 2),
                         .cashBackAmount = _at(s, 8, 3),
                         .merchantFee_surchargeFee = _at(s, 8, 4),
                         .taxAmount = _at(s, 8, 5),
                         .balance1 = _at(s, 8, 6),
                         .balance2 = _at(s, 8, 7)};
  r.accountInformation = {.account = _at(s, 9, 0),
                          .entryMode = _at(s, 9, 1),
                          .expireDate = _at(s, 9, 2),
                          .ebtType = _at(s, 9, 3),
                          .voucherNumber = _at(s, 9, 4),
                          .newAccountNo = _at(s, 9, 5),
                          .cardType = _at(s, 9, 6),
                          .cardHolder = _at(s, 9, 7),
                          .cvdApprovalCode = _at(s, 9, 8),
                          .cvdMessage = _at(s, 9, 9),
                          .cardPresentIndicator = _at(s, 9, 10)};
  // The reply puts the transaction number first, whereas _traceSection sends the reference number
  // first.
  r.traceInformation = {.transactionNumber = _at(s, 10, 0), .referenceNumber = _at(s, 10, 1), .timeStamp = _at(s, 10, 2)};
  // Rejoined with "|" because getValueFromExtData ends a value at that character.
  r.additionalInformation = s.size() > 14 ? s[14].join(u'|') : QString();
  return r;
}

QString PaxUtils::cardTypeName(const QString& code) {
  static const QHash<QString, QString> kNames = {
      {QStringLiteral("01"), QStringLiteral("Visa")},     {QStringLiteral("02"), QStringLiteral("MasterCard")},
      {QStringLiteral("03"), QStringLiteral("Amex")},     {QStringLiteral("04"), QStringLiteral("Discover")},
      {QStringLiteral("05"), QStringLiteral("Diner Club")}, {QStringLiteral("07"), QStringLiteral("JCB")},
  };
  return kNames.value(code, QStringLiteral("Other"));
}

QString PaxUtils::getValueFromExtData(const QString& info, const QString& key) {
  // In "A=12|B=3", key "A" is found at 0, its value starts at 2 and the bar at 4 ends it: "12".
  // Key "B" has no bar after it and takes the rest, "3".
  const qsizetype at = info.indexOf(key + u'=');
  if (at < 0) return {};
  const qsizetype from = at + key.size() + 1;
  const qsizetype bar = info.indexOf(u'|', from);
  return bar < 0 ? info.mid(from) : info.mid(from, bar - from);
}

PaymentResponse::Ptr PaxUtils::parsePaymentResponse(const QByteArray& reply, const QString& terminalIP) {
  // Stays outside the try below, so a broken frame reaches the caller as PaxReplyError; only
  // signature errors are absorbed.
  const PaxHttpResponse pax = parsePaxResponse(reply);
  auto r = std::make_shared<PaymentResponse>();
  r->resultCode = pax.responseCode;
  r->message = pax.responseMessage;
  r->terminalIP = terminalIP;
  r->terminalPort = QStringLiteral("10009");
  r->terminalType = QStringLiteral("pax");
  r->transactionTime = Clock::instance().now().toText();
  r->transactionNumber = pax.traceInformation.transactionNumber;
  r->ecrRefNum = pax.traceInformation.referenceNumber;
  r->authCode = pax.hostInformation.authCode;
  r->cardNum = pax.accountInformation.account;
  r->nameOnCard = pax.accountInformation.cardHolder;
  r->cardType = cardTypeName(pax.accountInformation.cardType);
  // These amounts arrive in cents: approved "1150" and tip "150" give total 11.50, tip 1.50 and
  // sale 10.00.
  r->totalAmount = _number(pax.amountInformation.approveAmount) / 100;
  r->taxAmount = _number(pax.amountInformation.taxAmount) / 100;
  r->tipAmount = _number(pax.amountInformation.tipAmount) / 100;
  r->saleAmount = r->totalAmount - r->tipAmount;
  r->statusID = PaymentResponse::kApproved;
  try {
    // A reply without SIGNDATA yields empty text, which converts to an empty signature without an
    // error or a log entry.
    r->signature = convertSignDataToBase64(getValueFromExtData(pax.additionalInformation, QStringLiteral("SIGNDATA")));
  } catch (const PaxReplyError&) {
    // The transaction went through on the terminal: keep it, without the image.
    r->signature = QString();
    ErrorLog::error(QStringLiteral("PAX signature data unreadable; the transaction is kept without its image"));
  }
  r->transactionType = getValueFromExtData(pax.additionalInformation, QStringLiteral("EDCTYPE"));
  return r;
}

PaymentResponse::Ptr PaxUtils::parseEbtBalanceResponse(const QByteArray& reply) {
  const PaxHttpResponse pax = parsePaxResponse(reply);
  auto r = std::make_shared<PaymentResponse>();
  // An exact text match: a missing code reads as empty and is no success.
  r->isSuccess = pax.responseCode == u"000000";
  r->message = pax.responseMessage;
  r->ebtFoodBalance = _number(pax.amountInformation.balance2);
  r->ebtCashBalance = _number(pax.amountInformation.balance1);
  r->account = pax.accountInformation.account;
  return r;
}

// ---------------------------------------------------------------------------
// Signature image
// ---------------------------------------------------------------------------

QString PaxUtils::convertSignDataToBase64(const QString& signData) {
  if (signData.isEmpty()) return {};
  // "0,0^100,0^100,50^~" loses its end mark and splits into three items, of which the loop reads
  // two.
  const QStringList items = QString(signData).remove(QStringLiteral("^~")).split(u'^');

  QPainterPath path;
  // The last item is never drawn.
  for (qsizetype i = 0; i + 1 < items.size(); ++i) {
    const QStringList xy = items[i].split(u',');
    double x = 0, y = 0;
    if (xy.size() != 2 || !NumberText::parse(xy[0], x) || !NumberText::parse(xy[1], y))
      throw PaxReplyError(QStringLiteral("Invalid double"));
    if (i == 0) path.moveTo(x, y);
    else path.lineTo(x, y);
  }

  constexpr int kSize = 300;
  QImage image(kSize, kSize, QImage::Format_RGB32);
  image.fill(Qt::white);
  const QRectF bounds = path.boundingRect();
  // Too few points, or points all in one place, leave the image white. The check also ensures that
  // one of the two scales is finite.
  if (path.elementCount() >= 2 && (bounds.width() > 0 || bounds.height() > 0)) {
    // A straight horizontal or vertical line has no extent on one axis; infinity there lets the
    // other axis decide. Bounds of 100 by 50 give 2 and 4, and taking 2 keeps the proportions.
    const double sx = bounds.width() > 0 ? 200 / bounds.width() : INFINITY;
    const double sy = bounds.height() > 0 ? 200 / bounds.height() : INFINITY;
    const double s = std::min(sx, sy);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Set before scale(), so the shift is in image pixels. With scale 2, width 100 and left 10 it
    // is 50 - 20 = 30, and x = 10 lands at 50.
    painter.translate((kSize - bounds.width() * s) / 2 - bounds.left() * s,
                      (kSize - bounds.height() * s) / 2 - bounds.top() * s);
    painter.scale(s, s);
    painter.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
  }
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  // The format is named because a buffer has no file suffix to take it from.
  image.save(&buffer, "PNG");
  return QString::fromLatin1(png.toBase64());
}
