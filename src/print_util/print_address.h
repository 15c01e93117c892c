#pragma once

#include <QString>

// True when the text is exactly an IPv4 or IPv6 address, as printer addresses are
// stored; surrounding spaces and host names are refused.
bool isPrinterIpAddress(const QString& text);
