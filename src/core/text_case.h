#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tavelo::text {

// UTF-8 lowered code point by code point, for the scripts records are usually written in (Latin,
// Greek, Cyrillic); other code points stay as they are, and bytes that are not UTF-8 are kept as
// code points no text holds.
std::u32string lowered(std::string_view s);

// Whether `haystack`, lowered, contains `loweredNeedle` (already lowered by `lowered`). Searching
// many records for one typed text lowers the text once; an ASCII needle is matched without
// lowering the haystack into a copy.
bool containsLowered(std::string_view haystack, std::u32string_view loweredNeedle);

// Many texts lowered once, side by side in one buffer, to be searched again and again as a
// needle is typed: a scan of one buffer instead of a walk over every record's strings.
class LoweredTexts {
public:
  // Texts are added in the order of their owners (record positions, never decreasing).
  void add(std::size_t owner, std::string_view text);
  // The first `cap` owners, each once and in order, with a text that contains `loweredNeedle`
  // (already lowered by `lowered`): the answer containsLowered gives text by text.
  std::vector<std::size_t> find(std::u32string_view loweredNeedle, std::size_t cap) const;
  std::size_t bytes() const { return buffer_.size(); }

private:
  std::string buffer_;                // the lowered texts, encoded, one after another
  std::vector<std::uint32_t> starts_; // where each text starts in buffer_
  std::vector<std::uint32_t> owners_; // whose each text is
};

// The first `count` code points of a UTF-8 text (a preview's or a sub-line's cut).
std::string firstCharacters(std::string_view s, std::size_t count);

} // namespace tavelo::text
