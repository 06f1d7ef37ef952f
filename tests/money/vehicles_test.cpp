/*
 * Checks the vehicle rules beneath the page, with no window involved: expiry badges, selection and
 * list order, deletion, the forms, file recognition and storage of large documents. Rule tests
 * build an AppState or a single record by hand and call one function on it. Store tests work on a
 * StoreFixture, whose clock and local storage are fakes, and some reopen it to see what was really
 * written. References into the state last only until the next change, since a change replaces the
 * state; tests that need a record for longer copy it.
 */
#include "core/codec.h"
#include "money/vehicles.h"
#include "records_fixture.h"
#include "store/actions.h"
#include "store/app_state.h"
#include "store/app_store.h"
#include "support/store_fixture.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace tavelo {
namespace {

using testing::at;
using testing::collectionOf;
using testing::ScopedTimeZone;
using testing::StoreFixture;

// The badges as "text/red" or "text/amber", in order.
std::vector<std::string> shown(const std::vector<VehicleWarning>& warnings) {
  std::vector<std::string> out;
  for (const VehicleWarning& w : warnings)
    out.push_back(w.text + (w.red ? "/red" : "/amber"));
  return out;
}

// An absent badge becomes "none", so cases with and without a badge fit in one table of strings.
std::string shown(const std::optional<VehicleWarning>& w) {
  return w ? w->text + (w->red ? "/red" : "/amber") : "none";
}

// Only the expiry date is set, so the badge can depend on nothing else in the document.
VehicleDocument expiring(std::string date) {
  VehicleDocument d;
  d.expiryDate = std::move(date);
  return d;
}

// Days are counted to the UTC midnight that starts the date, rounded up, whatever the zone: a
// document expiring today has 0 days left until the UTC day ends, then it has expired.
TEST(VehicleDays, CountedToUtcMidnightInEveryZone) {
  struct Case {
    const char* now;
    const char* expiry;
    std::string badge;
  } cases[] = {
      {"2026-03-10T00:00:00Z", "2026-03-10", "Expires in 0d/amber"},
      {"2026-03-10T23:59:59Z", "2026-03-10", "Expires in 0d/amber"},
      {"2026-03-10T23:59:59.999Z", "2026-03-10", "Expires in 0d/amber"},
      {"2026-03-11T00:00:00Z", "2026-03-10", "Expired/red"}, // yesterday: -1
      {"2026-03-11T00:00:01Z", "2026-03-10", "Expired/red"},
      {"2026-03-10T23:59:59Z", "2026-03-09", "Expired/red"},
      {"2026-03-10T23:59:59Z", "2026-03-11", "Expires in 1d/amber"},
      {"2026-03-10T00:00:01Z", "2026-04-09", "Expires in 30d/amber"},
      {"2026-03-10T00:00:00Z", "2026-04-10", "none"}, // 31
      {"2026-03-10T12:00:00Z", "", "none"},
      {"2026-03-10T12:00:00Z", "someday", "none"},
  };
  // The zones lie on both sides of UTC. At 2026-03-11T00:00:00Z it is still the 10th in Los
  // Angeles but already the 11th in Kolkata, so a count based on local dates would fail in one of
  // them.
  for (const char* zone : {"UTC", "Asia/Kolkata", "America/Los_Angeles"}) {
    ScopedTimeZone z(zone);
    // Rounding up explains the edges: at 23:59:59 on the expiry day the difference is just above
    // -1 day and becomes 0, while one second after midnight on March 10 the 29.99 days to April 9
    // become 30.
    for (const Case& c : cases)
      EXPECT_EQ(shown(documentExpiryBadge(expiring(c.expiry), at(c.now))), c.badge)
          << zone << " at " << c.now << " for " << c.expiry;
  }
}

TEST(VehicleWarnings, ThresholdsColoursAndOrder) {
  // A time in the middle of the day makes the rounding count: a date 45 days ahead is about 44.6
  // days away and must still read 45.
  const dates::Millis now = at("2026-03-10T09:30:00Z");
  const std::string today = "2026-03-10";
  auto in = [&](int days) { return dates::addDays(today, days); };
  struct Case {
    const char* what;
    Vehicle vehicle;
    std::vector<std::string> badges;
  };
  // Starts from a default vehicle, so each case shows only the fields that matter to it.
  auto vehicle = [](auto edit) {
    Vehicle v;
    edit(v);
    return v;
  };
  // The limits are inclusive. Insurance shows at 60 days but not at 61 and is red at 30; PUC is
  // amber at 16, red at 15 and gone at 31; service shows at 30, not at 31, and stays amber even
  // when overdue. A past date keeps its badge with a negative count.
  const Case cases[] = {
      {"nothing set", Vehicle{}, {}},
      {"insurance 45 days",
       vehicle([&](Vehicle& v) { v.insuranceExpiry = in(45); }),
       {"Insurance in 45d/amber"}},
      {"insurance 60 and 61 days",
       vehicle([&](Vehicle& v) { v.insuranceExpiry = in(60); }),
       {"Insurance in 60d/amber"}},
      {"insurance 61 days", vehicle([&](Vehicle& v) { v.insuranceExpiry = in(61); }), {}},
      {"insurance 30 days",
       vehicle([&](Vehicle& v) { v.insuranceExpiry = in(30); }),
       {"Insurance in 30d/red"}},
      {"insurance 20 days",
       vehicle([&](Vehicle& v) { v.insuranceExpiry = in(20); }),
       {"Insurance in 20d/red"}},
      {"insurance 10 days past",
       vehicle([&](Vehicle& v) { v.insuranceExpiry = in(-10); }),
       {"Insurance in -10d/red"}},
      {"PUC 20 days", vehicle([&](Vehicle& v) { v.pucExpiry = in(20); }), {"PUC in 20d/amber"}},
      {"PUC 16 days", vehicle([&](Vehicle& v) { v.pucExpiry = in(16); }), {"PUC in 16d/amber"}},
      {"PUC 15 days", vehicle([&](Vehicle& v) { v.pucExpiry = in(15); }), {"PUC in 15d/red"}},
      {"PUC 31 days", vehicle([&](Vehicle& v) { v.pucExpiry = in(31); }), {}},
      {"service 30 days",
       vehicle([&](Vehicle& v) { v.serviceDueDate = in(30); }),
       {"Service due in 30d/amber"}},
      {"service 31 days", vehicle([&](Vehicle& v) { v.serviceDueDate = in(31); }), {}},
      {"service overdue stays amber",
       vehicle([&](Vehicle& v) { v.serviceDueDate = in(-3); }),
       {"Service due in -3d/amber"}},
      {"km 501 short",
       vehicle([](Vehicle& v) {
         // 10,000 - 9,499 = 501 km, one more than the limit, so there is no badge.
         v.serviceDueKm = 10000;
         v.currentKm = 9499;
       }),
       {}},
      {"km 500 short",
       vehicle([](Vehicle& v) {
         // Exactly 500 km remain, and the limit itself counts as due.
         v.serviceDueKm = 10000;
         v.currentKm = 9500;
       }),
       {"Service due at 10,000 km/amber"}},
      {"km past",
       vehicle([](Vehicle& v) {
         // 2,000 km past due is still amber, as with an overdue service date.
         v.serviceDueKm = 10000;
         v.currentKm = 12000;
       }),
       {"Service due at 10,000 km/amber"}},
      {"km due 0 is unset",
       vehicle([](Vehicle& v) {
         // Taken as a real distance, 0 would be 12,000 km overdue, so any vehicle with an unset
         // value would carry the badge.
         v.serviceDueKm = 0;
         v.currentKm = 12000;
       }),
       {}},
      {"all, in order",
       vehicle([&](Vehicle& v) {
         // The dates run against the expected order: insurance is furthest away yet comes first.
         // The order therefore follows the kind of warning, not its urgency. Service by date and
         // service by distance are separate badges and may both show.
         v.serviceDueKm = 500;
         v.serviceDueDate = in(1);
         v.pucExpiry = in(2);
         v.insuranceExpiry = in(3);
       }),
       {"Insurance in 3d/red", "PUC in 2d/red", "Service due in 1d/amber",
        "Service due at 500 km/amber"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(shown(vehicleWarnings(c.vehicle, now)), c.badges) << c.what;
}

// The name repeats the id, which also gives the record a name when it is added to a store.
Vehicle vehicleWithId(std::string id) {
  Vehicle v;
  v.id = std::move(id);
  v.name = v.id;
  return v;
}

TEST(SelectedVehicle, TheChosenOneElseTheFirst) {
  AppState s;
  // Null is returned only because there are no vehicles; callers must allow for it on an empty
  // state.
  EXPECT_EQ(selectedVehicle(s, "a"), nullptr);
  s.vehicles = collectionOf<Vehicle>({vehicleWithId("new"), vehicleWithId("old")});
  EXPECT_EQ(selectedVehicle(s, "old")->id, "old");
  EXPECT_EQ(selectedVehicle(s, "")->id, "new");
  // An id whose vehicle has been deleted is treated like no choice at all, so a page holding an
  // old id still gets a vehicle.
  EXPECT_EQ(selectedVehicle(s, "deleted")->id, "new");
}

VehicleLog logOf(std::string id, std::string vehicle, std::string type, std::string date) {
  VehicleLog l;
  l.id = std::move(id);
  l.vehicleId = std::move(vehicle);
  l.logType = std::move(type);
  l.date = std::move(date);
  return l;
}

// Takes the lists of pointers that the query functions return. They point into the state, which
// must outlive them.
std::vector<std::string> idsOf(const auto& records) {
  std::vector<std::string> out;
  for (const auto* r : records)
    out.push_back(r->id);
  return out;
}

TEST(VehicleLogs, NewestDateFirstEqualDatesInCollectionOrderPerTypeAndVehicle) {
  AppState s;
  // "a" and "c" share a date, so their order in the result shows that the sort is stable. "other"
  // has the newest date but belongs to v2, so it would come first if the vehicle were ignored.
  s.vehicleLogs = collectionOf<VehicleLog>(
      {logOf("a", "v1", "fuel", "2026-03-01"), logOf("b", "v1", "service", "2026-03-05"),
       logOf("other", "v2", "fuel", "2026-03-09"), logOf("c", "v1", "fuel", "2026-03-01"),
       logOf("d", "v1", "fine", "2025-12-31")});
  // "all" is a filter value that switches off the type check, not a log type.
  EXPECT_EQ(idsOf(vehicleLogsOf(s, "v1", "all")), (std::vector<std::string>{"b", "a", "c", "d"}));
  EXPECT_EQ(idsOf(vehicleLogsOf(s, "v1", "fuel")), (std::vector<std::string>{"a", "c"}));
  EXPECT_TRUE(vehicleLogsOf(s, "v1", "insurance").empty());
  EXPECT_TRUE(vehicleLogsOf(s, "v3", "all").empty());
}

TEST(VehicleDocuments, NewestAddedFirstOfTheirVehicle) {
  AppState s;
  auto doc = [](std::string id, std::string vehicle, std::string createdAt) {
    VehicleDocument d;
    d.id = std::move(id);
    d.vehicleId = std::move(vehicle);
    d.createdAt = std::move(createdAt);
    return d;
  };
  // "old" stands before "new" in the collection, so the expected result can come only from
  // createdAt and not from position.
  s.vehicleDocuments = collectionOf<VehicleDocument>(
      {doc("old", "v1", "2026-01-01T10:00:00.000Z"), doc("x", "v2", "2026-03-01T10:00:00.000Z"),
       doc("new", "v1", "2026-02-01T10:00:00.000Z")});
  EXPECT_EQ(idsOf(vehicleDocumentsOf(s, "v1")), (std::vector<std::string>{"new", "old"}));
  EXPECT_EQ(vehicleDocumentCount(s, "v1"), 2u);
}

TEST(VehiclePolicies, OnlyTheFourVehicleTypesInCollectionOrder) {
  AppState s;
  std::vector<InsurancePolicy> policies;
  // "motor" and "Car" are near misses: the type has to match exactly, including its case.
  for (const char* type : {"car", "life", "motor", "bike", "vehicle", "health", "auto", "Car"}) {
    InsurancePolicy p;
    p.id = type;
    p.type = type;
    policies.push_back(p);
  }
  s.insurance = collectionOf(policies);
  EXPECT_EQ(idsOf(vehiclePolicies(s)),
            (std::vector<std::string>{"car", "bike", "vehicle", "auto"}));
  // What this page lists, the Finance page leaves out ("motor" is listed on neither).
  for (const InsurancePolicy* p : vehiclePolicies(s))
    EXPECT_TRUE(isVehiclePolicyType(p->type)) << p->type;
}

TEST(DeleteVehicle, TakesItsLogsAndDocumentsInOneChangeButNotThePolicies) {
  StoreFixture f;
  AppStore& store = *f.store;
  const Vehicle keep = addVehicle(store, vehicleWithId("keep"));
  const Vehicle gone = addVehicle(store, vehicleWithId("gone"));
  // Both vehicles get the same records, so a deletion that reached too far would show on "keep".
  for (const Vehicle* v : {&keep, &gone}) {
    addVehicleLog(store, logOf({}, v->id, "fuel", "2026-03-01"));
    VehicleDocument d;
    d.vehicleId = v->id;
    d.title = "RC";
    addVehicleDocument(store, d);
  }
  InsurancePolicy policy;
  policy.name = "Car cover";
  policy.type = "car";
  addInsurance(store, policy);
  // Taken after the setup, so the comparison below counts only the writes that the deletion
  // causes.
  const int writes = f.local.documentWrites();
  int changes = 0;
  // The observation has to stay alive for the counting to go on. `changes` is declared first and
  // so outlives the callback that refers to it.
  Observation counting(store.observe([&](const AppState&, const AppState&) { ++changes; }));

  deleteVehicle(store, gone.id);

  // One change means that no observer sees a state where the vehicle is gone but its logs remain,
  // and one write means that storage does not hold such a state either.
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(f.local.documentWrites(), writes + 1);
  const AppState& s = f.state();
  ASSERT_EQ(s.vehicles.size(), 1u);
  EXPECT_EQ(s.vehicles[0].id, keep.id);
  ASSERT_EQ(s.vehicleLogs.size(), 1u);
  EXPECT_EQ(s.vehicleLogs[0].vehicleId, keep.id);
  ASSERT_EQ(s.vehicleDocuments.size(), 1u);
  EXPECT_EQ(s.vehicleDocuments[0].vehicleId, keep.id);
  EXPECT_EQ(s.insurance.size(), 1u);
}

TEST(VehicleRecords, KeepMembersTheyDoNotKnowThroughAnEdit) {
  StoreFixture f;
  AppStore& store = *f.store;
  // The record enters as JSON because a Vehicle built in code could not carry "chassis", a member
  // the type does not know, or an explicit null year.
  store.change([](const AppState& s) {
    AppState next = s;
    next.vehicles = next.vehicles.prepended(codec::fromJson<Vehicle>(json::parse(
        R"({"id":"v1","name":"Swift","type":"car","year":null,"currentKm":45210.5,"chassis":{"no":"X1"}})")));
    return next;
  });
  updateVehicle(store, "v1", [](Vehicle& v) { v.notes = "new tyres"; });
  // Read from a reopened store, so the unknown member has survived decoding, the edit, writing and
  // decoding again.
  const std::string text = codec::toText(f.reopen().state().vehicles[0]);
  EXPECT_NE(text.find(R"("chassis":{"no":"X1"})"), std::string::npos) << text;
  EXPECT_NE(text.find(R"("year":null)"), std::string::npos) << text;
  EXPECT_NE(text.find(R"("notes":"new tyres")"), std::string::npos) << text;
}

TEST(VehicleForms, AddAndDetailsReadNumbersAsTheFormsSay) {
  StoreFixture f;
  AppStore& store = *f.store;
  VehicleForm form;
  // A fresh form has an empty name, which is enough to block it; saving then returns nothing
  // instead of storing a nameless vehicle.
  EXPECT_FALSE(canSave(form));
  EXPECT_FALSE(saveVehicleForm(store, form));
  form.name = " Swift "; // kept as typed
  form.type = "bike";
  form.year = "";
  form.currentKm = "";
  const std::optional<Vehicle> added = saveVehicleForm(store, form);
  ASSERT_TRUE(added);
  const Vehicle v = f.state().vehicles[0]; // a copy: each change replaces the state
  EXPECT_EQ(v.name, " Swift ");
  EXPECT_EQ(v.type, "bike");
  // Blank numbers differ by field: a blank year or service distance stays unset, while a blank
  // odometer becomes 0.
  EXPECT_FALSE(v.year);
  EXPECT_EQ(v.currentKm, 0);
  EXPECT_FALSE(v.serviceDueKm);
  EXPECT_EQ(v.serviceDueDate, "");
  EXPECT_EQ(v.purchasePrice, 0);

  // The details form has no purchase price here, so this value shows whether saving details edits
  // the stored vehicle or replaces it.
  updateVehicle(store, v.id, [](Vehicle& x) { x.purchasePrice = 650000; });
  VehicleDetailsForm details = detailsOf(f.state().vehicles[0]);
  EXPECT_EQ(details.year, "");
  EXPECT_EQ(details.serviceDueKm, "");
  details.name = ""; // nothing is checked here
  details.year = "2021";
  details.serviceDueKm = "10000";
  // Clearing the odometer stores 0; it does not keep the earlier reading.
  details.currentKm = "";
  details.notes = "Second owner";
  saveVehicleDetails(store, v.id, details);
  const Vehicle& saved = f.state().vehicles[0];
  EXPECT_EQ(saved.name, "");
  EXPECT_EQ(saved.year, 2021);
  EXPECT_EQ(saved.serviceDueKm, 10000);
  EXPECT_EQ(saved.currentKm, 0);
  EXPECT_EQ(saved.notes, "Second owner");
  EXPECT_EQ(saved.type, "bike");
  EXPECT_EQ(saved.purchasePrice, 650000);
}

TEST(VehicleForms, ALogNeedsOnlyAVehicleAndLeavesTheOdometerAlone) {
  StoreFixture f;
  AppStore& store = *f.store;
  Vehicle v = vehicleWithId("v");
  // Lower than the 5,000 km logged below, so a log that moved the odometer forward would be
  // caught.
  v.currentKm = 1000;
  v = addVehicle(store, v);
  VehicleLogForm form = newVehicleLogForm(f.clock.now());
  // The date comes from the time passed in, here the fixture's fake clock, which keeps the result
  // fixed.
  EXPECT_EQ(form.date, "2026-03-10");
  form.amount = "";
  form.kmReading = "5000";
  // An empty vehicle id is refused before anything is stored, so no log can end up without an
  // owner.
  EXPECT_FALSE(saveVehicleLogForm(store, "", form));
  EXPECT_TRUE(f.state().vehicleLogs.empty());
  ASSERT_TRUE(saveVehicleLogForm(store, v.id, form));
  const VehicleLog& log = f.state().vehicleLogs[0];
  EXPECT_EQ(log.amount, 0);
  EXPECT_EQ(log.kmReading, 5000);
  EXPECT_EQ(log.logType, "fuel");
  EXPECT_EQ(f.state().vehicles[0].currentKm, 1000);
}

TEST(VehicleForms, ADocumentNeedsAFileAndATitleAndIsStoredTrimmed) {
  StoreFixture f;
  AppStore& store = *f.store;
  VehicleDocumentForm form;
  form.title = "  ";
  EXPECT_FALSE(canSave(form));
  // Two spaces count as a typed title when a file is attached, so none is proposed, yet as blank
  // when saving is checked. The form has a file here and still cannot be saved.
  attachFile(form, attachedFileOf("scan.front.pdf", "%PDF-1.4 body"));
  EXPECT_EQ(form.title, "  ") << "a title already typed stays";
  EXPECT_FALSE(canSave(form));
  form.title = "";
  attachFile(form, attachedFileOf("scan.front.pdf", "%PDF-1.4 body"));
  EXPECT_EQ(form.title, "scan.front");
  EXPECT_TRUE(canSave(form));
  form.title = "  RC book ";
  form.notes = " front side\n";
  EXPECT_FALSE(saveVehicleDocumentForm(store, "", form));
  // No vehicle "v1" was added to this store: the save needs an id that is not empty but does not
  // look the vehicle up.
  ASSERT_TRUE(saveVehicleDocumentForm(store, "v1", form));
  const VehicleDocument& d = f.state().vehicleDocuments[0];
  EXPECT_EQ(d.title, "RC book");
  EXPECT_EQ(d.notes, "front side");
  EXPECT_EQ(d.fileName, "scan.front.pdf");
  EXPECT_EQ(d.mimeType, "application/pdf");
  // The size counts the raw content, 8 + 1 + 4 = 13 bytes for "%PDF-1.4 body", not the longer
  // base64 text.
  EXPECT_EQ(d.sizeBytes, 13);
  EXPECT_EQ(dataUrlContent(d.dataUri), "%PDF-1.4 body");
  EXPECT_EQ(d.docType, "insurance");
}

TEST(VehicleForms, PoliciesAreSavedTrimmedAndShownAsOneOfTheFourTypes) {
  StoreFixture f;
  AppStore& store = *f.store;
  PolicyForm form = newVehiclePolicyForm();
  EXPECT_EQ(form.type, "car");
  EXPECT_EQ(form.premiumFrequency, "yearly");
  EXPECT_EQ(form.status, "active");
  // Spaces alone are trimmed to nothing, so the name counts as empty and no policy is stored.
  form.name = "   ";
  EXPECT_FALSE(saveVehiclePolicyForm(store, {}, form));
  EXPECT_TRUE(f.state().insurance.empty());
  form.name = " Swift cover ";
  form.provider = " ACKO ";
  form.premium = "";
  form.coverageAmount = "450000";
  ASSERT_TRUE(saveVehiclePolicyForm(store, {}, form));
  const InsurancePolicy& p = f.state().insurance[0];
  EXPECT_EQ(p.name, "Swift cover");
  EXPECT_EQ(p.provider, "ACKO");
  EXPECT_EQ(p.premium, 0);
  EXPECT_EQ(p.coverageAmount, 450000);

  // A copy, because `p` refers to the stored policy, which must not be altered outside a change.
  InsurancePolicy odd = p;
  odd.type = "motor";
  // A type outside the four cannot be shown in the form, so it falls back to "car"; "auto" is one
  // of them and stays.
  EXPECT_EQ(vehiclePolicyFormOf(odd).type, "car");
  odd.type = "auto";
  EXPECT_EQ(vehiclePolicyFormOf(odd).type, "auto");
}

TEST(DocumentFiles, TheTitleIsTheNameLessItsLastExtension) {
  // A leading dot does not start an extension, so ".env" keeps its whole name, while "a." loses
  // its final dot.
  struct Case {
    const char* name;
    const char* title;
  } cases[] = {{"scan.front.pdf", "scan.front"},
               {"rc.jpeg", "rc"},
               {"README", "README"},
               {".env", ".env"},
               {"a.", "a"},
               {"", ""}};
  for (const Case& c : cases)
    EXPECT_EQ(titleFromFileName(c.name), c.title) << c.name;
  EXPECT_EQ(fileNameOf("/home/a/docs/rc.pdf"), "rc.pdf");
  // Both kinds of slash separate folders on every platform, so a Windows path works elsewhere too.
  EXPECT_EQ(fileNameOf("C:\\docs\\rc.pdf"), "rc.pdf");
  EXPECT_EQ(tooLargeMessage("big.pdf"), "big.pdf is larger than 25 MB");
}

TEST(DocumentFiles, WhatAFileIsComesFromItsFirstBytesOnly) {
  using std::string_literals::operator""s;
  // The s suffix keeps embedded zero bytes. Without it the WebP sample would end after "RIFF\x24"
  // and lose the "WEBP" that identifies it.
  struct Case {
    std::string bytes;
    const char* type;
    DocumentView view;
  } cases[] = {
      {"\x89PNG\r\n\x1a\n\0\0\0\rIHDR"s, "image/png", DocumentView::Image},
      {"\xff\xd8\xff\xe0\0\x10JFIF"s, "image/jpeg", DocumentView::Image},
      {"GIF89a\x01\0\x01\0"s, "image/gif", DocumentView::Image},
      {"RIFF\x24\0\0\0WEBPVP8 "s, "image/webp", DocumentView::Image},
      {"BM" + std::string(30, '\0'), "image/bmp", DocumentView::Image},
      {"%PDF-1.7\n%\xe2\xe3\xcf\xd3"s, "application/pdf", DocumentView::Pdf},
      // Pages and scripts are never shown, whatever they are called.
      {"<!DOCTYPE html><script>alert(1)</script>", "", DocumentView::SaveCopy},
      {"<html><body>%PDF-1.4</body></html>", "", DocumentView::SaveCopy},
      {"<svg xmlns='http://www.w3.org/2000/svg'><script/></svg>", "", DocumentView::SaveCopy},
      {"RIFF\x24\0\0\0WAVEfmt "s, "", DocumentView::SaveCopy},
      {"\x89PN", "", DocumentView::SaveCopy},
      {"", "", DocumentView::SaveCopy},
  };
  // The signature must be complete and in its place: "\x89PN" is too short, "%PDF" inside a page's
  // body does not count, and RIFF alone is not enough, since WAVE uses the same container.
  for (const Case& c : cases) {
    EXPECT_EQ(sniffMediaType(c.bytes), c.type) << c.bytes;
    EXPECT_EQ(documentViewFor(c.bytes), c.view) << c.bytes;
  }
  // Sniffing answers unknown content with an empty type; attaching turns that into a general
  // binary type, and the .pdf name has no say in it.
  EXPECT_EQ(attachedFileOf("page.pdf", "<html></html>").mediaType, "application/octet-stream");
}

TEST(DocumentFiles, DataUrlsCarryEveryByte) {
  // All 256 byte values, so zeros and bytes above 127 are covered as well as text.
  std::string all;
  for (int i = 0; i < 256; ++i)
    all.push_back(static_cast<char>(i));
  const std::string url = dataUrlOf("application/pdf", all);
  EXPECT_EQ(url.rfind("data:application/pdf;base64,", 0), 0u);
  EXPECT_EQ(dataUrlContent(url), all);
  // An empty payload is valid and gives an empty string, whereas nullopt means that the text is
  // not a readable base64 data URL. Callers have to keep the two apart.
  EXPECT_EQ(dataUrlContent("data:image/png;base64,"), "");
  EXPECT_EQ(dataUrlContent("data:text/html,<b>hi</b>"), std::nullopt) << "not base64";
  EXPECT_EQ(dataUrlContent("data:image/png;base64,@@@"), std::nullopt);
  EXPECT_EQ(dataUrlContent("https://example.com/a.png"), std::nullopt);
  EXPECT_EQ(dataUrlContent(""), std::nullopt);
}

// A large document is kept in a chunk of its own: adding or removing other documents never
// rewrites it, and it comes back byte for byte after a restart.
TEST(LargeDocuments, StayInAChunkOfTheirOwnAndReopenIntact) {
  StoreFixture f;
  AppStore& store = *f.store;
  std::string big(20 * 1024 * 1024, '\0');
  for (std::size_t i = 0; i < big.size(); ++i)
    big[i] = static_cast<char>((i * 7919) >> 3);
  VehicleDocumentForm form;
  // No title is typed: attaching proposes one from the file name, and that is enough to make the
  // form saveable.
  attachFile(form, attachedFileOf("scan.bin", big));
  VehicleDocumentForm small;
  attachFile(small, attachedFileOf("small.png", "\x89PNG\r\n\x1a\nsmall"));
  ASSERT_TRUE(saveVehicleDocumentForm(store, "v1", small));
  ASSERT_TRUE(saveVehicleDocumentForm(store, "v1", form));
  ASSERT_TRUE(saveVehicleDocumentForm(store, "v1", small));

  auto chunkOfBig = [&]() -> std::optional<std::int64_t> {
    // Base64 turns 3 bytes into 4 characters, so 20 MB become roughly 28 million characters. Only
    // a chunk holding the large document can be longer than the raw data, which makes length a
    // sufficient test.
    for (const auto& [id, text] : f.local.rows().chunks)
      if (text.size() > big.size()) {
        EXPECT_EQ(text.find("small.png"), std::string::npos) << "shares its chunk";
        return id;
      }
    return std::nullopt;
  };
  const std::optional<std::int64_t> chunk = chunkOfBig();
  ASSERT_TRUE(chunk);
  // Looks at the latest write only, so it has to be called straight after the change in question.
  auto rewritesBig = [&] {
    for (const auto& [id, text] : f.local.lastChanges().newChunks)
      if (text.size() > big.size())
        return true;
    return false;
  };
  ASSERT_TRUE(saveVehicleDocumentForm(store, "v1", small));
  EXPECT_FALSE(rewritesBig()) << "adding a document";
  // New documents go in at the front, so after four saves the order is small, small, big, small,
  // and index 1 is the neighbour in front of the big one.
  deleteVehicleDocument(store, f.state().vehicleDocuments[1].id); // the one just after the big
  EXPECT_FALSE(rewritesBig()) << "removing its neighbour";
  // The same chunk id shows that the chunk was left in place, not dropped and written again under
  // another id.
  EXPECT_EQ(chunkOfBig(), chunk);

  const AppState& reopened = f.reopen().state();
  // Four were saved and one deleted. The large one is then looked up by file name, so the check
  // does not depend on its position.
  ASSERT_EQ(reopened.vehicleDocuments.size(), 3u);
  const VehicleDocument* stored = nullptr;
  for (const VehicleDocument& d : reopened.vehicleDocuments)
    if (d.fileName == "scan.bin")
      stored = &d;
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->sizeBytes, static_cast<double>(big.size()));
  EXPECT_TRUE(dataUrlContent(stored->dataUri) == big);
}

} // namespace
} // namespace tavelo
