#pragma once

#include <QByteArray>
#include <QString>

// Text encodings of the printer's text mode.
namespace PrinterText {

// GBK through the C library's converter; a character GBK lacks becomes "?".
QByteArray toGbk(QStringView text);

// Latin-1; a character outside it becomes "?".
QByteArray toLatin1(QStringView text);

}  // namespace PrinterText
