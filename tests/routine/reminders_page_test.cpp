/*
 * Drives the reminders page through the real shell with simulated clicks and keys, then checks
 * both what the page shows and what the store holds. The fixture supplies the store, the shell and
 * a fake platform, which hands back prepared pictures and records messages and questions. Most
 * tests fill the store first, open the page, act on it and look rows and reminders up afresh after
 * each change. Photo preparation ends in the event loop, so those tests set up the fake platform
 * before pressing the button and wait before they check the result.
 */
#include "routine/RemindersPage.h"
#include "routine/reminders.h"
#include "shell/app_shell.h"
#include "shell/page_registry.h"
#include "shell/sidebar.h"
#include "shell/theme.h"
#include "shell/ui/card_list.h"
#include "shell/ui/document_windows.h"
#include "shell/ui/fields.h"
#include "shell/ui/widgets.h"
#include "store/actions.h"
#include "support/page_fixture.h"

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace tavelo {
namespace {

// A real JPEG of the given size as a data URL, what the platform hands back for a picked file.
std::string jpegDataUrl(int width, int height) {
  // A plain picture without an alpha channel is enough: the tests compare the whole URL as text
  // and look at the size, not at the pixels.
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(QColor(200, 80, 40));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  // The buffer must be open for writing before the save; the JPEG then lands in `bytes` without
  // touching the disk.
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPEG", 75);
  return "data:image/jpeg;base64," + bytes.toBase64().toStdString();
}

// The Reminders page in the shell, on Tuesday 10 March 2026.
class RemindersPageTest : public testing::PageFixture {
protected:
  void SetUp() override {
    // The default locale is process-wide and is taken up by QLocale objects made later, so it is
    // set before the base builds anything. Month and day names such as "March 2026" and "Tue" are
    // compared literally.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    PageFixture::SetUp();
  }
  void TearDown() override {
    // The reverse of SetUp: the base is torn down while the English locale still holds, then the
    // system one returns so that later tests in the process do not inherit it.
    PageFixture::TearDown();
    QLocale::setDefault(QLocale::system());
  }

  RemindersPage& open() { return openPage<RemindersPage>("routine", "reminders", {1300, 900}); }
  std::string add(const std::string& title, const std::string& date,
                  const std::string& category = "personal", bool done = false) {
    Reminder r;
    r.title = title;
    r.date = date;
    r.category = category;
    r.type = "event";
    // Goes straight to the store, past the form, so a test can use dates and categories without
    // the form's defaults or checks.
    const std::string id = addReminder(*f.store, r).id;
    if (done)
      toggleReminder(*f.store, id);
    return id;
  }
  // Alpha, Beta and Gamma on the three days after today; Beta's id.
  std::string addThreeInARow() {
    // The dates ascend so that the rows come out as Alpha, Beta, Gamma; callers rely on Beta being
    // the middle one.
    add("Alpha", "2026-03-11");
    const std::string beta = add("Beta", "2026-03-12");
    add("Gamma", "2026-03-13");
    return beta;
  }
  // Searches the current state on each call. Use the result at once and call again after a change,
  // rather than keeping the reference.
  const Reminder& get(const std::string& id) const {
    return testing::require(f.state().reminders.findById(id), "reminder " + id);
  }

  // Finds the line by its text, separator included. With no birthday in the month nothing follows
  // the separator, hence expectations like "0 pending · " with a trailing space.
  static QString subLine(RemindersPage& page) {
    for (QLabel* l : page.findChildren<QLabel*>())
      if (l->isVisible() && l->text().contains(" pending · "))
        return l->text();
    return {};
  }
  // Null when the month on show has no such day. Hidden widgets are skipped, so a cell that is no
  // longer on screen does not match.
  static QWidget* dayCell(RemindersPage& page, const QString& dateKey) {
    for (QWidget* w : page.findChildren<QWidget*>())
      if (w->isVisible() && w->property("dateKey").toString() == dateKey)
        return w;
    return nullptr;
  }
  // Takes in visible push buttons of any kind within the cell. The month test expects 3 for a day
  // that also shows "+2 more", so that text must not be a push button.
  static std::vector<QPushButton*> chipsIn(QWidget* cell) {
    std::vector<QPushButton*> out;
    for (QPushButton* b : cell->findChildren<QPushButton*>())
      if (b->isVisible())
        out.push_back(b);
    return out;
  }
  // The list, driven as a user does: clicks at a row's parts, keys on the list.
  static ui::CardList* list(RemindersPage& page) {
    // Requires a list to exist. The page has none when there are no reminders, so use titles()
    // where the page may be empty.
    ui::CardList* l = &testing::require(page.list(), "the reminder list");
    EXPECT_TRUE(l->isVisible());
    return l;
  }
  static std::string titleAt(const ui::CardListModel* rows, int row) {
    return rows->index(row).data(Qt::DisplayRole).toString().toStdString();
  }
  // Returns the first match, so titles within a test should differ. ADD_FAILURE does not stop the
  // test; the caller goes on with -1.
  static int rowOf(RemindersPage& page, const std::string& title) {
    ui::CardListModel* rows = list(page)->cards();
    for (int i = 0; i < rows->rowCount(); ++i)
      if (titleAt(rows, i) == title)
        return i;
    ADD_FAILURE() << "no row " << title;
    return -1;
  }
  static std::vector<std::string> titles(RemindersPage& page) {
    std::vector<std::string> out;
    // No list counts as no rows here, unlike in list(), which reports a failure.
    if (!page.list())
      return out;
    ui::CardListModel* rows = page.list()->cards();
    for (int i = 0; i < rows->rowCount(); ++i)
      out.push_back(titleAt(rows, i));
    return out;
  }
  // The text a screen reader gets for the row: title, state, details, then the actions on offer.
  static QString spoken(RemindersPage& page, const std::string& title) {
    ui::CardListModel* rows = list(page)->cards();
    return rows->index(rowOf(page, title)).data(Qt::AccessibleTextRole).toString();
  }
  static std::vector<QString> badgesOf(RemindersPage& page, const std::string& title) {
    std::vector<QString> out;
    for (const ui::CardBadge& b : list(page)->cards()->card(rowOf(page, title)).badges)
      out.push_back(b.text);
    return out;
  }
  static void click(ui::CardList* l, const QRect& part) {
    // Guards against a part scrolled out of view, where a click would hit nothing or something
    // else. ASSERT leaves only this helper, so the test itself carries on after a failure.
    ASSERT_TRUE(l->viewport()->rect().contains(part));
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, part.center());
  }
  std::string currentTitle(RemindersPage& page) {
    return titleAt(list(page)->cards(), list(page)->currentIndex().row());
  }

  // Until the photos are in and the rebuilt dialog is laid out.
  [[nodiscard]] static bool waitUntilIdle(ReminderDetailDialog* detail) {
    // qWaitFor runs the event loop, which is what lets the finished photos arrive. Gives up after
    // five seconds and returns false, which callers must check.
    if (!QTest::qWaitFor([&] { return !detail->busy(); }, 5000))
      return false;
    // Not being busy does not mean laid out: events still queued, such as layout requests, are
    // delivered now so that sizes and click positions are final.
    QCoreApplication::sendPostedEvents();
    return true;
  }
};

TEST_F(RemindersPageTest, AddingThroughTheFormAttachingAPhotoAndCompletingIt) {
  RemindersPage& page = open();
  EXPECT_TRUE(shows(&page, "No reminders"));
  EXPECT_EQ(subLine(page), "0 pending · ");

  press(&page, "+ Add Reminder");
  ReminderFormDialog* form = page.formDialog();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->accessibleName(), "New Reminder");
  EXPECT_EQ(form->primaryButton()->text(), "Add Reminder");
  EXPECT_FALSE(form->primaryButton()->isEnabled());
  QLineEdit* title = named<QLineEdit>(form, "Title *");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->placeholderText(), "Reminder title…");
  QTest::keyClicks(title, "   ");
  EXPECT_FALSE(form->primaryButton()->isEnabled()) << "a blank title cannot be saved";
  // The three blanks are still in the field, so its text is "   Renew passport ". The stored title
  // below is "Renew passport": saving trims both ends.
  QTest::keyClicks(title, "Renew passport ");
  EXPECT_TRUE(form->primaryButton()->isEnabled());

  QComboBox* type = named<QComboBox>(form, "Type");
  ASSERT_NE(type, nullptr);
  EXPECT_EQ(type->currentText(), "Event");
  // Chosen by the stored value rather than the displayed text, so the check of `type` below
  // compares the same key.
  type->setCurrentIndex(type->findData("task"));
  EXPECT_EQ(named<QComboBox>(form, "Category")->currentText(), "Personal");
  ui::TimeField* time = named<ui::TimeField>(form, "Time of day");
  ASSERT_NE(time, nullptr);
  EXPECT_EQ(time->time(), "09:00");
  EXPECT_FALSE(time->isEnabled()) << "off until its box is ticked";
  QTest::mouseClick(named<ui::CheckBox>(form, "Time"), Qt::LeftButton);
  EXPECT_TRUE(time->isEnabled());
  time->setTime("17:45");
  QTest::mouseClick(form->primaryButton(), Qt::LeftButton);
  EXPECT_FALSE(form->isOpen());

  ASSERT_EQ(f.state().reminders.size(), 1u);
  const std::string id = f.state().reminders[0].id;
  EXPECT_EQ(get(id).title, "Renew passport");
  EXPECT_EQ(get(id).type, "task");
  EXPECT_EQ(get(id).category, "personal");
  // No date was entered, so this is the form's default: today on the fixture's clock.
  EXPECT_EQ(get(id).date, "2026-03-10");
  EXPECT_EQ(get(id).time, "17:45");
  EXPECT_EQ(subLine(page), "1 pending · ");
  EXPECT_EQ(shell->sidebar()->badgeText("reminders"), "1");
  EXPECT_EQ(titles(page), std::vector<std::string>{"Renew passport"});
  EXPECT_EQ(spoken(page, "Renew passport"), "Renew passport, Pending, Personal · 10 Mar 2026 · "
                                            "17:45. Actions: Complete, Delete reminder");
  // Due today is not yet overdue, and there is no photo or recurrence to mark.
  EXPECT_TRUE(badgesOf(page, "Renew passport").empty());

  // The picture: picked, prepared off the window's thread, stored, shown as a thumbnail.
  click(list(page), list(page)->textRect(0));
  ReminderDetailDialog* detail = page.detailDialog();
  ASSERT_NE(detail, nullptr);
  ASSERT_TRUE(detail->isOpen());
  EXPECT_TRUE(shows(detail, "No images — click \"Add Photo\" to attach invitations, screenshots, "
                            "etc."));
  platform.imagesToPick = {"/photos/invite.jpg"};
  // The fake platform looks each picked path up here; a path without an entry counts as a file
  // that cannot be read.
  platform.preparedImages["/photos/invite.jpg"] = jpegDataUrl(120, 80);
  press(detail, "+ Add Photo");
  EXPECT_EQ(platform.imagePicks, std::vector<bool>{true}) << "several files at once";
  // Checked before anything runs the event loop; after the wait the notice is gone.
  EXPECT_TRUE(shows(detail, "Adding photos…"));
  ASSERT_TRUE(waitUntilIdle(detail));
  EXPECT_EQ(get(id).images,
            std::vector<std::string>{platform.preparedImages["/photos/invite.jpg"]});
  EXPECT_FALSE(shows(detail, "Adding photos…"));
  // Looked up only after the wait, because the dialog is rebuilt when photos arrive.
  QAbstractButton* thumb = named<QAbstractButton>(detail, "Photo 1");
  ASSERT_NE(thumb, nullptr);
  // Thumbnails are square whatever the picture's shape; this one is 120 × 80.
  EXPECT_EQ(thumb->size(), QSize(100, 100));

  QTest::mouseClick(thumb, Qt::LeftButton);
  ui::ImageOverlay* viewer = shell->findChild<ui::ImageOverlay*>();
  ASSERT_NE(viewer, nullptr);
  ASSERT_TRUE(viewer->isVisible());
  EXPECT_EQ(viewer->imageRect().size(), QSize(120, 80)) << "never enlarged";
  // A click near the corner dismisses the viewer. The object goes away later, in the event loop,
  // so the test waits until it can no longer be found and does not use `viewer` again.
  QTest::mouseClick(viewer, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_TRUE(
      QTest::qWaitFor([&] { return shell->findChild<ui::ImageOverlay*>() == nullptr; }, 1000));

  QTest::keyClick(detail, Qt::Key_Escape);
  EXPECT_FALSE(detail->isOpen());
  EXPECT_EQ(badgesOf(page, "Renew passport"), std::vector<QString>{"📷 1"});

  // By keyboard: Space on the current row.
  ui::CardList* reminders = list(page);
  EXPECT_EQ(reminders->accessibleName(), "Reminders");
  // Qt reports a focus widget only in the active window; without this the focus check below would
  // not hold.
  QApplication::setActiveWindow(shell.get());
  reminders->setFocus();
  // With a single row, Down makes sure that it is the current one, which Space then acts on.
  QTest::keyClick(reminders, Qt::Key_Down);
  QTest::keyClick(reminders, Qt::Key_Space);
  EXPECT_TRUE(get(id).isCompleted);
  EXPECT_EQ(subLine(page), "0 pending · ");
  EXPECT_EQ(shell->sidebar()->badgeText("reminders"), "");
  // Compared with the earlier text, the state has changed, the photo count has come in after it,
  // and the first action is now Reopen.
  EXPECT_EQ(spoken(page, "Renew passport"), "Renew passport, Completed, 1 photo, Personal · 10 Mar "
                                            "2026 · 17:45. Actions: Reopen, Delete reminder");
  EXPECT_EQ(page.list(), reminders) << "the list takes new rows, it is not rebuilt";
  EXPECT_EQ(QApplication::focusWidget(), reminders);
  EXPECT_EQ(currentTitle(page), "Renew passport");
}

TEST_F(RemindersPageTest, AFileThatFailsIsReportedAndTheOthersAreStillAddedInOrder) {
  const std::string id = add("Wedding", "2026-04-02");
  RemindersPage& page = open();
  page.openDetail(id);
  ReminderDetailDialog* detail = page.detailDialog();
  ASSERT_NE(detail, nullptr);
  // The two pictures have swapped sides so that their URLs differ; equal ones would hide a wrong
  // order or the wrong photo being removed.
  const std::string first = jpegDataUrl(40, 30);
  const std::string second = jpegDataUrl(30, 40);
  // The unreadable file sits in the middle on purpose: the one after it must still be added, and
  // in its place.
  platform.imagesToPick = {"/p/card.jpg", "/p/photo.heic", "/p/venue.png"};
  platform.preparedImages = {{"/p/card.jpg", first}, {"/p/venue.png", second}};

  press(detail, "+ Add Photo");
  ASSERT_TRUE(waitUntilIdle(detail));
  EXPECT_EQ(get(id).images, (std::vector<std::string>{first, second}));
  EXPECT_EQ(detail->errors(), QStringList{"Could not read /p/photo.heic — not a picture"});
  EXPECT_TRUE(shows(detail, "Could not read /p/photo.heic — not a picture"));
  EXPECT_TRUE(platform.messages.empty()) << "shown in the dialog, not in a box";

  auto* remove = named<QAbstractButton>(detail, "Remove photo 1");
  ASSERT_NE(remove, nullptr);
  QTest::mouseClick(remove, Qt::LeftButton);
  EXPECT_EQ(get(id).images, std::vector<std::string>{second});
  // The names follow the position, not the picture: with the first gone, the second becomes "Photo
  // 1".
  EXPECT_NE(named<QAbstractButton>(detail, "Photo 1"), nullptr);
  EXPECT_EQ(named<QAbstractButton>(detail, "Photo 2"), nullptr);
}

TEST_F(RemindersPageTest, PicturesPickedBeforeTheDialogClosesAreStillStored) {
  const std::string id = add("Wedding", "2026-04-02");
  RemindersPage& page = open();
  page.openDetail(id);
  // QPointer turns null if the dialog is deleted, where a plain pointer would dangle after the
  // close.
  QPointer<ReminderDetailDialog> detail = page.detailDialog();
  platform.imagesToPick = {"/p/a.jpg", "/p/missing.jpg"};
  platform.preparedImages = {{"/p/a.jpg", jpegDataUrl(10, 10)}};
  press(detail, "+ Add Photo");
  // Closed before the event loop has run, so the result of the pick arrives with no dialog open.
  detail->close();
  // The failure message is the sign that the batch is done; the good picture is expected to be
  // stored by then.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !platform.messages.empty(); }, 5000));
  EXPECT_EQ(get(id).images.size(), 1u);
  EXPECT_EQ(platform.messages,
            std::vector<std::string>{"Could not read /p/missing.jpg — not a picture"})
      << "with nobody to show it to, the failure comes as a message";
}

TEST_F(RemindersPageTest, RowsCarryTheirBadgesAndDeleteAtOnce) {
  const std::string overdue = add("Yesterday's call", "2026-03-09");
  const std::string weekly = add("Team sync", "2026-03-12", "work");
  ReminderPatch patch;
  // add() has no parameter for recurrence, so it is patched in afterwards.
  patch.recurrence = "weekly";
  updateReminder(*f.store, weekly, patch);
  // "Personal" with a capital is not the key "personal". It stands for a category the page does
  // not know, which must still be listed, just without a colour.
  add("From quick add", "2026-03-11", "Personal");
  Reminder birthday;
  birthday.title = "Asha";
  birthday.type = "birthday";
  birthday.category = "family";
  // The birth year is stored as it is. The birthday count goes by the month, so 30 March counts in
  // March 2026, while the overdue check goes by the full date, so 1990 is past.
  birthday.date = "1990-03-30";
  addReminder(*f.store, birthday);
  RemindersPage& page = open();

  EXPECT_EQ(subLine(page), "4 pending · 🎂 1 birthday this month");
  auto overdueRows = [&] {
    int n = 0;
    for (const std::string& title : titles(page))
      for (const QString& badge : badgesOf(page, title))
        n += badge == "Overdue";
    // The comparison adds 1 for a match and 0 otherwise.
    return n;
  };
  EXPECT_EQ(overdueRows(), 2) << "yesterday's call and the 1990 birthday";
  EXPECT_EQ(badgesOf(page, "Team sync"), std::vector<QString>{"↺"});
  const QModelIndex plain = list(page)->cards()->index(rowOf(page, "From quick add"));
  EXPECT_FALSE(plain.data(ui::CardListModel::ColourRole).isValid())
      << "a category outside the six has no colour";
  const QModelIndex work = list(page)->cards()->index(rowOf(page, "Team sync"));
  EXPECT_EQ(work.data(ui::CardListModel::ColourRole).value<QColor>(),
            QColor(ui::qs(categoryColour("work"))));

  press(&page, "Family");
  EXPECT_EQ(page.filters().category, "family");
  EXPECT_EQ(titles(page), std::vector<std::string>{"Asha"});
  press(&page, "All Categories");
  EXPECT_EQ(titles(page).size(), 4u);

  // The row is looked up by title right before the click, since the filters above have changed the
  // rows.
  click(list(page), list(page)->actionRect(rowOf(page, "Yesterday's call"), "delete"));
  EXPECT_EQ(f.state().reminders.findById(overdue), nullptr);
  EXPECT_TRUE(platform.questions.empty()) << "no confirmation";
  // Of the two overdue rows only the birthday is left.
  EXPECT_EQ(overdueRows(), 1);
  EXPECT_EQ(page.detailDialog(), nullptr) << "the cross does not open the reminder";
}

TEST_F(RemindersPageTest, ClicksOnARowReachItsParts) {
  const std::string alpha = add("Alpha", "2026-03-11");
  const std::string beta = add("Beta", "2026-03-12");
  RemindersPage& page = open();
  ui::CardList* reminders = list(page);

  click(reminders, reminders->actionRect(0, "toggle"));
  EXPECT_TRUE(get(alpha).isCompleted);
  EXPECT_EQ(titles(page), (std::vector<std::string>{"Beta", "Alpha"})) << "completed last";
  EXPECT_EQ(page.detailDialog(), nullptr);
  // Alpha has moved from row 0 to row 1 by being completed, so its box is now there.
  click(reminders, reminders->actionRect(1, "toggle"));
  EXPECT_FALSE(get(alpha).isCompleted) << "the box reopens it";

  // Between the parts, nothing happens.
  const QRect box = reminders->actionRect(0, "toggle");
  // Alpha is pending again and back in row 0. The point lies 8 pixels left of its box, inside the
  // row but on none of its parts.
  QTest::mouseClick(reminders->viewport(), Qt::LeftButton, {},
                    QPoint(box.left() - 8, box.center().y()));
  EXPECT_FALSE(get(alpha).isCompleted);
  EXPECT_EQ(page.detailDialog(), nullptr);
  EXPECT_EQ(f.state().reminders.size(), 2u);

  click(reminders, reminders->textRect(1));
  ASSERT_NE(page.detailDialog(), nullptr);
  EXPECT_EQ(page.detailDialog()->reminderId(), beta);
  page.detailDialog()->close();
}

TEST_F(RemindersPageTest, KeysActOnTheCurrentRow) {
  const std::string beta = addThreeInARow();
  RemindersPage& page = open();
  ui::CardList* reminders = list(page);
  QApplication::setActiveWindow(shell.get());
  reminders->setFocus();
  EXPECT_TRUE(reminders->focusPolicy() & Qt::TabFocus) << "reached by Tab";

  // Home gives a known starting row, so the moves that follow do not depend on which row was
  // current before.
  QTest::keyClick(reminders, Qt::Key_Home);
  EXPECT_EQ(currentTitle(page), "Alpha");
  QTest::keyClick(reminders, Qt::Key_Down);
  QTest::keyClick(reminders, Qt::Key_Down);
  EXPECT_EQ(currentTitle(page), "Gamma");
  QTest::keyClick(reminders, Qt::Key_Up);
  EXPECT_EQ(currentTitle(page), "Beta");

  QTest::keyClick(reminders, Qt::Key_Return);
  ASSERT_NE(page.detailDialog(), nullptr);
  EXPECT_EQ(page.detailDialog()->reminderId(), beta);
  page.detailDialog()->close();
  // The dialog had the keyboard; the list takes it back before the next key is sent.
  reminders->setFocus();

  QTest::keyClick(reminders, Qt::Key_Delete);
  EXPECT_EQ(f.state().reminders.findById(beta), nullptr);
  EXPECT_TRUE(platform.questions.empty()) << "no confirmation";
  EXPECT_EQ(titles(page), (std::vector<std::string>{"Alpha", "Gamma"}));
  EXPECT_EQ(currentTitle(page), "Gamma") << "the row that took its place";

  // The first Delete removes Gamma and leaves Alpha as the current row, the second removes Alpha.
  // With no rows left the page drops the list, so `reminders` is not used after this.
  QTest::keyClick(reminders, Qt::Key_Delete);
  QTest::keyClick(reminders, Qt::Key_Delete);
  EXPECT_TRUE(f.state().reminders.empty());
  EXPECT_EQ(page.list(), nullptr);
  EXPECT_TRUE(shows(&page, "No reminders"));
}

TEST_F(RemindersPageTest, TheRowsFollowTheRemindersAndNothingElse) {
  const std::string beta = addThreeInARow();
  RemindersPage& page = open();
  ui::CardList* reminders = list(page);
  // Counts how often the rows are replaced as a whole, which is how the page takes in changed
  // reminders.
  QSignalSpy resets(reminders->cards(), &QAbstractItemModel::modelReset);
  EXPECT_EQ(titles(page), (std::vector<std::string>{"Alpha", "Beta", "Gamma"}));
  // The list is as tall as its three rows together, so it has nothing to scroll itself.
  EXPECT_EQ(reminders->height(), 3 * RemindersPage::kListRowHeight)
      << "the page scrolls, not the list";

  int changes = 0;
  // Shows that the unrelated change really reached the store's observers; without it, zero resets
  // could just mean that nothing happened.
  Observation counting(f.store->observe([&](const AppState&, const AppState&) { ++changes; }));
  setEyeRestIntervalMin(*f.store, 33);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(resets.count(), 0) << "another part of the store changed";

  toggleReminder(*f.store, beta);
  // Exactly one reset for one change: more would mean the rows are rebuilt needlessly, none that
  // they are stale.
  EXPECT_EQ(resets.count(), 1);
  EXPECT_EQ(page.list(), reminders);
  EXPECT_EQ(titles(page), (std::vector<std::string>{"Alpha", "Gamma", "Beta"})) << "completed last";
}

TEST_F(RemindersPageTest, TheMonthViewShowsThreeChipsADayAndFollowsTheFilters) {
  // Five on one day: three become chips and the other two are summed up as "+2 more".
  for (const char* title : {"a", "b", "c", "d", "e"})
    add(title, "2026-03-12");
  const std::string done = add("Done today", "2026-03-10", "health", true);
  RemindersPage& page = open();
  press(&page, "📅 Calendar");
  EXPECT_EQ(page.view(), "calendar");
  EXPECT_TRUE(shows(&page, "March 2026"));
  for (const char* day : {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"})
    EXPECT_TRUE(shows(&page, day)) << day;

  QWidget* twelfth = dayCell(page, "2026-03-12");
  ASSERT_NE(twelfth, nullptr);
  EXPECT_EQ(chipsIn(twelfth).size(), 3u);
  EXPECT_TRUE(shows(twelfth, "+2 more"));
  QWidget* today = dayCell(page, "2026-03-10");
  ASSERT_NE(today, nullptr);
  EXPECT_TRUE(hasStyleClass(today, "card-glow"));
  EXPECT_FALSE(hasStyleClass(twelfth, "card-glow"));

  // The five reminders on the 12th are pending and drop out; only the completed one on the 10th
  // passes. The cells are looked up again because the month may have been rebuilt.
  press(&page, "Done");
  EXPECT_TRUE(chipsIn(dayCell(page, "2026-03-12")).empty()) << "filters apply to the month too";
  const auto chips = chipsIn(dayCell(page, "2026-03-10"));
  ASSERT_EQ(chips.size(), 1u);
  EXPECT_EQ(chips[0]->toolTip(), "Done today");
  EXPECT_TRUE(hasStyleClass(chips[0], "line-through"));
  QTest::mouseClick(chips[0], Qt::LeftButton);
  ASSERT_NE(page.detailDialog(), nullptr);
  EXPECT_EQ(page.detailDialog()->reminderId(), done);
  page.detailDialog()->close();

  press(&page, "Previous month");
  EXPECT_TRUE(shows(&page, "February 2026"));
  // The grid for February does not reach as far as 10 March, so no cell carries that date.
  EXPECT_EQ(dayCell(page, "2026-03-10"), nullptr);
  // Twice, from February through March to April, so that "Today" has a month to come back from.
  press(&page, "Next month");
  press(&page, "Next month");
  EXPECT_TRUE(shows(&page, "April 2026"));
  // The month bar's "Today", not the status tab of the same text.
  press(button(&page, "Next month")->parentWidget(), "Today");
  EXPECT_TRUE(shows(&page, "March 2026"));
  // The filter set earlier is still there, which also proves that the month bar's button was
  // pressed and not the status tab.
  EXPECT_EQ(page.filters().status, "done");
}

TEST_F(RemindersPageTest, EditingACompletedReminderFromItsDetailReopensIt) {
  const std::string id = add("Pay rent", "2026-03-01", "finance", true);
  RemindersPage& page = open();
  page.openDetail(id);
  ReminderDetailDialog* detail = page.detailDialog();
  ASSERT_NE(detail, nullptr);
  press(detail, "✏️ Edit");
  EXPECT_FALSE(detail->isOpen());
  ReminderFormDialog* form = page.formDialog();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->accessibleName(), "Edit Reminder");
  EXPECT_EQ(form->primaryButton()->text(), "Update");
  EXPECT_EQ(named<QLineEdit>(form, "Title *")->text(), "Pay rent");
  EXPECT_EQ(named<QComboBox>(form, "Category")->currentText(), "Finance");
  // Saved without touching a field: the save alone reopens the reminder.
  QTest::mouseClick(form->primaryButton(), Qt::LeftButton);
  EXPECT_FALSE(get(id).isCompleted);
  EXPECT_EQ(get(id).date, "2026-03-01") << "an untouched date stays as it was";
  // Still one reminder, so the form updated the existing one instead of adding a copy.
  EXPECT_EQ(f.state().reminders.size(), 1u);
}

} // namespace
} // namespace tavelo
