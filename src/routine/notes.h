#pragma once

#include "note_records.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavelo {

class AppStore;
struct AppState;

struct NoteMood {
  std::string_view key;
  std::string_view emoji;
  std::string_view label;
};
inline constexpr std::array<NoteMood, 5> kNoteMoods{{{"great", "😄", "Great"},
                                                     {"good", "😊", "Good"},
                                                     {"okay", "😐", "Okay"},
                                                     {"bad", "😔", "Bad"},
                                                     {"awful", "😢", "Awful"}}};
// The mood of that key, or null.
const NoteMood* noteMood(std::string_view key);
// What every note saved from the new-note form is coloured.
inline constexpr std::string_view kNewNoteColor = "#1A1F2E";

// Store actions: each is one change and one write.

// Gives the note a new id, createdAt and updatedAt = now; puts it first.
Note addNote(AppStore& store, Note note);
// Edits a copy of the note and renews updatedAt.
void updateNote(AppStore& store, const std::string& id, const std::function<void(Note&)>& edit);
void deleteNote(AppStore& store, const std::string& id);
// Flips pinned; updatedAt stays.
void pinNote(AppStore& store, const std::string& id);

// The notes whose title or content holds `search` (ignoring case; every note when it is empty)
// and whose mood is `mood` ("all": any); pinned first, then by updatedAt, newest first.
std::vector<const Note*> shownNotes(const AppState& state, std::string_view search,
                                    std::string_view mood);
// Whether `haystack` holds `needle`, ignoring case (ASCII and the common Unicode letters).
bool containsIgnoringCase(std::string_view haystack, std::string_view needle);

// The tag field split at commas: pieces trimmed, empty ones dropped, duplicates kept.
std::vector<std::string> tagsFromText(std::string_view text);

// A piece of a note's text: plain text, or a web link (http or https) to open.
struct TextPiece {
  std::string text;
  bool link = false;
};
// The text cut into plain pieces and the http(s) links within it. A link runs to the next white
// space or "<>\"", less trailing punctuation that ends a sentence.
std::vector<TextPiece> linkPieces(std::string_view text);
// Whether the address is one the system browser may open: http or https with something after.
bool isWebLink(std::string_view url);

// What the add / edit form holds, as typed.
struct NoteForm {
  std::string title;
  std::string content;
  std::string mood; // a mood key, or "" for none
  std::string tags; // comma-separated
};
NoteForm formOf(const Note& note);
// A title or content that is not blank.
bool canSave(const NoteForm& form);
// Saves the form as a new note (empty editId) or over the one with that id: texts trimmed, the
// tags split, a new note's colour "#1A1F2E" (an edited note keeps its own), and unpinned either
// way. Does nothing when the form cannot be saved.
void saveNoteForm(AppStore& store, const std::string& editId, const NoteForm& form);

} // namespace tavelo
