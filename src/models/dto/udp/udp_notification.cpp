#include "models/dto/udp/udp_notification.h"
#include "utils/json_text.h"

#include <QStringConverter>
#include <zlib.h>

#include <tuple>

#include "utils/base64.h"
#include "utils/record_kit.h"

namespace {

// The largest payload inflated; a store event carries an order status or one menu item.
constexpr qsizetype kMaxPayloadBytes = 64 * 1024 * 1024;

const auto& _fields() {
  using T = UDPNotification;
  static const auto table = std::make_tuple(
      rec::field(&T::companyID, "companyID").key("CompanyID").required(),
      rec::field(&T::targets, "targets").key("Targets").required(),
      rec::field(&T::updateType, "updateType").key("UpdateType").required(),
      rec::field(&T::data, "data").key("Data").required(),
      rec::field(&T::beep, "beep").key("Beep"),
      rec::field(&T::timestamp, "timestamp").key("Timestamp"));
  return table;
}

}  // namespace

UDPNotification UDPNotification::fromJson(const Json& json) {
  UDPNotification message;
  rec::readFields(json, message, _fields());
  return message;
}

UDPNotification UDPNotification::fromJson(const JsonView& json) {
  UDPNotification message;
  rec::readFields(json, message, _fields());
  return message;
}

UDPNotification UDPNotification::fromText(const QByteArray& text) {
  const JsonDocument doc = JsonDocument::tryParse(text);
  if (!doc.ok()) throw MessageError("store event is not JSON: " + doc.error());
  if (!doc.root().isObject()) throw MessageError("store event is not a JSON object");
  return fromJson(doc.root());
}

Json UDPNotification::toJson() const { return rec::writeRecord(*this, _fields()); }

namespace {

// One inflate state per thread, reset between payloads: a fresh state allocates and frees its
// window for every event, which costs more than inflating a short payload.
struct InflateState {
  z_stream stream{};
  bool ready = false;
  InflateState() { ready = inflateInit(&stream) == Z_OK; }
  ~InflateState() {
    if (ready) inflateEnd(&stream);
  }
  InflateState(const InflateState&) = delete;
  InflateState& operator=(const InflateState&) = delete;
};

}  // namespace

QByteArray UDPNotification::inflate(const QByteArray& compressed) {
  thread_local InflateState state;
  if (!state.ready || inflateReset(&state.stream) != Z_OK)
    throw MessageError("store event payload: zlib is not available");
  z_stream& stream = state.stream;
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.constData()));
  stream.avail_in = static_cast<uInt>(compressed.size());
  QByteArray out;
  char buffer[16384];
  int status = Z_OK;
  while (status == Z_OK) {
    stream.next_out = reinterpret_cast<Bytef*>(buffer);
    stream.avail_out = sizeof(buffer);
    status = ::inflate(&stream, Z_NO_FLUSH);
    if (status != Z_OK && status != Z_STREAM_END) break;
    out.append(buffer, static_cast<qsizetype>(sizeof(buffer) - stream.avail_out));
    if (out.size() > kMaxPayloadBytes) status = Z_MEM_ERROR;
    if (status == Z_OK && stream.avail_in == 0 && stream.avail_out != 0) status = Z_BUF_ERROR;
  }
  const bool complete = status == Z_STREAM_END && stream.avail_in == 0;
  const std::string reason = stream.msg ? stream.msg : "";
  // Nothing of this payload stays in the kept state.
  stream.next_in = nullptr;
  stream.avail_in = 0;
  stream.next_out = nullptr;
  stream.avail_out = 0;
  if (!complete) {
    if (status == Z_MEM_ERROR) throw MessageError("store event payload is too large");
    if (status == Z_STREAM_END) throw MessageError("store event payload has data after its zlib stream");
    throw MessageError("store event payload is not a complete zlib stream" +
                       (reason.empty() ? std::string() : ": " + reason));
  }
  return out;
}

QString UDPNotification::payload() const {
  if (data.isEmpty()) return QString();
  bool ascii = true;
  for (const QChar c : data) ascii = ascii && c.unicode() < 0x80;
  const std::optional<QByteArray> decoded = ascii ? decodeBase64(data.toLatin1()) : std::nullopt;
  if (!decoded) throw MessageError("store event payload is not Base64");
  const QByteArray text = inflate(*decoded);
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString result = utf8.decode(text);
  if (utf8.hasError()) throw MessageError("store event payload is not UTF-8 text");
  return result;
}

QString UDPNotification::encodePayload(const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  uLongf size = compressBound(static_cast<uLong>(utf8.size()));
  QByteArray out(static_cast<qsizetype>(size), Qt::Uninitialized);
  if (compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(utf8.constData()),
               static_cast<uLong>(utf8.size())) != Z_OK) {
    throw MessageError("store event payload could not be compressed");
  }
  out.truncate(static_cast<qsizetype>(size));
  return QString::fromLatin1(out.toBase64());
}
