/*
 * Works the notes page as a user would: writing a note in the form dialog, searching and filtering
 * the grid, opening a note by keyboard, and pinning, editing or deleting it from its view. Notes
 * are seeded through the same save function that the form logic uses, and results are read both
 * from the widgets and from the store. The platform object records opened links and asked
 * questions, so a test can tell what the page passed on.
 */
#include "controls_check.h"
#include "routine/NotesPage.h"
#include "routine/notes.h"
#include "support/page_fixture.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace tavelo {
namespace {

class NotesPageTest : public testing::PageFixture {
protected:
  NotesPage& open() { return openPage<NotesPage>("routine", "notes"); }
  // An empty id makes saveNoteForm create a note, and the newest note is at index 0. The clock
  // moves on a minute afterwards, so that notes added in turn have distinct times to sort by.
  std::string add(const std::string& title, const std::string& content) {
    saveNoteForm(*f.store, "", NoteForm{title, content, "", ""});
    f.clock.advance(60'000);
    return f.state().notes[0].id;
  }
  std::vector<std::string> shownTitles(NotesPage& page) {
    std::vector<std::string> out;
    for (int i = 0; i < page.grid()->count(); ++i)
      out.push_back(page.grid()->noteAt(i)->title);
    return out;
  }
};

TEST_F(NotesPageTest, ANoteWrittenInTheFormIsSearchedAndFilteredByMood) {
  add("Groceries", "milk");
  NotesPage& page = open();
  press(&page, "+ New Note");
  NoteFormDialog* dialog = page.dialog();
  ASSERT_NE(dialog, nullptr);
  // The content is still empty, and saving needs some.
  EXPECT_FALSE(dialog->primaryButton()->isEnabled());
  fill(dialog, "Content *", "Notes from the meeting");
  fill(dialog, "Tags (comma-separated)", "work, , ideas,work");
  // One mood holds at a time, and pressing the chosen one clears it: good, great, none, then good
  // again.
  press(dialog, "Good");
  press(dialog, "Great");
  press(dialog, "Great"); // again: no mood
  press(dialog, "Good");
  press(dialog, "Save Note");
  ASSERT_EQ(f.state().notes.size(), 2u);
  const Note& n = f.state().notes[0];
  EXPECT_EQ(n.tags, (std::vector<std::string>{"work", "ideas", "work"}));
  EXPECT_EQ(n.mood, "good");
  EXPECT_TRUE(shows(&page, "2 notes · 0 pinned"));
  EXPECT_EQ(shownTitles(page), (std::vector<std::string>{"", "Groceries"}));

  // Matches "meeting" in the content whatever the case; the note itself has no title, hence the
  // empty string.
  QTest::keyClicks(page.searchField(), "MEET");
  EXPECT_EQ(shownTitles(page), std::vector<std::string>{""});
  page.searchField()->clear();
  press(&page, "😊 Good");
  EXPECT_EQ(shownTitles(page), std::vector<std::string>{""});
  press(&page, "😢 Awful");
  EXPECT_TRUE(shows(&page, "No notes yet"));
  EXPECT_FALSE(page.grid()->isVisible());
  testing::expectNamedAndReachable(&page, "notes");
}

TEST_F(NotesPageTest, TheOpenNoteShowsTextAsWrittenAndOpensOnlyWebLinks) {
  add("Plan", "<b>bold?</b> & more\nsee https://example.com/x.\njavascript:alert(1)");
  NotesPage& page = open();
  // Return acts on the grid's current item, so focus and current index must be set first.
  page.grid()->setFocus();
  page.grid()->setCurrentIndex(page.grid()->model()->index(0, 0));
  QTest::keyClick(page.grid(), Qt::Key_Return);
  NoteView* view = page.view();
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(view->isOpen());
  EXPECT_EQ(view->accessibleName(), "Plan");
  const QString html = view->contentLabel()->text();
  EXPECT_TRUE(html.contains("&lt;b&gt;bold?&lt;/b&gt; &amp; more<br>")) << html.toStdString();
  // The closing quote directly after the x shows that the sentence's full stop is left out of the
  // address.
  EXPECT_TRUE(html.contains("<a href=\"https://example.com/x\"")) << html.toStdString();
  EXPECT_EQ(html.count("<a "), 1) << "only the web address is a link";
  // The note was saved at 9:30, before add() moved the clock on to 9:31.
  EXPECT_TRUE(shows(view, "Updated 10/3/2026, 9:30:00 am")) << "local time (UTC here)";

  // Emits the signal directly, so the handler's own filter is tested apart from what the text
  // renders as a link.
  emit view->contentLabel()->linkActivated("https://example.com/x");
  emit view->contentLabel()->linkActivated("javascript:alert(1)");
  emit view->contentLabel()->linkActivated("file:///etc/passwd");
  EXPECT_EQ(platform.openedLinks, std::vector<std::string>{"https://example.com/x"});
}

TEST_F(NotesPageTest, TheOpenNotePinsEditsAndDeletesWithoutAsking) {
  const std::string older = add("Older", "a");
  add("Newer", "b");
  NotesPage& page = open();
  page.openNote(older);
  NoteView* view = page.view();
  ASSERT_NE(view, nullptr);
  press(view, "Pin");
  EXPECT_TRUE(f.state().notes.findById(older)->pinned);
  EXPECT_TRUE(shows(&page, "2 notes · 1 pinned"));
  EXPECT_EQ(shownTitles(page), (std::vector<std::string>{"Older", "Newer"}));
  EXPECT_TRUE(button(view, "Unpin")) << "the open view follows";

  press(view, "Edit");
  EXPECT_FALSE(view && view->isOpen());
  ASSERT_NE(page.dialog(), nullptr);
  EXPECT_EQ(page.dialog()->accessibleName(), "Edit Note");
  press(page.dialog(), "Update");
  EXPECT_FALSE(f.state().notes.findById(older)->pinned) << "saving the form unpins";

  // Edit closed the view, so the note has to be opened again.
  page.openNote(older);
  press(page.view(), "Delete");
  EXPECT_TRUE(platform.questions.empty());
  EXPECT_EQ(f.state().notes.findById(older), nullptr);
  // Either outcome counts as closed: no view at all, or one that is not open.
  EXPECT_TRUE(page.view() == nullptr || !page.view()->isOpen());
}

} // namespace
} // namespace tavelo
