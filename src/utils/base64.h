#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

// Strict Base64 (the standard alphabet) read with a lookup table, for texts that arrive many
// times a second (store events). It accepts what QByteArray::fromBase64Encoding accepts with
// AbortOnBase64DecodingErrors and gives the same bytes: '=' only at the end, and then as many
// as make the length a multiple of four; unpadded input is read as if padded. Anything else
// (a sign outside the alphabet, white space inside, too much padding) gives nothing.
std::optional<QByteArray> decodeBase64(QByteArrayView text);
