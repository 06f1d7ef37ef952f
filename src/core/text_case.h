#pragma once

#include <string>
#include <string_view>

namespace tavelo::text {

// UTF-8 lowered code point by code point, for the scripts records are usually written in (Latin,
// Greek, Cyrillic); other code points stay as they are, and bytes that are not UTF-8 are kept as
// code points no text holds.
std::u32string lowered(std::string_view s);

// Whether `haystack`, lowered, contains `loweredNeedle` (already lowered by `lowered`). Searching
// many records for one typed text lowers the text once; an ASCII needle is matched without
// lowering the haystack into a copy.
bool containsLowered(std::string_view haystack, std::u32string_view loweredNeedle);

// The first `count` code points of a UTF-8 text (a preview's or a sub-line's cut).
std::string firstCharacters(std::string_view s, std::size_t count);

} // namespace tavelo::text
