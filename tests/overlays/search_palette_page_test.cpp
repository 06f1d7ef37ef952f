/*
 * Drives the search palette through a whole shell with simulated keys and clicks, then checks
 * which page the store ends up on. Each test seeds the store, builds the shell with start(), opens
 * the palette by Ctrl+K or the sidebar button and reads it back through palette(). The shell makes
 * a palette for each opening and drops it some time after closing, so a reference to one is good
 * for a single opening. Whether search is wanted is held apart from the widget, which is why tests
 * ask both searchOpen() and palette().
 */
#include "overlays/SearchPalette.h"
#include "routine/reminders.h"
#include "shell/sidebar.h"
#include "shell/ui/card_list.h"
#include "store/pin.h"
#include "support/page_fixture.h"

#include <QTest>
#include <functional>

namespace tavelo {
namespace {

class SearchPaletteTest : public testing::PageFixture {
protected:
  // The shell on the Medications page, with a few records to find.
  AppShell& start() {
    for (const char* title : {"Pay zeta rent", "Zeta dentist", "Call mum"}) {
      Reminder r;
      r.title = title;
      r.category = "personal";
      r.date = "2026-03-12";
      addReminder(*f.store, r);
    }
    setModule(*f.store, "health");
    updateSettings(*f.store, [](Settings& s) { s.tourCompleted = true; }); // a returning user
    shell = std::make_unique<AppShell>(*f.store, platform);
    shell->resize(1200, 800);
    shell->show();
    return *shell;
  }
  // Null while no palette exists, which includes the time search is wanted but the shell is
  // locked.
  SearchPalette* palette() { return qobject_cast<SearchPalette*>(shell->searchView()); }
  void ctrlK() {
    // The key goes to whichever widget has focus, as from a real keyboard, and to the shell itself
    // when none has.
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : shell.get();
    QTest::keyClick(target, Qt::Key_K, Qt::ControlModifier);
  }
  // The reference dies with this opening; call again after a close.
  SearchPalette& openPalette() {
    ctrlK();
    SearchPalette* p = palette();
    testing::require(p, "the search palette");
    QApplication::processEvents();
    return *p;
  }
  static QStringList labels(SearchPalette& p) {
    QStringList out;
    for (const SearchResult& r : p.shown())
      out << QString::fromStdString(r.label);
    return out;
  }
};

TEST_F(SearchPaletteTest, OpensEmptyListsWhatIsTypedAndAClickOpensItsPage) {
  start();
  SearchPalette& p = openPalette();
  EXPECT_TRUE(p.isVisible());
  EXPECT_TRUE(p.field()->text().isEmpty());
  EXPECT_EQ(p.field()->placeholderText(), "Search everything…");
  EXPECT_TRUE(shows(&p, "Type to search across all modules"));
  // Asks the window for its focus widget, since the application-wide one also depends on the
  // window being active.
  EXPECT_TRUE(QTest::qWaitFor([&] { return p.window()->focusWidget() == p.field(); }, 1000))
      << (p.window()->focusWidget() ? p.window()->focusWidget()->metaObject()->className() : "none")
      << " "
      << (p.window()->focusWidget() ? p.window()->focusWidget()->accessibleName().toStdString()
                                    : "");

  QTest::keyClicks(p.field(), "zeta");
  // The reminder added later is listed first; "Call mum" does not match.
  EXPECT_EQ(labels(p), (QStringList{"Zeta dentist", "Pay zeta rent"}));
  EXPECT_FALSE(shows(&p, "Type to search across all modules"));
  EXPECT_LE(p.results()->height(), 400);

  // Typing appends, so the field now holds "zetaqq"; setText below replaces the whole text.
  QTest::keyClicks(p.field(), "qq");
  EXPECT_TRUE(shows(&p, "No results for \"zetaqq\""));
  p.field()->setText("zeta");

  ui::CardList* list = p.results();
  // Row 1 is "Pay zeta rent". The click goes to the viewport because visualRect answers in
  // viewport coordinates.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                    list->visualRect(list->model()->index(1, 0)).center());
  EXPECT_EQ(f.state().page, "reminders");
  EXPECT_EQ(f.state().module, "health") << "the module is not changed";
  EXPECT_FALSE(shell->searchOpen());
  EXPECT_TRUE(QTest::qWaitFor([&] { return palette() == nullptr; }, 1000));

  SearchPalette& again = openPalette();
  EXPECT_TRUE(again.field()->text().isEmpty()) << "the typed text is not kept";
}

TEST_F(SearchPaletteTest, ArrowsMoveTheHighlightAndEnterOpensIt) {
  start();
  SearchPalette& p = openPalette();
  QTest::keyClicks(p.field(), "e"); // shortcuts and reminders
  // The moves below need a row 2 to reach.
  ASSERT_GE(p.shown().size(), 3u);
  EXPECT_EQ(p.highlighted(), 0) << "the first by default";
  QTest::keyClick(p.field(), Qt::Key_Up);
  EXPECT_EQ(p.highlighted(), 0);
  QTest::keyClick(p.field(), Qt::Key_Down);
  QTest::keyClick(p.field(), Qt::Key_Down);
  EXPECT_EQ(p.highlighted(), 2);
  QTest::keyClick(p.field(), Qt::Key_Up);
  EXPECT_EQ(p.highlighted(), 1);
  // More presses than there are rows, so the highlight is pushed against the end.
  for (std::size_t i = 0; i < p.shown().size() + 2; ++i)
    QTest::keyClick(p.field(), Qt::Key_Down);
  EXPECT_EQ(p.highlighted(), static_cast<int>(p.shown().size()) - 1) << "stays on the last";
  // Copied now, because Enter closes the palette the results belong to.
  const std::string page = p.shown().back().page;
  QTest::keyClick(p.field(), Qt::Key_Return);
  EXPECT_EQ(f.state().page, page);
  EXPECT_FALSE(shell->searchOpen());

  SearchPalette& blank = openPalette();
  QTest::keyClick(blank.field(), Qt::Key_Return);
  EXPECT_TRUE(shell->searchOpen()) << "Enter with nothing listed does nothing";
}

TEST_F(SearchPaletteTest, ClosesByEscapeOutsideClickTheButtonAndCtrlK) {
  start();
  const std::string page = f.state().page;
  // The position in this array is the "closer" number in a failure message: 0 is Escape in the
  // field, 4 is Ctrl+K pressed again.
  const std::function<void(SearchPalette&)> closers[] = {
      [](SearchPalette& p) { QTest::keyClick(p.field(), Qt::Key_Escape); },
      [&](SearchPalette&) { QTest::keyClick(shell->sidebar(), Qt::Key_Escape); }, // anywhere
      [](SearchPalette& p) { QTest::mouseClick(&p, Qt::LeftButton, {}, QPoint(5, 5)); },
      [](SearchPalette& p) { QTest::mouseClick(button(&p, "⌘K"), Qt::LeftButton); },
      [](SearchPalette& p) { QTest::keyClick(p.field(), Qt::Key_K, Qt::ControlModifier); },
  };
  int n = 0;
  for (const auto& close : closers) {
    SearchPalette& p = openPalette();
    QTest::keyClicks(p.field(), "zeta");
    close(p);
    EXPECT_FALSE(shell->searchOpen()) << "closer " << n;
    // Reads the palette after closing, so it must come before the wait below, during which the
    // widget goes away.
    EXPECT_FALSE(p.isVisible()) << "closer " << n;
    EXPECT_TRUE(QTest::qWaitFor([&] { return palette() == nullptr; }, 1000)) << "closer " << n;
    ++n;
  }
  EXPECT_EQ(f.state().page, page) << "closing opens nothing";
  EXPECT_EQ(button(shell.get(), "⌘K"), nullptr);
}

TEST_F(SearchPaletteTest, PressedWhileLockedItOpensAfterTheUnlock) {
  // Set before start(), so that the shell comes up locked.
  setPin(*f.store, pin::hash("2580"));
  start();
  ASSERT_TRUE(shell->locked());
  ctrlK();
  EXPECT_TRUE(shell->searchOpen());
  EXPECT_EQ(palette(), nullptr) << "nothing over the lock screen";
  shell->unlock();
  ASSERT_NE(palette(), nullptr);
  EXPECT_TRUE(palette()->isVisible());

  QTest::keyClicks(palette()->field(), "zeta");
  // The PIN is taken away and set anew to bring the lock back while the palette is open with text
  // in it.
  disablePin(*f.store);
  setPin(*f.store, pin::hash("2580")); // locks again
  EXPECT_TRUE(QTest::qWaitFor([&] { return palette() == nullptr; }, 1000));
  EXPECT_TRUE(shell->searchOpen()) << "still wanted";
  shell->unlock();
  ASSERT_NE(palette(), nullptr);
  // The unlock built a new palette, so the wish to search survives the lock but the typed text
  // does not.
  EXPECT_TRUE(palette()->field()->text().isEmpty());
}

TEST_F(SearchPaletteTest, TheSidebarButtonOpensIt) {
  start();
  QTest::mouseClick(shell->sidebar()->searchButton(), Qt::LeftButton);
  ASSERT_NE(palette(), nullptr);
  EXPECT_TRUE(palette()->isVisible());
}

} // namespace
} // namespace tavelo
