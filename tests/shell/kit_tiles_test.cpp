/*
 * Puts stat tiles, short lists and card buttons into a real active window, sends them mouse,
 * keyboard and accessibility input, and checks the signals, focus, names, layout and painted
 * pixels that result. The fixture owns the window; a test hands its widget to add(), which gives
 * it to the window and waits until that is active, since focus and Tab depend on it. Tests of
 * navigation also build a store, hook the widget to it and read the opened page back from its
 * state. Such a store is local to the test and goes before the window, so nothing may activate the
 * widget after the test body.
 */
#include "shell/theme.h"
#include "shell/ui/tiles.h"
#include "store/actions.h"
#include "support/store_fixture.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <cstdlib>
#include <gtest/gtest.h>

namespace tavelo::ui {
namespace {

// A shown window with a button ahead of whatever the test adds, so Tab order can be checked.
class KitTiles : public ::testing::Test {
protected:
  KitTiles() {
    auto* c = new QVBoxLayout(&window);
    // Made before any tested widget, so it comes first in the window's Tab chain and gives Tab a
    // known starting point.
    before = new QPushButton("Before", &window);
    c->addWidget(before);
  }
  // The layout reparents the widget to the window, which then deletes it. The pointer comes back
  // with its own type, so a test can create and add a widget in one expression.
  template <class W> W* add(W* widget) {
    window.layout()->addWidget(widget);
    window.show();
    window.activateWindow();
    // QApplication::focusWidget() is null while no window of the application is active, so the
    // focus checks would fail without this wait.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    QCoreApplication::processEvents(); // widgets added to a shown window appear on the next turn
    EXPECT_TRUE(widget->isVisible());
    return widget;
  }

  // Lives until the fixture is torn down and deletes its children then, the button below included;
  // no test deletes a widget itself.
  QWidget window;
  QPushButton* before;
};

TEST_F(KitTiles, ATileWithAPageIsActivatedByClickEnterAndSpace) {
  auto* tile = add(new StatTile("💊", "Doses today", "3/4", "1 left", "medications"));
  QSignalSpy spy(tile, &StatTile::activated);
  // Qt reports the main Return key and the keypad's Enter as different keys, so a tile has to
  // handle both.
  const std::function<void()> ways[] = {
      [&] { QTest::mouseClick(tile, Qt::LeftButton); },
      [&] { QTest::keyClick(tile, Qt::Key_Return); },
      [&] { QTest::keyClick(tile, Qt::Key_Enter); },
      [&] { QTest::keyClick(tile, Qt::Key_Space); },
  };
  for (const auto& activate : ways) {
    // Emptied for each way, so a size of 1 means this way fired exactly once, and not on both
    // press and release.
    spy.clear();
    activate();
    ASSERT_EQ(spy.size(), 1);
    EXPECT_EQ(spy.front().front().toString(), "medications");
  }

  spy.clear();
  QTest::keyClick(tile, Qt::Key_A);
  // The press lands inside the tile and the release at (-5, -5) in the tile's own coordinates,
  // past its top left corner. The press alone must not fire, and leaving before the release
  // cancels the click.
  QTest::mousePress(tile, Qt::LeftButton);
  QTest::mouseRelease(tile, Qt::LeftButton, {}, QPoint(-5, -5));
  QTest::mouseClick(tile, Qt::RightButton);
  EXPECT_EQ(spy.size(), 0) << "other keys, a release outside and the right button do nothing";
}

TEST_F(KitTiles, TabReachesOnlyTilesThatLeadSomewhere) {
  auto* plain = add(new StatTile({}, "Streak", "5 days"));
  auto* link = add(new StatTile({}, "Reminders", "2", {}, "reminders"));
  QSignalSpy spy(plain, &StatTile::activated);
  // The Tab chain is before, plain, link. One Tab that lands on link therefore shows that plain
  // was skipped.
  before->setFocus();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), link) << "the plain card is passed over";
  // These events go straight to the plain tile whatever has the focus, so the tile itself has to
  // ignore them.
  QTest::mouseClick(plain, Qt::LeftButton);
  QTest::keyClick(plain, Qt::Key_Return);
  EXPECT_EQ(spy.size(), 0);

  link->setPageId({});
  EXPECT_EQ(link->focusPolicy(), Qt::NoFocus) << "an emptied page id makes a plain card again";
  plain->setPageId("habits");
  EXPECT_EQ(plain->focusPolicy(), Qt::StrongFocus);
  // The spy has watched this tile from the start and stood at 0, so the one signal comes from this
  // key.
  QTest::keyClick(plain, Qt::Key_Space);
  EXPECT_EQ(spy.size(), 1);
}

TEST_F(KitTiles, AScreenReaderSeesAButtonNamedByLabelAndValue) {
  auto* tile = add(new StatTile("💳", "Spent this month", "₹4,100", {}, "money"));
  // Label and value are joined by a space; the icon is left out of the name.
  EXPECT_EQ(tile->accessibleName(), "Spent this month ₹4,100");
  StatCard* card = tile;
  card->setValue("₹4,500"); // pages that keep a StatCard* still rename the tile
  EXPECT_EQ(tile->accessibleName(), "Spent this month ₹4,500");

  QAccessibleInterface* a = QAccessible::queryAccessibleInterface(tile);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->role(), QAccessible::Button);
  EXPECT_EQ(a->text(QAccessible::Name), "Spent this month ₹4,500");
  QAccessibleActionInterface* actions = a->actionInterface();
  ASSERT_NE(actions, nullptr);
  QSignalSpy spy(tile, &StatTile::activated);
  actions->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(spy.size(), 1) << "pressed through the screen reader";

  tile->setPageId({});
  // The interface fetched before setPageId is asked again, so the role has to follow the tile's
  // present page id and not be settled when the interface is made.
  EXPECT_NE(a->role(), QAccessible::Button);
  EXPECT_EQ(tile->accessibleName(), "Spent this month") << "a plain card is named by its label";
}

TEST_F(KitTiles, ActivationOpensThePageInTheStore) {
  testing::StoreFixture f;
  setModule(*f.store, "health");
  auto* tile = add(new StatTile("🌙", "Sleep", "7.5 h", {}, "sleep"));
  // Connects the tile to the store, so that the key press below ends as a page change in the
  // state.
  tile->opensPageIn(*f.store);
  QTest::keyClick(tile, Qt::Key_Return);
  EXPECT_EQ(f.state().page, "sleep");
}

// Names come in the order of the row widgets, so comparing the list checks order as well as text.
QStringList rowNames(const ShortList& list) {
  QStringList names;
  for (const ListRow* r : list.rowWidgets())
    names << r->accessibleName();
  return names;
}

TEST_F(KitTiles, ShortListShowsTheFirstRowsAndCountsThemAll) {
  auto* list = add(new ShortList("Upcoming bills", 3, "Nothing due"));
  EXPECT_EQ(list->accessibleName(), "Upcoming bills");
  EXPECT_EQ(list->accessibleDescription(), "Nothing due");
  EXPECT_TRUE(list->emptyLabel()->isVisible());

  std::vector<ShortList::Row> rows;
  // Five records against a limit of 3: rowCount() gives 5, shownCount() 3, and the description
  // names both. A row's name joins title, badge and right text and skips what is empty, hence
  // "Rent, ₹100" but "Power, Tomorrow, ₹100".
  for (const char* name : {"Rent", "Power", "Water", "Phone", "Internet"})
    rows.push_back({"🧾", name, "₹100", {}, "cyan", {}, {}, false});
  rows[1].badge = "Tomorrow";
  rows[1].badgeColour = "amber";
  rows[2].badge = "Mine";
  rows[2].badgeColour = "#EC4899";
  list->setRows(rows);
  EXPECT_EQ(list->rowCount(), 5);
  EXPECT_EQ(list->shownCount(), 3);
  EXPECT_EQ(rowNames(*list),
            (QStringList{"Rent, ₹100", "Power, Tomorrow, ₹100", "Water, Mine, ₹100"}));
  EXPECT_EQ(list->accessibleDescription(), "5 items, 3 shown");
  EXPECT_FALSE(list->emptyLabel()->isVisible());
  // The mark belongs to the last row shown, here Water, and not to the last record, Internet.
  EXPECT_TRUE(list->rowWidgets().back()->property("last").toBool());

  list->setRows({{{}, "Gas", {}, {}, "cyan", {}, {}, false}});
  EXPECT_EQ(rowNames(*list), QStringList{"Gas"}) << "rows are replaced, not added";
  // findChildren also counts hidden widgets, so the three old rows must have left the list by the
  // time setRows returns.
  EXPECT_EQ(list->findChildren<ListRow*>().size(), 1);
  EXPECT_EQ(list->accessibleDescription(), "1 item");

  list->setRows({});
  EXPECT_EQ(list->shownCount(), 0);
  EXPECT_TRUE(list->emptyLabel()->isVisible());
  // The list is already empty here, so a new empty text has to reach the description without
  // another setRows.
  list->setEmptyText("All paid");
  EXPECT_EQ(list->accessibleDescription(), "All paid");
}

// Rows paint their own texts: the right text red on an overdue row and quiet on others, a badge
// in its own colour, and a long text cut short before the right text, never over it.
TEST_F(KitTiles, ShortListRowsPaintTheirTextsBadgeAndOverdueFigure) {
  // Chosen before the list is built and the tokens are read, so the rows paint with the same
  // colours the test looks for.
  applyTheme(false);
  const ThemeTokens& t = currentTokens();
  window.resize(420, 300);
  auto* list = add(new ShortList("Bills", 4, "Nothing"));
  // The fields run icon, title, right text, badge, badge colour, sub-line, page id, overdue.
  ShortList::Row late{"🧾", "Rent", "2026-03-01", "Mine", "#EC4899", {}, {}, true};
  ShortList::Row plain{{}, QString(60, 'W'), "₹1,000.00", {}, "cyan", "monthly", {}, false};
  list->setRows({late, plain});
  // Delivers the pending layout requests now, so the rows have their sizes before they are grabbed
  // as images.
  QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  // Text is smoothed at its edges: its colour within a little, where it is mostly opaque.
  const auto near = [](const QColor& a, const QColor& b) {
    // For #EC4899, which is 236, 72, 153, this takes red from 212 up, green 48 to 96 and blue 129
    // to 177.
    return a.alpha() > 160 && std::abs(a.red() - b.red()) <= 24 &&
           std::abs(a.green() - b.green()) <= 24 && std::abs(a.blue() - b.blue()) <= 24;
  };
  // Looks at the columns from `from` up to but not including `to`, over the full height, so the
  // two halves of a row share no pixel.
  const auto count = [&](const QImage& image, const QColor& colour, int from, int to) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = from; x < to; ++x)
        n += near(image.pixelColor(x, y), colour);
    return n;
  };
  ListRow* first = list->rowWidgets()[0];
  const QImage overdue = first->grab().toImage();
  const int w = overdue.width();
  EXPECT_GT(count(overdue, t.red, w / 2, w), 0) << "the overdue date in red";
  EXPECT_GT(count(overdue, QColor("#EC4899"), w / 2, w), 0) << "the badge in its colour";

  ListRow* second = list->rowWidgets()[1];
  EXPECT_GT(second->sizeHint().height(), first->sizeHint().height()) << "room for the sub-line";
  const QImage quiet = second->grab().toImage();
  EXPECT_EQ(count(quiet, t.red, 0, quiet.width()), 0);
  EXPECT_GT(count(quiet, t.text2, quiet.width() / 2, quiet.width()), 0) << "the amount, quiet";
  EXPECT_GT(count(quiet, t.text3, 0, quiet.width() / 2), 0) << "the sub-line";
  // Sixty wide letters must not force the row, and with it the list, beyond the given width.
  EXPECT_LE(second->minimumSizeHint().width(), list->width()) << "the long text may shrink";
}

TEST_F(KitTiles, ShortListActionIsOneButtonInItsHeader) {
  auto* list = add(new ShortList("Today's doses", 4, "No doses today"));
  EXPECT_EQ(list->action(), nullptr);
  QPushButton* action = list->setAction("See all");
  // A caller may keep the pointer from the first call, as the click below does.
  EXPECT_EQ(list->setAction("View all"), action) << "set again, the same button is renamed";
  EXPECT_EQ(action->text(), "View all");
  EXPECT_EQ(action->accessibleName(), "View all: Today's doses");
  QSignalSpy spy(list, &ShortList::actionClicked);
  QTest::mouseClick(action, Qt::LeftButton);
  EXPECT_EQ(spy.size(), 1);
}

TEST_F(KitTiles, ARenamedTileKeepsItsFigureInItsName) {
  auto* tile = add(new StatTile("✅", "Net saved", "₹0", {}, "reports"));
  tile->setLabel("⚠️", "Net deficit");
  EXPECT_EQ(tile->accessibleName(), "Net deficit ₹0");
  QStringList texts;
  // The visible label is in capitals while the accessible name keeps the given case, so the
  // on-screen text is looked up as "NET DEFICIT".
  for (QLabel* l : tile->findChildren<QLabel*>())
    texts << l->text();
  EXPECT_TRUE(texts.contains("NET DEFICIT"));
  EXPECT_TRUE(texts.contains("⚠️"));
  EXPECT_FALSE(texts.contains("NET SAVED"));
}

TEST_F(KitTiles, ShortListRowsWithAPageAreButtonsOthersAreNot) {
  testing::StoreFixture f;
  auto* list = add(new ShortList("Up next", 4, "Nothing"));
  // Called before any row exists, so it has to hold for rows set later too.
  list->opensPagesIn(*f.store);
  ShortList::Row plain{"🔄", "Gym", "₹1500", {}, "cyan", {}, {}, false};
  ShortList::Row link{"🔔", "Pay rent", "2026-03-09", {}, "cyan", "monthly", "reminders", true};
  list->setRows({plain, link});
  QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  const ListRow* plainRow = list->rowWidgets()[0];
  ListRow* linkRow = list->rowWidgets()[1];
  EXPECT_EQ(plainRow->focusPolicy(), Qt::NoFocus);
  EXPECT_EQ(linkRow->focusPolicy(), Qt::StrongFocus);
  EXPECT_EQ(linkRow->accessibleName(), "Pay rent, monthly, 2026-03-09, overdue");
  EXPECT_TRUE(hasStyleClass(linkRow, "list-item-alert"));
  EXPECT_FALSE(hasStyleClass(plainRow, "list-item-alert"));

  QAccessibleInterface* a = QAccessible::queryAccessibleInterface(linkRow);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->role(), QAccessible::Button);
  QSignalSpy spy(list, &ShortList::rowActivated);
  ASSERT_NE(a->actionInterface(), nullptr);
  // Four attempts follow: the accessible press and Enter on the linked row count, the key and the
  // click on the plain row do not. The signal carries the row's index, 1, and its page id.
  a->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  QTest::keyClick(linkRow, Qt::Key_Enter);
  QTest::keyClick(const_cast<ListRow*>(plainRow), Qt::Key_Enter);
  QTest::mouseClick(const_cast<ListRow*>(plainRow), Qt::LeftButton);
  ASSERT_EQ(spy.size(), 2) << "the plain row leads nowhere";
  EXPECT_EQ(spy[0][0].toInt(), 1);
  EXPECT_EQ(spy[0][1].toString(), "reminders");
  EXPECT_EQ(f.state().page, "reminders");

  // A click that replaces the rows leaves the clicked row alive until the event is done.
  setPage(*f.store, "routine-home");
  // The rows are dropped in the middle of the click's own signal, yet the page must still open.
  // linkRow may be gone after that click and is not used again.
  QObject::connect(list, &ShortList::rowActivated, list, [list] { list->setRows({}); });
  QTest::mouseClick(linkRow, Qt::LeftButton);
  EXPECT_EQ(f.state().page, "reminders");
  EXPECT_EQ(list->shownCount(), 0);
}

// A card that is one button is as tall as the lines it holds, in a page's column among others.
TEST_F(KitTiles, ACardButtonIsAsTallAsItsLines) {
  // A QPushButton takes its size hint from its text and icon, not from a layout placed on it, so
  // the height of the two lines has to be supplied by the card itself.
  QPushButton* card = cardButton("Polio, 2026-03-20", "card");
  card->layout()->addWidget(cardText("Polio", "text-sm font-semibold", card));
  QLabel* second = cardText("2026-03-20", "text-xs text-3", card);
  card->layout()->addWidget(second);
  add(card);
  // Room to spare, taken by a stretch below: the card gets what it asks for.
  static_cast<QVBoxLayout*>(window.layout())->addStretch(1);
  window.resize(400, 400);
  QCoreApplication::processEvents();
  EXPECT_GE(card->height(), card->layout()->minimumSize().height());
  // The label's geometry is relative to the card. Its bottom must lie at least a text line down,
  // so it is not squashed flat, and no lower than the card's height.
  EXPECT_GE(second->geometry().bottom(), second->fontMetrics().height());
  EXPECT_LE(second->geometry().bottom(), card->height()) << "the second line inside the card";
  EXPECT_EQ(card->accessibleName(), "Polio, 2026-03-20");
}

} // namespace
} // namespace tavelo::ui
