/*
 * Covers the emergency record without its page: merging members into the store, the path from
 * stored info to form and back, the rows shown for reading, and the HTML card. The form holds one
 * contact where the record holds a list, and saving writes the list back with one entry or none.
 * Typed text is stored as it is and escaped when the card is built.
 */
#include "health/emergency.h"
#include "store/app_store.h"
#include "support/store_fixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tavelo {
namespace {

using testing::StoreFixture;

// The second call names just the allergies, so the blood group from the first must survive. A
// member without a field of its own, here "insurer", is kept in extra.
TEST(EmergencyInfo, SetMergesOnlyTheNamedMembersAndKeepsUnknownOnes) {
  StoreFixture f;
  setEmergencyInfo(*f.store, json::Object{{"bloodGroup", "O+"}, {"insurer", "Star"}});
  setEmergencyInfo(*f.store, json::Object{{"allergies", "Penicillin"}});
  const EmergencyInfo& info = f.state().emergencyInfo.get();
  EXPECT_EQ(info.bloodGroup, "O+");
  EXPECT_EQ(info.allergies, "Penicillin");
  ASSERT_EQ(info.extra.size(), 1u);
  EXPECT_EQ(info.extra[0].first, "insurer");
}

// A contact needs a name or a phone. The relation never decides, but is stored with a contact that
// is kept.
TEST(EmergencyForm, OneContactKeptOnlyWithANameOrAPhone) {
  struct Case {
    const char* name;
    const char* relation;
    const char* phone;
    bool kept;
  } cases[] = {
      {"Asha", "Sister", "98450 12345", true},
      {"", "Sister", "", false}, // a relation alone is dropped
      {"", "", "112", true},
      {"Asha", "", "", true},
      {"", "", "", false},
  };
  for (const Case& c : cases) {
    StoreFixture f;
    // Another source wrote three contacts: saving leaves one at most.
    setEmergencyInfo(*f.store,
                     json::Object{{"contacts", json::Array{json::Object{{"name", "A"}},
                                                           json::Object{{"name", "B"}},
                                                           json::Object{{"name", "C"}}}}});
    // Taken from a record with three contacts: "A" fills the form, and the save below drops "B"
    // and "C" because it replaces the whole list.
    EmergencyForm form = formOf(f.state().emergencyInfo.get());
    EXPECT_EQ(form.contactName, "A") << "the form shows the first";
    form.contactName = c.name;
    form.contactRelation = c.relation;
    form.contactPhone = c.phone;
    saveEmergencyForm(*f.store, form);
    const std::vector<EmergencyContact>& contacts = f.state().emergencyInfo->contacts;
    // Asserted with the exact count because contacts[0] is read next.
    ASSERT_EQ(contacts.size(), c.kept ? 1u : 0u) << c.name << "/" << c.relation << "/" << c.phone;
    if (c.kept) {
      EXPECT_EQ(contacts[0].name, c.name);
      EXPECT_EQ(contacts[0].relation, c.relation);
      EXPECT_EQ(contacts[0].phone, c.phone);
    }
  }
}

// Outer spaces and the final line break survive, so editing again shows the text as it was
// entered.
TEST(EmergencyForm, TextsAreStoredUntrimmed) {
  StoreFixture f;
  EmergencyForm form;
  form.bloodGroup = " B- ";
  form.allergies = "Nuts\nLatex\n";
  form.organDonor = true;
  saveEmergencyForm(*f.store, form);
  const EmergencyInfo& info = f.state().emergencyInfo.get();
  EXPECT_EQ(info.bloodGroup, " B- ");
  EXPECT_EQ(info.allergies, "Nuts\nLatex\n");
  EXPECT_TRUE(info.organDonor);
}

TEST(EmergencyRows, FallbacksAndTheFirstContactOnly) {
  EmergencyInfo empty;
  std::vector<std::string> shown;
  // Label and value are joined so that one comparison covers the texts, the order and the number
  // of rows.
  for (const EmergencyRow& r : emergencyRows(empty))
    shown.push_back(r.label + "=" + r.value);
  EXPECT_EQ(shown, (std::vector<std::string>{"Blood group=Not set", "Allergies=None recorded",
                                             "Conditions=None recorded", "Current medications=—",
                                             "Doctor=Not set", "Emergency contact=Not set",
                                             "Organ donor=No"}));

  EmergencyInfo info;
  info.doctorName = "Rao";
  // The first contact has a phone and nothing else and still wins over the complete second one.
  info.contacts = {{"", "", "112", {}}, {"Second", "Friend", "999", {}}};
  info.notes = "Carries an inhaler";
  info.organDonor = true;
  const std::vector<EmergencyRow> rows = emergencyRows(info);
  // Seven fixed rows plus the notes, which get a row when they hold text.
  ASSERT_EQ(rows.size(), 8u);
  // The separators belong to a fixed pattern and stay when a part is empty, hence the trailing "·
  // " here and the empty brackets below.
  EXPECT_EQ(rows[4].value, "Rao · ") << "a doctor without a phone";
  EXPECT_EQ(rows[5].value, " () · 112") << "a contact with a phone only";
  EXPECT_EQ(rows[6].value, "Yes");
  EXPECT_EQ(rows[7].label, "Notes");
}

TEST(EmergencyCard, EveryTypedTextIsEscaped) {
  // A line feed becomes a break and a carriage return disappears, so Windows line ends give one
  // break and not two.
  EXPECT_EQ(htmlText("<b>A&B</b> \"x\" 'y'\nz\r"),
            "&lt;b&gt;A&amp;B&lt;/b&gt; &quot;x&quot; &#39;y&#39;<br>z");
  EmergencyInfo info;
  info.bloodGroup = "<img src=x>";
  info.allergies = "</td></tr></table><script>alert(1)</script>";
  const std::string html = emergencyCardHtml(info, "Ann <Lee>");
  EXPECT_EQ(html.find("<img"), std::string::npos);
  EXPECT_EQ(html.find("<script"), std::string::npos);
  // Finding no raw tag would also hold if the text had been dropped; the escaped form shows that
  // it is still there.
  EXPECT_NE(html.find("&lt;/td&gt;&lt;/tr&gt;&lt;/table&gt;&lt;script&gt;"), std::string::npos);
  EXPECT_NE(html.find("&lt;img src=x&gt;"), std::string::npos);
  EXPECT_NE(html.find("Ann &lt;Lee&gt;"), std::string::npos);
}

} // namespace
} // namespace tavelo
