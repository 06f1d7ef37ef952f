/*
 * Stores notes, filters and orders them for display, and splits their text into plain and link
 * pieces. The dialog's contents reach the store through saveNoteForm, which parses the tag text
 * and calls addNote or updateNote. Both set updatedAt, and shownNotes sorts on it, so an edited
 * note moves up among its pinned or unpinned peers. For links, linkPieces finds a start, linkEnd
 * finds the end and isWebLink decides whether the span counts.
 */
#include "notes.h"

#include "core/text.h"
#include "core/text_case.h"
#include "store/actions.h"
#include "store/app_store.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

namespace tavelo {

namespace {

// Only the text is lowered, and only A to Z, so the prefix has to be given in lower case.
bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size())
    return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i])
      return false;
  }
  return true;
}

// Where a link that starts at `at` ends.
std::size_t linkEnd(std::string_view text, std::size_t at) {
  std::size_t end = at;
  while (end < text.size()) {
    const char c = text[end];
    if (c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\v' || c == '<' ||
        c == '>' || c == '"')
      break;
    ++end;
  }
  // A sentence's full stop or a closing bracket after the address is not part of it.
  constexpr std::string_view trailing = ".,;:!?'";
  // A closing bracket is dropped only while the span has more ")" than "(". An address ending in
  // "x_(y)" keeps its bracket, while "x_(y))." loses the full stop and then one bracket. The
  // counts are taken again at each step because the end has moved.
  while (end > at && (trailing.find(text[end - 1]) != std::string_view::npos ||
                      (text[end - 1] == ')' &&
                       std::count(text.begin() + static_cast<std::ptrdiff_t>(at),
                                  text.begin() + static_cast<std::ptrdiff_t>(end), '(') <
                           std::count(text.begin() + static_cast<std::ptrdiff_t>(at),
                                      text.begin() + static_cast<std::ptrdiff_t>(end), ')'))))
    --end;
  return end;
}

} // namespace

const NoteMood* noteMood(std::string_view key) {
  for (const NoteMood& m : kNoteMoods)
    if (m.key == key)
      return &m;
  return nullptr;
}

Note addNote(AppStore& store, Note note) {
  note.id = store.newId();
  note.createdAt = store.nowTimestamp();
  note.updatedAt = note.createdAt;
  updateState(store, [&](AppState& s) { s.notes = s.notes.prepended(note); });
  return note;
}

void updateNote(AppStore& store, const std::string& id, const std::function<void(Note&)>& edit) {
  const std::string now = store.nowTimestamp();
  updateState(store, [&](AppState& s) {
    s.notes = s.notes.updatedById(id, [&](Note& n) {
      edit(n);
      // Set after the edit runs, so it overrides whatever the edit put there.
      n.updatedAt = now;
    });
  });
}

void deleteNote(AppStore& store, const std::string& id) {
  updateState(store, [&](AppState& s) { s.notes = s.notes.removedById(id); });
}

void pinNote(AppStore& store, const std::string& id) {
  updateState(store, [&](AppState& s) {
    // Does not go through updateNote, so updatedAt stays and an unpinned note falls back to its
    // former place in the order.
    s.notes = s.notes.updatedById(id, [](Note& n) { n.pinned = !n.pinned; });
  });
}

bool containsIgnoringCase(std::string_view haystack, std::string_view needle) {
  if (needle.empty())
    return true;
  return text::containsLowered(haystack, text::lowered(needle));
}

std::vector<const Note*> shownNotes(const AppState& state, std::string_view search,
                                    std::string_view mood) {
  // Lowered once here rather than for each note, as containsIgnoringCase would do.
  const std::u32string needle = text::lowered(search);
  std::vector<const Note*> out;
  for (const Note& n : state.notes) {
    // A note without a mood compares unequal to every key, so it appears only under "all".
    if (mood != "all" && n.mood != mood)
      continue;
    if (!needle.empty() && !text::containsLowered(n.title, needle) &&
        !text::containsLowered(n.content, needle))
      continue;
    out.push_back(&n);
  }
  // The timestamps are all written the same way, so their texts sort as their instants do.
  std::stable_sort(out.begin(), out.end(), [](const Note* a, const Note* b) {
    if (a->pinned != b->pinned)
      return a->pinned;
    return a->updatedAt > b->updatedAt;
  });
  return out;
}

std::vector<std::string> tagsFromText(std::string_view text) {
  std::vector<std::string> tags;
  std::size_t start = 0;
  // Because start may equal the size, the text after a final comma is still read, and substr
  // accepts that position. For "a,,b" the pieces are "a", an empty one that is dropped, and "b";
  // start is then 5, past the size of 4, and the loop ends.
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find(',', start), text.size());
    std::string tag = text::trimmed(text.substr(start, end - start));
    if (!tag.empty())
      tags.push_back(std::move(tag));
    start = end + 1;
  }
  return tags;
}

bool isWebLink(std::string_view url) {
  // The address must be longer than its scheme, so a bare scheme is not a link.
  for (std::string_view scheme : {std::string_view("http://"), std::string_view("https://")})
    if (startsWithIgnoringCase(url, scheme) && url.size() > scheme.size())
      return true;
  return false;
}

// Joined in order, the pieces give back the whole text. "See", a space, an address and a full stop
// become three pieces: the words with the space, the link, and the full stop.
std::vector<TextPiece> linkPieces(std::string_view text) {
  std::vector<TextPiece> pieces;
  std::size_t plainStart = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    // A scheme in the middle of a word does not start a link. The cast is needed because isalnum
    // is undefined for negative char values, which bytes beyond ASCII can be.
    const bool wordStart = i == 0 || !std::isalnum(static_cast<unsigned char>(text[i - 1]));
    if (wordStart && (text[i] == 'h' || text[i] == 'H')) {
      const std::string_view rest = text.substr(i);
      const std::size_t end = linkEnd(text, i);
      // The test is made on the trimmed span, so a scheme followed only by a full stop shrinks to
      // the bare scheme and stays plain.
      if (isWebLink(text.substr(i, end - i)) &&
          (startsWithIgnoringCase(rest, "http://") || startsWithIgnoringCase(rest, "https://"))) {
        if (i > plainStart)
          pieces.push_back({std::string(text.substr(plainStart, i - plainStart)), false});
        pieces.push_back({std::string(text.substr(i, end - i)), true});
        // Both positions jump past the link, so its characters are not repeated as plain text and
        // punctuation cut off by linkEnd opens the next plain piece.
        i = plainStart = end;
        continue;
      }
    }
    ++i;
  }
  if (plainStart < text.size())
    pieces.push_back({std::string(text.substr(plainStart)), false});
  return pieces;
}

NoteForm formOf(const Note& n) {
  NoteForm form{n.title, n.content, n.mood.value_or(""), {}};
  // Joined in the form tagsFromText splits, so trimmed tags without commas survive opening and
  // saving unchanged.
  for (std::size_t i = 0; i < n.tags.size(); ++i)
    form.tags += (i ? ", " : "") + n.tags[i];
  return form;
}

bool canSave(const NoteForm& form) {
  return !text::trimmed(form.title).empty() || !text::trimmed(form.content).empty();
}

void saveNoteForm(AppStore& store, const std::string& editId, const NoteForm& form) {
  if (!canSave(form))
    return;
  auto fill = [&](Note& n) {
    n.title = text::trimmed(form.title);
    n.content = text::trimmed(form.content);
    n.mood = form.mood.empty() ? std::nullopt : std::optional<std::string>(form.mood);
    n.tags = tagsFromText(form.tags);
    n.pinned = false;
  };
  if (editId.empty()) {
    Note n;
    fill(n);
    // Set only for a new note, so an edit keeps the colour the note already has.
    n.color = std::string(kNewNoteColor);
    addNote(store, std::move(n));
  } else {
    updateNote(store, editId, fill);
  }
}

} // namespace tavelo
