#pragma once

// The synthetic store payload of the payload benchmarks (5,000 items), also read by the tests
// that check the text writer against the tree writer on a large payload.

#include <string>

namespace bench_support {

constexpr int kItems = 5000;
constexpr int kCategories = 50;
constexpr int kModifierGroups = 100;
constexpr int kVariantGroups = 20;

// 5,000 items (or `itemCount`) in 50 categories, all placed in one menu and half of them in a second
// one; 100 modifier groups of 6 options, 2 per item; 20 variant groups of 3 sizes, one per fifth
// item; 40 staff; the store settings of a small payload.
std::string makeSynthetic(int itemCount = kItems);

// The synthetic store of `itemCount` items made a self-order store, as the guest front ends read
// it: both menus and every category for self order, the first menu's items all in its first
// category, and a picture for every item (at an address on loopback that answers nothing).
std::string makeSelfOrderStore(int itemCount);

}  // namespace bench_support
