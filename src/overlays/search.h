#pragma once

#include "core/text_case.h"
#include "store/app_state.h"

#include <string>
#include <string_view>
#include <vector>

namespace tavelo {

// One line of the search palette: what it is (the kind, shown in its colour), its label and
// sub-line, and the page it opens.
struct SearchResult {
  std::string kind;
  std::string icon;
  std::string label;
  std::string sub;
  std::string page;
  std::string colour;
  bool operator==(const SearchResult&) const = default;
};

// A page reached by name or by a word for what it holds.
struct PageShortcut {
  const char* page;
  const char* label;
  const char* sub;
  const char* icon;
  const char* kind;
  const char* colour;
  std::vector<const char*> keywords;
};
const std::vector<PageShortcut>& pageShortcuts();

// What the palette lists for the typed text: nothing while it is blank; else a plain
// case-insensitive substring match of the text as typed (spaces around it included) over the
// page shortcuts and a few fields of each kind of record, each kind capped and in collection
// order, with a tag named after "#" at the very top.
// `cache`, when given, keeps the largest lists' texts lowered between keystrokes (the palette
// holds one while it is open); the results are the same with or without it.
class SearchCache;
std::vector<SearchResult> searchResults(const AppState& state, std::string_view typed,
                                        SearchCache* cache = nullptr);

// The texts searched in the transactions, reminders and notes, lowered once and made again only
// when their list changes: a keystroke then scans one buffer per list.
class SearchCache {
public:
  const text::LoweredTexts& transactions(const Collection<Transaction>& list);
  const text::LoweredTexts& reminders(const Collection<Reminder>& list);
  const text::LoweredTexts& notes(const Collection<Note>& list);
  // All three made for `state` ahead of the first search.
  void warm(const AppState& state);

private:
  template <class T> struct Slot {
    Collection<T> of;
    bool built = false;
    text::LoweredTexts texts;
  };
  Slot<Transaction> transactions_;
  Slot<Reminder> reminders_;
  Slot<Note> notes_;
};

// The line shown in place of results: the hint for a blank text, "No results for …" when nothing
// matched, else empty.
std::string searchEmptyText(std::string_view typed, std::size_t resultCount);

} // namespace tavelo
