/*
 * Shows PersonFilter in a real window and checks its chips against the people in a store. Adding,
 * renaming or deleting a person goes through the store actions, and the filter must rebuild its
 * chips and its own visibility during that call. Clicks go through the chips themselves, with a
 * signal spy separating a user's choice from a value set in code.
 */
#include "shell/person_filter.h"
#include "shell/theme.h"
#include "store/actions.h"
#include "support/store_fixture.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace tavelo {
namespace {

using testing::StoreFixture;

class PersonFilterTest : public ::testing::Test {
protected:
  PersonFilterTest() {
    window.resize(800, 200);
    new QVBoxLayout(&window);
  }
  // Returns the id the store gave the person, which is also the key of the chip.
  static std::string addRavi(AppStore& store) {
    Person p;
    p.name = "Ravi";
    p.avatar = "👦";
    p.color = "#EC4899";
    p.relationship = "Child";
    return addPerson(store, p).id;
  }
  PersonFilter* make(bool everyone) { return make(*f.store, everyone); }
  // The window owns the filter as its parent, so a test need not delete it. Taking the store as an
  // argument lets one test use a fresh store for each case.
  PersonFilter* make(AppStore& store, bool everyone) {
    auto* filter = new PersonFilter(store, "all", everyone, &window);
    window.layout()->addWidget(filter);
    window.show();
    QCoreApplication::processEvents(); // widgets added to a shown window appear on the next turn
    return filter;
  }
  // Chip order is kept, so the tests also pin down that Everyone comes first and self before the
  // others.
  static QStringList texts(const PersonFilter* filter) {
    QStringList out;
    for (QPushButton* b : filter->chips())
      out << b->text();
    return out;
  }

  StoreFixture f;
  QWidget window;
};

TEST_F(PersonFilterTest, ChipsFollowThePeopleAndShowNothingForOnePersonWithoutEveryone) {
  // One person without Everyone leaves a single choice, so no chips are built at all; adding
  // either Everyone or Ravi makes at least two.
  struct Case {
    bool everyone;
    bool secondPerson;
    QStringList chips;
  } cases[] = {
      {false, false, {}},
      {true, false, {"👥 Everyone", "😊 Me"}},
      {false, true, {"😊 Me", "👦 Ravi"}},
      {true, true, {"👥 Everyone", "😊 Me", "👦 Ravi"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chips.join(", ").toStdString());
    StoreFixture own;
    if (c.secondPerson)
      addRavi(*own.store);
    PersonFilter* filter = make(*own.store, c.everyone);
    EXPECT_EQ(texts(filter), c.chips);
    EXPECT_EQ(filter->isVisible(), !c.chips.isEmpty());
    // Deleted by hand because own ends with this round, while the window would keep the filter,
    // and its reference to that store, until the test is over.
    delete filter;
  }
}

TEST_F(PersonFilterTest, APersonAddedLaterGetsAChipAndTheHiddenFilterAppears) {
  PersonFilter* filter = make(false);
  EXPECT_FALSE(filter->isVisible());
  const std::string ravi = addRavi(*f.store);
  EXPECT_TRUE(filter->isVisible());
  EXPECT_EQ(texts(filter), (QStringList{"😊 Me", "👦 Ravi"}));
  updatePerson(*f.store, "self", [](Person& p) { p.name = "Asha"; });
  EXPECT_EQ(texts(filter)[0], "😊 Me") << "self is always shown as Me";
  // Back to one person without Everyone, so the filter hides again.
  deletePerson(*f.store, ravi);
  EXPECT_FALSE(filter->isVisible());
}

TEST_F(PersonFilterTest, ThePressedChipIsReportedAndActiveInItsOwnColour) {
  const std::string ravi = addRavi(*f.store);
  PersonFilter* filter = make(true);
  QSignalSpy changed(filter, &PersonFilter::changed);
  QPushButton* everyone = filter->chipFor("all");
  QPushButton* raviChip = filter->chipFor(QString::fromStdString(ravi));
  ASSERT_NE(raviChip, nullptr);
  EXPECT_TRUE(everyone->property("active").toBool());
  // Everyone is active through the property alone, whereas a person's chip also carries a style
  // sheet with that person's colour while active.
  EXPECT_TRUE(everyone->styleSheet().isEmpty()) << "Everyone has the standard active look";

  QTest::mouseClick(raviChip, Qt::LeftButton);
  ASSERT_EQ(changed.count(), 1);
  EXPECT_EQ(changed[0][0].toString().toStdString(), ravi);
  EXPECT_TRUE(raviChip->property("active").toBool());
  EXPECT_TRUE(raviChip->isChecked());
  EXPECT_FALSE(everyone->property("active").toBool());
  // #EC4899 as the border and at alpha 0x20 behind.
  EXPECT_TRUE(raviChip->styleSheet().contains(cssColor(QColor(0xEC, 0x48, 0x99, 0x20))));
  EXPECT_TRUE(
      raviChip->styleSheet().contains("border: 1px solid " + cssColor(QColor(0xEC, 0x48, 0x99))));

  // Setting the value moves the active look like a click does, but emits nothing, so code can set
  // it from a changed handler without a loop.
  filter->setValue("all");
  EXPECT_EQ(changed.count(), 1) << "setting the value does not report it";
  EXPECT_TRUE(raviChip->styleSheet().isEmpty());
  EXPECT_TRUE(everyone->isChecked());
}

} // namespace
} // namespace tavelo
