/*
 * Drives the emergency page through its own buttons and fields and checks what it shows, what
 * reaches the store and what is sent to print. The page has a reading view, an edit form and a
 * big-text view. The form's text belongs to the open page and reaches the store on Save, so tests
 * compare both sides. The last test skips the page: it writes the card to a PDF and reads the text
 * back.
 */
#include "health/EmergencyPage.h"
#include "health/emergency.h"
#include "host/print_document.h"
#include "support/page_fixture.h"
#include "support/pdf_text.h"

#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tavelo {
namespace {

using testing::require;

class EmergencyPageTest : public testing::PageFixture {
protected:
  // Opening again gives a page with a fresh form, which the cancel test depends on.
  EmergencyPage& open() { return openPage<EmergencyPage>("health", "emergency"); }
  // The value shown under a row's label.
  static QString rowValue(QWidget* page, const QString& label) {
    // Hidden labels remain in the widget tree, so visibility is checked as well as the name. A
    // missing row comes back as readable text, which makes the failed comparison name the label.
    for (QLabel* l : page->findChildren<QLabel*>())
      if (l->isVisible() && l->accessibleName() == label)
        return l->text();
    return "no row " + label;
  }
};

// Notes have no fallback text; with nothing recorded their row is left out altogether.
TEST_F(EmergencyPageTest, NothingRecordedShowsTheFallbacks) {
  EmergencyPage& page = open();
  EXPECT_EQ(rowValue(&page, "Blood group"), "Not set");
  EXPECT_EQ(rowValue(&page, "Allergies"), "None recorded");
  EXPECT_EQ(rowValue(&page, "Current medications"), "—");
  EXPECT_EQ(rowValue(&page, "Emergency contact"), "Not set");
  EXPECT_EQ(rowValue(&page, "Organ donor"), "No");
  EXPECT_FALSE(shows(&page, "NOTES"));
}

TEST_F(EmergencyPageTest, EditingSavesAsTypedWithOneContact) {
  EmergencyPage& page = open();
  press(&page, "Edit info");
  fill(&page, "Blood group", "O+ ");
  fill(&page, "Allergies", "Penicillin");
  fill(&page, "Relation", "Sister"); // a relation alone makes no contact
  press(&page, "Save");
  EXPECT_FALSE(page.editing());
  EXPECT_EQ(f.state().emergencyInfo->bloodGroup, "O+ ");
  EXPECT_TRUE(f.state().emergencyInfo->contacts.empty());
  EXPECT_EQ(rowValue(&page, "Emergency contact"), "Not set");

  // The first save stored no contact, yet the form still holds "Sister". Adding a phone is now
  // enough for a contact, and its empty name leaves the space before the bracket in " (Sister) ·
  // 112".
  press(&page, "Edit info");
  fill(&page, "Phone", "112");
  fill(&page, "Notes", "<b>inhaler</b>");
  press(&page, "Save");
  ASSERT_EQ(f.state().emergencyInfo->contacts.size(), 1u);
  EXPECT_EQ(rowValue(&page, "Emergency contact"), " (Sister) · 112");
  EXPECT_EQ(rowValue(&page, "Notes"), "<b>inhaler</b>") << "shown as typed, not as markup";
  for (QLabel* l : page.findChildren<QLabel*>()) {
    if (l->text() == "<b>inhaler</b>") {
      // The text alone proves little: a QLabel returns the same string when it renders it as
      // markup. The format is what shows that the tags appear literally.
      EXPECT_EQ(l->textFormat(), Qt::PlainText);
    }
  }
}

// Cancel leaves the store and the rows alone but does not reset the form, so the next edit on this
// page goes on from "AB+".
TEST_F(EmergencyPageTest, CancelKeepsTheTypedValuesUntilThePageIsOpenedAgain) {
  EmergencyPage& page = open();
  press(&page, "Edit info");
  fill(&page, "Blood group", "AB+");
  press(&page, "Cancel");
  EXPECT_EQ(f.state().emergencyInfo->bloodGroup, "");
  EXPECT_EQ(rowValue(&page, "Blood group"), "Not set");
  press(&page, "Edit info");
  EXPECT_EQ(named<QLineEdit>(&page, "Blood group")->text(), "AB+");

  EmergencyPage& again = open();
  press(&again, "Edit info");
  EXPECT_EQ(named<QLineEdit>(&again, "Blood group")->text(), "");
}

TEST_F(EmergencyPageTest, BigTextShowsBloodAllergiesConditionsAndTheFirstContactOnly) {
  EmergencyPage& page = open();
  press(&page, "Open big-text mode");
  ASSERT_TRUE(page.bigText());
  EXPECT_TRUE(shows(&page, "—"));
  // One for allergies and one for conditions; the dash above is the missing blood group.
  EXPECT_EQ(count(&page, "None recorded"), 2);
  EXPECT_FALSE(shows(&page, "EMERGENCY CONTACT"));
  press(&page, "Close");
  EXPECT_FALSE(page.bigText());

  EmergencyInfo info;
  info.bloodGroup = "B-";
  info.currentMedications = "Metformin";
  info.contacts = {{"Asha", "Sister", "98450 12345", {}}, {"Ravi", "Friend", "999", {}}};
  // The store changes while the page is open, and the big-text view opened next has to show the
  // new values.
  f.store->change([&](const AppState& s) {
    AppState next = s;
    next.emergencyInfo = info;
    return next;
  });
  press(&page, "Open big-text mode");
  EXPECT_TRUE(shows(&page, "B-"));
  EXPECT_TRUE(shows(&page, "EMERGENCY CONTACT"));
  EXPECT_TRUE(shows(&page, "Asha (Sister)"));
  EXPECT_TRUE(shows(&page, "98450 12345"));
  EXPECT_FALSE(shows(&page, "Ravi (Friend)"));
  EXPECT_FALSE(shows(&page, "Metformin"));
}

TEST_F(EmergencyPageTest, PrintCardSendsAWalletSizedEscapedDocument) {
  // Recorded before the page opens. The script tag lets the last check see whether typed text
  // reaches the print document as markup.
  setEmergencyInfo(*f.store, json::Object{{"bloodGroup", "A+"}, {"allergies", "<script>x"}});
  EmergencyPage& page = open();
  press(&page, "🖨 Print card");
  ASSERT_EQ(platform.printed.size(), 1u);
  EXPECT_DOUBLE_EQ(platform.printed[0].widthMm, 85.6);
  EXPECT_DOUBLE_EQ(platform.printed[0].heightMm, 54);
  EXPECT_EQ(platform.printed[0].html.find("<script>"), std::string::npos);
}

// Renders the card at its real size and extracts the text, so it covers what a reader sees and not
// just the HTML.
TEST(EmergencyCardPdf, ThePrintedCardSaysWhatWasTyped) {
  EmergencyInfo info;
  info.bloodGroup = "O+";
  info.allergies = "Peanuts & <latex>";
  info.conditions = "Asthma";
  info.doctorName = "Rao";
  info.doctorPhone = "080 2222";
  info.contacts = {{"Asha", "Sister", "98450 12345", {}}};
  QTemporaryDir dir;
  const QString path = dir.filePath("card.pdf");
  ASSERT_TRUE(writeHtmlPdf(path, QString::fromStdString(emergencyCardHtml(info, "Ann")),
                           QSizeF(kWalletCardWidthMm, kWalletCardHeightMm)));
  QString text = testing::PdfText::of(path);
  // With the whitespace gone, the expected strings below are written without spaces too: "080
  // 2222" is looked for as "0802222".
  text.remove(QRegularExpression(QStringLiteral("\\s"))); // Qt's fonts map a space to a tab
  for (const char* expected :
       {"EMERGENCYCARD", "Ann", "Bloodgroup", "O+", "Peanuts&<latex>", "Asthma", "Rao·0802222",
        "Asha(Sister)·9845012345", "Organdonor", "No"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(expected)))
        << expected << " in " << text.toStdString();
  // Escaping must happen once. Escaped twice, the entity itself would be printed in place of the
  // bracket.
  EXPECT_FALSE(text.contains("&lt;")) << "escaped in the document, plain on the card";
}

} // namespace
} // namespace tavelo
