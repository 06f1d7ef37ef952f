/*
 * Tests the note logic below the page: saving and editing through a form, ordering, search and
 * mood filters, splitting tags and finding links in text. Store tests save forms and read the
 * result back through the state, while the tag and link tests feed tables of text to pure
 * functions. Sorting depends on change times, so the add helper advances the fixture's clock after
 * each note.
 */
#include "routine/notes.h"
#include "store/app_store.h"
#include "support/store_fixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tavelo {
namespace {

using testing::StoreFixture;

class NotesTest : public ::testing::Test {
protected:
  std::string add(const std::string& title, const std::string& content = "text") {
    NoteForm form;
    form.title = title;
    form.content = content;
    saveNoteForm(*f.store, "", form);
    f.clock.advance(60'000); // each note a minute later
    return f.state().notes[0].id;
  }
  // The defaults apply no filter: an empty search matches every note and "all" accepts any mood.
  std::vector<std::string> order(std::string_view search = "", std::string_view mood = "all") {
    std::vector<std::string> titles;
    for (const Note* n : shownNotes(f.state(), search, mood))
      titles.push_back(n->title);
    return titles;
  }
  // Dereferences the lookup directly, so the id must belong to a stored note.
  const Note& note(const std::string& id) const { return *f.state().notes.findById(id); }

  StoreFixture f;
};

using Titles = std::vector<std::string>;

TEST_F(NotesTest, PinnedFirstThenNewestChangeAndPinningKeepsTheTime) {
  const std::string a = add("a");
  const std::string b = add("b");
  const std::string c = add("c");
  EXPECT_EQ(order(), (Titles{"c", "b", "a"}));

  // A copy, not a reference, because the value is compared after the store has changed.
  const std::string aTime = note(a).updatedAt;
  pinNote(*f.store, a);
  EXPECT_EQ(note(a).updatedAt, aTime) << "pinning is no change of the note";
  pinNote(*f.store, b);
  EXPECT_EQ(order(), (Titles{"b", "a", "c"})) << "pinned ones keep their order by time";

  // Saving the form unpins and renews the time.
  NoteForm edit = formOf(note(a));
  edit.content = "changed";
  saveNoteForm(*f.store, a, edit);
  EXPECT_FALSE(note(a).pinned);
  EXPECT_GT(note(a).updatedAt, aTime);
  // The same order as before for another reason: b is now the only pinned note, and a follows
  // because saving made it the latest change.
  EXPECT_EQ(order(), (Titles{"b", "a", "c"}));
  // pinNote toggles, so this second call unpins b. With nothing pinned, time alone decides: a was
  // just saved, then c, then b.
  pinNote(*f.store, b);
  EXPECT_EQ(order(), (Titles{"a", "c", "b"}));
}

// The clock is not advanced between these saves, and the expected order is still last saved first.
TEST_F(NotesTest, SearchIgnoresCaseInTitleAndContentButNotTagsAndMoodsFilter) {
  NoteForm form;
  form.title = "Standup";
  form.content = "Notes from the meeting\nwith the team";
  form.mood = "good";
  form.tags = "work";
  saveNoteForm(*f.store, "", form);
  form = NoteForm{"École", "rentrée en septembre", "great", "school"};
  saveNoteForm(*f.store, "", form);
  form = NoteForm{"", "Groceries: milk, eggs", "", "work, errands"};
  saveNoteForm(*f.store, "", form);

  // Search and mood must both match: "e" also occurs in the other notes, but "great" leaves just
  // one. The accented rows need case folding beyond ASCII.
  struct Case {
    const char* search;
    const char* mood;
    Titles titles;
  } cases[] = {
      {"MEET", "all", {"Standup"}},
      {"standUP", "all", {"Standup"}},
      {"école", "all", {"École"}},
      {"ÉCOLE", "all", {"École"}},
      {"RENTRÉE", "all", {"École"}},
      {"work", "all", {}}, // only a tag holds it
      {"", "all", {"", "École", "Standup"}},
      {"", "good", {"Standup"}},
      {"e", "great", {"École"}},
      {"", "awful", {}},
      {"milk, EGGS", "all", {""}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(order(c.search, c.mood), c.titles) << c.search << " / " << c.mood;
}

// Pieces that are blank after trimming are dropped, so a trailing comma adds no tag.
TEST(NoteTags, SplitAtCommasTrimmedEmptiesDroppedDuplicatesKept) {
  struct Case {
    const char* text;
    std::vector<std::string> tags;
  } cases[] = {
      {"work, , ideas,work", {"work", "ideas", "work"}},
      {"", {}},
      {" , ,", {}},
      {"  personal  ", {"personal"}},
      {"a,b,", {"a", "b"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(tagsFromText(c.text), c.tags) << c.text;
}

TEST_F(NotesTest, TheFormSavesTrimmedTextsANewColourAndKeepsAnEditedOne) {
  NoteForm form;
  EXPECT_FALSE(canSave(form));
  form.title = "  ";
  form.content = " \n ";
  EXPECT_FALSE(canSave(form));
  // Saving blank texts is a no-op in the store, not merely something the form's button prevents.
  saveNoteForm(*f.store, "", form);
  EXPECT_TRUE(f.state().notes.empty());
  form.content = "  body only \n";
  EXPECT_TRUE(canSave(form)) << "content alone is enough";
  form.title = "  Title ";
  form.mood = "bad";
  form.tags = "x, y";
  saveNoteForm(*f.store, "", form);
  // Held by value, so it keeps the old fields through later updates and has to be read again after
  // the edit.
  Note n = f.state().notes[0];
  EXPECT_EQ(n.title, "Title");
  EXPECT_EQ(n.content, "body only");
  EXPECT_EQ(n.mood, "bad");
  EXPECT_EQ(n.tags, (std::vector<std::string>{"x", "y"}));
  EXPECT_EQ(n.color, "#1A1F2E");
  EXPECT_EQ(n.createdAt, n.updatedAt);

  // Gives the note a colour other than the one new notes get, so that a reset during the edit
  // would show.
  updateNote(*f.store, n.id, [](Note& x) { x.color = "#223344"; });
  NoteForm edit = formOf(f.state().notes[0]);
  EXPECT_EQ(edit.tags, "x, y");
  edit.mood = "";
  saveNoteForm(*f.store, n.id, edit);
  n = f.state().notes[0];
  EXPECT_EQ(n.color, "#223344") << "an edit keeps the note's colour";
  EXPECT_FALSE(n.mood) << "no mood is stored as none";

  deleteNote(*f.store, n.id);
  EXPECT_TRUE(f.state().notes.empty());
}

TEST(NoteLinks, OnlyHttpAndHttpsAddressesBecomeLinks) {
  using P = std::vector<std::pair<std::string, bool>>;
  // The expected pieces, joined in order, give back the whole input. An address drops a trailing
  // full stop and an unmatched closing bracket but keeps a balanced pair, as in x_(y), and it ends
  // before "<". The scheme may be in any case, needs something after its slashes and is not
  // recognised inside a word such as "xhttp".
  struct Case {
    const char* text;
    P pieces;
  } cases[] = {
      {"plain text", {{"plain text", false}}},
      {"see https://example.com/a?b=1.",
       {{"see ", false}, {"https://example.com/a?b=1", true}, {".", false}}},
      {"HTTP://Example.com\nnext", {{"HTTP://Example.com", true}, {"\nnext", false}}},
      {"(http://a.in/x_(y)) done", {{"(", false}, {"http://a.in/x_(y)", true}, {") done", false}}},
      {"<b>http://a.in</b>", {{"<b>", false}, {"http://a.in", true}, {"</b>", false}}},
      {"javascript:alert(1) file:///etc/passwd",
       {{"javascript:alert(1) file:///etc/passwd", false}}},
      {"ftp://x.org and mailto:a@b.c", {{"ftp://x.org and mailto:a@b.c", false}}},
      {"xhttp://a.in", {{"xhttp://a.in", false}}},
      {"http:// alone", {{"http:// alone", false}}},
      {"a http://one.in b https://two.in",
       {{"a ", false}, {"http://one.in", true}, {" b ", false}, {"https://two.in", true}}},
  };
  for (const Case& c : cases) {
    P pieces;
    for (const TextPiece& p : linkPieces(c.text))
      pieces.emplace_back(p.text, p.link);
    EXPECT_EQ(pieces, c.pieces) << c.text;
  }
  for (const char* url : {"http://a.in", "HTTPS://a.in/x"})
    EXPECT_TRUE(isWebLink(url)) << url;
  // The whole string is judged here, so even a leading space disqualifies an otherwise good
  // address.
  for (const char* url : {"", "http://", "javascript:alert(1)", "file:///etc", "ftp://a.in",
                          " https://a.in", "httpx://a.in"})
    EXPECT_FALSE(isWebLink(url)) << url;
}

} // namespace
} // namespace tavelo
