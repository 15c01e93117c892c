#pragma once

#include <QString>

// Horizontal alignment of a receipt cell.
enum class Alignment { left = 0, right = 1, center = 2 };

// "Alignment.left", "Alignment.right" or "Alignment.center".
QString alignmentName(Alignment alignment);
