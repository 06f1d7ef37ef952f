/*
 * Checks a card list that asks for its rows through callbacks instead of holding them. A test
 * hands the model an identity and a function that makes a source; the model calls that function
 * when the identity has changed, and the list then asks for the description of the rows it paints.
 * The fixture records those requests, which is how the tests prove that a list of 100000 rows
 * stays cheap. The rest covers what a reset keeps, how clicks and keys map to row actions or to
 * the row itself, and the text spoken for a row.
 */
#include "shell/ui/card_list.h"

#include <QCoreApplication>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <set>
#include <string>

namespace tavelo {
namespace {

using ui::ActionLook;
using ui::CardAction;
using ui::CardList;
using ui::CardRow;
using ui::CardSource;
using ui::ListIdentity;

// With ten rows shown, the window is 10 * 50 = 500 pixels tall, so the tests know which rows can
// be on screen.
constexpr int kRowHeight = 50;
constexpr int kShownRows = 10;

// Three shapes of row, by row % 3: a check box (Space), "Edit" and "✕"; a "✓ Settle" button
// (Space) and nothing to delete; no actions at all.
CardRow rowFor(const std::string& id, int row) {
  // The id and the number come in separately, and the number alone picks the shape. A row of -1,
  // which a shifted source produces, gives -1 % 3 == -1 and lands in the default case without
  // actions.
  CardRow card;
  card.id = id;
  card.title = QStringLiteral("Row %1").arg(row);
  card.sub = QStringLiteral("Sub %1").arg(row);
  card.value = QStringLiteral("₹%1").arg(row);
  switch (row % 3) {
  case 0:
    card.badges.emplace_back("New", ui::Tone::Primary);
    card.actions.push_back(CardAction::check("toggle", false, QColor("#10B981"), "Complete"));
    // Marks the action pushed last, so it has to stand before the next push_back.
    card.actions.back().space = true;
    card.actions.push_back(CardAction::button("edit", "Edit", ActionLook::Outline));
    // The fourth argument is the spoken name: a screen reader hears "Delete row" and not the sign.
    card.actions.push_back(CardAction::button("delete", "✕", ActionLook::Danger, "Delete row"));
    break;
  case 1:
    card.state = "Due";
    card.badges.emplace_back(QStringLiteral("↺"), ui::Tone::Purple, "Repeats");
    card.actions.push_back(CardAction::button("settle", "✓ Settle", ActionLook::Primary));
    card.actions.back().space = true;
    break;
  default:
    break;
  }
  return card;
}

// A card list ten rows tall in a shown window, fed rows "r<n>" through a description function
// that records which rows it was asked for.
class CardListTest : public ::testing::Test {
protected:
  CardListTest() {
    window.resize(600, kShownRows * kRowHeight);
    // The window is the parent and deletes the list, so the fixture keeps a plain pointer.
    list = new CardList(kRowHeight, &window);
    list->setGeometry(window.rect());
  }

  // Rows whose ids start at `first`: a source shifted by one shows the same records one lower.
  CardSource source(int count, int first = 0) {
    // With first = -1, row 6 has the id "r5" and row 0 has "r-1". The set records the row asked
    // for, not the shifted number.
    CardSource s;
    s.count = count;
    s.id = [first](int row) { return "r" + std::to_string(row + first); };
    s.describe = [this, first](int row) {
      described.insert(row);
      return rowFor("r" + std::to_string(row + first), row + first);
    };
    return s;
  }
  // A second call with the default identity would leave the rows as they are, since the model
  // compares identities and not counts.
  void show(int count, const ListIdentity& identity = ListIdentity().add("all")) {
    list->cards()->update(identity, [&] { return source(count); });
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  }
  // An item view takes its mouse events on the viewport, and the rectangles used for clicks are in
  // the viewport's coordinates.
  void clickAt(const QPoint& at) { QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at); }
  QString spoken(int row) const {
    return list->cards()->index(row).data(Qt::AccessibleTextRole).toString();
  }

  QWidget window;
  CardList* list;
  std::set<int> described;
};

TEST_F(CardListTest, OnlyTheRowsOnScreenAreDescribed) {
  // Filled before the window is shown, so no painting can have asked for a description yet.
  list->cards()->update(ListIdentity().add("all"), [&] { return source(100000); });
  EXPECT_EQ(list->cards()->rowCount(), 100000);
  EXPECT_TRUE(described.empty()) << "nothing is built up front";

  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  // repaint draws at once, so the set is complete when it is read on the next line.
  list->viewport()->repaint();
  ASSERT_FALSE(described.empty());
  EXPECT_GE(*described.begin(), 0);
  // Allows rows 0 to 10: the ten that fit and one that may be partly in view.
  EXPECT_LT(*described.rbegin(), kShownRows + 1) << "only the rows on screen";

  described.clear();
  list->scrollToBottom();
  list->viewport()->repaint();
  ASSERT_FALSE(described.empty());
  // The same allowance at the other end: 100000 - 10 - 1 = 99989 is the first row that may be
  // asked for.
  EXPECT_GE(*described.begin(), 100000 - kShownRows - 1);

  described.clear();
  // 50000 % 3 is 2, the shape without actions, so the text ends after the value. Reading one row's
  // text describes that row and no other.
  EXPECT_EQ(spoken(50000), "Row 50000, Sub 50000, ₹50000");
  EXPECT_EQ(described, std::set<int>{50000});
}

TEST_F(CardListTest, TheSameIdentityKeepsTheRowsScrollAndSelection) {
  // Just the addresses of these two are used, to tell one collection from another.
  int sourceA = 0, sourceB = 0;
  const auto identity = [](const void* source, const char* filter, std::int64_t day) {
    return ListIdentity().addSource(source).add(filter).add(day);
  };
  show(200, identity(&sourceA, "all", 1));
  QSignalSpy resets(list->cards(), &QAbstractItemModel::modelReset);
  list->setCurrentIndex(list->cards()->index(40));
  list->scrollTo(list->cards()->index(40), QAbstractItemView::PositionAtTop);
  const int scrolled = list->verticalScrollBar()->value();
  // At a scroll position of zero, the later check that the position was kept would prove nothing.
  ASSERT_GT(scrolled, 0);

  bool made = false;
  EXPECT_FALSE(list->cards()->update(identity(&sourceA, "all", 1), [&] {
    made = true;
    return source(200);
  }));
  EXPECT_FALSE(made) << "the rows are not even made again";
  EXPECT_EQ(resets.count(), 0);
  EXPECT_EQ(list->currentIndex().row(), 40);
  EXPECT_TRUE(list->selectionModel()->isSelected(list->currentIndex()));
  EXPECT_EQ(list->verticalScrollBar()->value(), scrolled);

  // Any part that differs resets, once.
  struct Case {
    const char* what;
    ListIdentity identity;
  } cases[] = {
      {"another collection", identity(&sourceB, "all", 1)},
      {"another filter", identity(&sourceB, "done", 1)},
      {"another day", identity(&sourceB, "done", 2)},
  };
  // The order matters: an update is compared with the identity set before it, and each case
  // differs from its predecessor in one part, first the source, then the filter, then the day.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    resets.clear();
    EXPECT_TRUE(list->cards()->update(c.identity, [&] { return source(200); }));
    EXPECT_EQ(resets.count(), 1);
  }
}

TEST_F(CardListTest, AResetKeepsTheCurrentRowOnItsRecord) {
  show(20);
  list->setCurrentIndex(list->cards()->index(5)); // "r5"

  // One record added above: "r5" moves down a row and stays current and selected.
  list->cards()->update(ListIdentity().add("one more"), [&] { return source(21, -1); });
  // The row is found again by its id: in the shifted source, row 6 is 6 - 1 = 5, hence "r5".
  EXPECT_EQ(list->currentIndex().row(), 6);
  EXPECT_EQ(list->cards()->idAt(6), "r5");
  EXPECT_TRUE(list->selectionModel()->isSelected(list->currentIndex()));

  // Its record gone: the row that took its place.
  CardSource without = source(19);
  // Replacing the id function alone is enough to make the old record disappear, because "r5" no
  // longer matches a row; the current row then stays at position 6.
  without.id = [](int row) { return "s" + std::to_string(row); };
  list->cards()->update(ListIdentity().add("removed"), [&] { return without; });
  EXPECT_EQ(list->currentIndex().row(), 6);
  list->cards()->update(ListIdentity().add("short"), [&] { return source(3); });
  EXPECT_EQ(list->currentIndex().row(), 2) << "the last row when the list got shorter";
}

TEST_F(CardListTest, ClicksReachTheActionUnderThePointerOrTheRow) {
  show(30);
  QSignalSpy actions(list, &CardList::actionTriggered);
  QSignalSpy activated(list, &CardList::rowActivated);

  // The actions of a row lie inside it and apart from each other and from its text.
  const QRect row0 = list->visualRect(list->cards()->index(0));
  // Three actions and the text are compared pairwise below, so widening one of them into another
  // fails here.
  const QRect parts[] = {list->actionRect(0, "toggle"), list->actionRect(0, "edit"),
                         list->actionRect(0, "delete"), list->textRect(0)};
  for (std::size_t i = 0; i < std::size(parts); ++i) {
    EXPECT_FALSE(parts[i].isEmpty()) << i;
    EXPECT_TRUE(row0.contains(parts[i])) << i;
    for (std::size_t j = i + 1; j < std::size(parts); ++j)
      EXPECT_FALSE(parts[i].intersects(parts[j])) << i << " and " << j;
  }
  // An action that the row does not have gives a null rectangle, which a caller can test for. Row
  // 2 has no actions and row 1 has just "settle".
  EXPECT_TRUE(list->actionRect(2, "delete").isNull()) << "a row without the action";
  EXPECT_TRUE(list->actionRect(1, "toggle").isNull());

  struct Case {
    int row;
    QString action; // empty: the row's text
    std::string id;
  } cases[] = {
      {0, "toggle", "r0"}, {0, "edit", "r0"},   {0, "delete", "r0"},
      {3, "delete", "r3"}, {1, "settle", "r1"}, {2, {}, "r2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id + " " + c.action.toStdString());
    actions.clear();
    activated.clear();
    // The rows used are 0 to 3, well inside the ten on screen, so their rectangles can be clicked
    // without scrolling.
    clickAt(c.action.isEmpty() ? list->textRect(c.row).center()
                               : list->actionRect(c.row, c.action).center());
    if (c.action.isEmpty()) {
      EXPECT_EQ(actions.count(), 0);
      ASSERT_EQ(activated.count(), 1);
      // The first argument of both signals is the record's id, not its row number, so a handler
      // does not depend on the row's position.
      EXPECT_EQ(activated[0][0].value<std::string>(), c.id);
    } else {
      EXPECT_EQ(activated.count(), 0);
      ASSERT_EQ(actions.count(), 1);
      EXPECT_EQ(actions[0][0].value<std::string>(), c.id);
      EXPECT_EQ(actions[0][1].toString(), c.action);
    }
  }

  // A near miss beside the box, or a press on "✕" let go elsewhere, does nothing.
  actions.clear();
  activated.clear();
  const QRect box = list->actionRect(0, "toggle");
  // Eight pixels left of the box is still inside the row's height, yet it must count neither as
  // the check box nor as a click on the row.
  clickAt(QPoint(box.left() - 8, box.center().y()));
  // Press and release fall in the same row but on different parts, so neither the action nor the
  // row may fire.
  QTest::mousePress(list->viewport(), Qt::LeftButton, {}, list->actionRect(3, "delete").center());
  QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, list->textRect(3).center());
  EXPECT_EQ(actions.count(), 0);
  EXPECT_EQ(activated.count(), 0);
}

TEST_F(CardListTest, KeysActOnTheCurrentRow) {
  show(30);
  QSignalSpy actions(list, &CardList::actionTriggered);
  QSignalSpy activated(list, &CardList::rowActivated);

  list->setCurrentIndex(list->cards()->index(0));
  QTest::keyClick(list, Qt::Key_Down);
  EXPECT_EQ(list->currentIndex().row(), 1);
  QTest::keyClick(list, Qt::Key_Up);
  EXPECT_EQ(list->currentIndex().row(), 0);

  // Space runs the action marked for it, "toggle" in row 0 and "settle" in row 1. Delete and
  // Backspace need a "delete" action and do nothing without one. Return and Enter open the row
  // even when it has actions.
  struct Case {
    int row;
    Qt::Key key;
    QString action; // the action expected; empty: none
    bool activates; // rowActivated expected
  } cases[] = {
      {0, Qt::Key_Delete, "delete", false}, {0, Qt::Key_Backspace, "delete", false},
      {1, Qt::Key_Delete, {}, false},       {0, Qt::Key_Space, "toggle", false},
      {1, Qt::Key_Space, "settle", false},  {2, Qt::Key_Space, {}, false},
      {2, Qt::Key_Return, {}, true},        {0, Qt::Key_Enter, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("row " + std::to_string(c.row) + ", key " + std::to_string(c.key));
    actions.clear();
    activated.clear();
    // The current row is set afresh for each case, so a case does not depend on where the one
    // before it left off.
    list->setCurrentIndex(list->cards()->index(c.row));
    QTest::keyClick(list, c.key);
    // ASSERT, because the first entry is read below and would not exist if the count were zero.
    ASSERT_EQ(actions.count(), c.action.isEmpty() ? 0 : 1);
    if (!c.action.isEmpty()) {
      EXPECT_EQ(actions[0][0].value<std::string>(), "r" + std::to_string(c.row));
      EXPECT_EQ(actions[0][1].toString(), c.action);
    }
    ASSERT_EQ(activated.count(), c.activates ? 1 : 0);
    if (c.activates) {
      EXPECT_EQ(activated[0][0].value<std::string>(), "r" + std::to_string(c.row));
    }
  }
}

TEST_F(CardListTest, EveryRowSaysWhatItShowsAndWhatCanBeDone) {
  show(3);
  // The order is title, badges, sub-line, value, then the actions by spoken name; "Edit" was given
  // none and is read by its label.
  EXPECT_EQ(spoken(0), "Row 0, New, Sub 0, ₹0. Actions: Complete, Edit, Delete row");
  EXPECT_EQ(spoken(1), "Row 1, Due, Repeats, Sub 1, ₹1. Actions: ✓ Settle")
      << "the state after the title; a sign badge by its spoken name";
  EXPECT_EQ(spoken(2), "Row 2, Sub 2, ₹2") << "no actions, none named";

  CardRow lead;
  lead.title = "Call";
  lead.subLead = "Work";
  // The separator is part of sub itself. The two pieces are joined without anything between them,
  // so the leading space and dot are needed.
  lead.sub = " · 9 Mar 2026";
  EXPECT_EQ(lead.accessibleText(), "Call, Work · 9 Mar 2026") << "the sub-line read as one";
}

} // namespace
} // namespace tavelo
