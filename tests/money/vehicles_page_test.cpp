/*
 * Drives the vehicles page through its visible buttons and labelled fields, then checks both the
 * store's state and what the page shows. Records come in either through the page's own dialogs or
 * straight into the store before the page is opened. The fixture's fake platform stands in for the
 * file picker, the confirmation question and saving a copy, so a test sets the answer first and
 * presses afterwards. Files are read asynchronously, which is why picking one waits for a signal
 * before anything is checked. The last tests follow file contents through sniffing, the size limit
 * and a reopened store.
 */
#include "money/VehiclesPage.h"
#include "money/vehicles.h"
#include "shell/ui/document_windows.h"
#include "support/page_fixture.h"

#include <QBuffer>
#include <QComboBox>
#include <QImage>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfWriter>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace tavelo {
namespace {

using testing::PageFixture;

// The 40 by 20 size matters: the image window's geometry checks are worked out from it.
std::string pngBytes() {
  QImage image(40, 20, QImage::Format_RGB32);
  image.fill(Qt::red);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes.toStdString();
}

std::string pdfBytes() {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  {
    // The inner scope ends painter first, then writer, and both before `bytes` is copied. The PDF
    // is finished only when painting ends, so copying earlier would give a truncated file.
    QPdfWriter writer(&buffer);
    QPainter painter(&writer);
    painter.drawText(100, 100, "Registration certificate");
  }
  return bytes.toStdString();
}

class VehiclesPageTest : public PageFixture {
protected:
  VehiclesPage& open() { return openPage<VehiclesPage>("money", "vehicle"); }

  // Goes through the button rather than the store, so it also proves that the form allows saving
  // and closes afterwards. A failed ASSERT here leaves only this helper; the calling test runs on.
  void save(ui::FormDialog* dialog) {
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->primaryButton()->isEnabled());
    QTest::mouseClick(dialog->primaryButton(), Qt::LeftButton);
    EXPECT_FALSE(dialog->isOpen());
  }
  // Returns what addVehicle gives back instead of the local `v`, so tests can use the id of the
  // stored record.
  Vehicle addCar(const std::string& name) {
    Vehicle v;
    v.name = name;
    v.make = "Maruti";
    return addVehicle(*f.store, v);
  }
  // Bypasses the dialog and its content check, so `storedType` and `fileName` may contradict
  // `bytes`. The opening test depends on that.
  VehicleDocument addDocument(const std::string& vehicleId, const std::string& title,
                              const std::string& fileName, const std::string& storedType,
                              const std::string& bytes) {
    VehicleDocument d;
    d.vehicleId = vehicleId;
    d.title = title;
    d.fileName = fileName;
    d.mimeType = storedType;
    d.dataUri = dataUrlOf(storedType, bytes);
    d.sizeBytes = static_cast<double>(bytes.size());
    return addVehicleDocument(*f.store, d);
  }
  // Image and PDF windows are found as children of the shell window, although they are separate
  // top-level windows on screen.
  template <class Window> QList<Window*> windows() {
    return shell->window()->findChildren<Window*>();
  }
  // Picks `path` in the document dialog and waits until it is read.
  void pick(VehicleDocumentDialog* d, const std::string& path) {
    platform.documentToPick = path;
    // The spy has to exist before chooseFile(), or a signal sent early would be lost and the wait
    // would run into its timeout.
    QSignalSpy read(d, &VehicleDocumentDialog::fileRead);
    d->chooseFile();
    // chooseFile() returns while the file is still being read. Until fileRead arrives the dialog
    // must refuse to save, because the form does not hold the new file yet.
    EXPECT_TRUE(d->reading());
    EXPECT_FALSE(d->primaryButton()->isEnabled()) << "busy";
    ASSERT_TRUE(read.wait(10000));
    EXPECT_FALSE(d->reading());
  }
};

// One vehicle is carried through every tab in turn, so each step builds on the state left by the
// one before it.
TEST_F(VehiclesPageTest, AddAVehicleThenItsLogDocumentPolicyAndDetails) {
  VehiclesPage& page = open();
  EXPECT_TRUE(shows(&page, "No vehicles added"));
  EXPECT_EQ(button(&page, "+ Log"), nullptr);

  press(&page, "Add Vehicle");
  ui::FormDialog* d = page.dialog();
  ASSERT_NE(d, nullptr);
  EXPECT_FALSE(d->primaryButton()->isEnabled()) << "no name yet";
  EXPECT_EQ(named<QLineEdit>(d, "Current KM")->text(), "0");
  fill(d, "Name *", "Swift");
  fill(d, "Make", "Maruti");
  fill(d, "Model", "Swift");
  fill(d, "Year", "2021");
  fill(d, "Reg Number", "MH12AB1234");
  fill(d, "Current KM", "45210");
  save(d);
  ASSERT_EQ(f.state().vehicles.size(), 1u);
  const std::string id = f.state().vehicles[0].id;
  EXPECT_EQ(page.selectedId(), id) << "the first vehicle is selected at once";
  EXPECT_TRUE(shows(&page, "Maruti Swift 2021"));
  // The fuel was never filled in, so "petrol" is the form's default.
  EXPECT_TRUE(shows(&page, "MH12AB1234 · petrol · 45,210 km"));

  // A log saves to the selected vehicle and leaves its odometer alone.
  press(&page, "+ Log");
  d = page.dialog();
  fill(d, "Amount (₹)", "2500");
  // The reading is higher than the vehicle's 45,210 km, so copying it to the odometer would show
  // in the check on currentKm below.
  fill(d, "KM Reading", "46000");
  fill(d, "Description", "Full tank");
  save(d);
  ASSERT_EQ(f.state().vehicleLogs.size(), 1u);
  EXPECT_EQ(f.state().vehicleLogs[0].vehicleId, id);
  EXPECT_EQ(f.state().vehicles[0].currentKm, 45210);
  ASSERT_EQ(page.logList()->model()->rowCount(), 1);
  EXPECT_EQ(page.logList()->cards()->card(0).value, "₹2,500");
  // The log was saved with its type untouched, which is not "service", so this filter empties the
  // list without deleting anything.
  press(&page, "service");
  EXPECT_EQ(page.logList()->model()->rowCount(), 0);
  EXPECT_TRUE(shows(&page, "No logs"));

  // A document: the file is read away from the window, then the title is proposed.
  press(&page, "📄 Documents");
  EXPECT_TRUE(shows(&page, "No documents"));
  press(&page, "+ Document");
  auto* doc = qobject_cast<VehicleDocumentDialog*>(page.dialog());
  ASSERT_NE(doc, nullptr);
  EXPECT_FALSE(doc->primaryButton()->isEnabled()) << "no file yet";
  platform.files["/home/me/rc.front.png"] = pngBytes();
  pick(doc, "/home/me/rc.front.png");
  EXPECT_EQ(named<QLineEdit>(doc, "Title *")->text(), "rc.front");
  EXPECT_TRUE(shows(doc, "📎 rc.front.png · 0 KB"));
  save(doc);
  ASSERT_EQ(f.state().vehicleDocuments.size(), 1u);
  EXPECT_EQ(f.state().vehicleDocuments[0].vehicleId, id);
  EXPECT_EQ(f.state().vehicleDocuments[0].mimeType, "image/png");
  EXPECT_TRUE(shows(&page, "rc.front"));
  EXPECT_NE(button(&page, "📄 Documents (1)"), nullptr);

  // A policy, trimmed, of a vehicle type.
  press(&page, "🛡️ Insurance");
  EXPECT_TRUE(shows(&page, "No vehicle insurance policies"));
  press(&page, "+ Policy");
  d = page.dialog();
  EXPECT_TRUE(shows(d, "New Vehicle Insurance"));
  fill(d, "Name *", "  Swift cover ");
  save(d);
  ASSERT_EQ(f.state().insurance.size(), 1u);
  EXPECT_EQ(f.state().insurance[0].name, "Swift cover");
  EXPECT_EQ(f.state().insurance[0].type, "car");
  EXPECT_NE(button(&page, "🛡️ Insurance (1)"), nullptr);
  EXPECT_TRUE(shows(&page, "Swift cover"));

  // Details: the service due by distance raises its badge once saved.
  press(&page, "Details");
  EXPECT_EQ(button(&page, "+ Policy"), nullptr);
  EXPECT_EQ(named<QLineEdit>(&page, "Name")->text(), "Swift");
  // 45,500 - 45,210 leaves 290 km, which is within the 500 km at which the service badge appears.
  fill(&page, "Service Due KM", "45500");
  press(&page, "Save Changes");
  EXPECT_EQ(f.state().vehicles[0].serviceDueKm, 45500);
  EXPECT_TRUE(shows(&page, "Service due at 45,500 km"));
}

// Switching must drop unsaved edits: if the typed notes survived, the next save would write one
// vehicle's text into another.
TEST_F(VehiclesPageTest, SwitchingVehiclesOnTheDetailsTabRefillsItAndSavesOnlyThatOne) {
  const Vehicle older = addCar("Activa");
  const Vehicle newer = addCar("Swift");
  VehiclesPage& page = open();
  EXPECT_EQ(page.selectedId(), newer.id);
  press(&page, "Details");
  fill(&page, "Notes", "typed but not saved");
  auto* selector = named<QComboBox>(&page, "Vehicle");
  ASSERT_NE(selector, nullptr);
  selector->setCurrentIndex(selector->findData(QString::fromStdString(older.id)));
  // In Qt, setCurrentIndex() does not emit activated(), which is kept for a user's choice, so the
  // test emits it by hand to act as the user.
  emit selector->activated(selector->currentIndex());
  EXPECT_EQ(page.selectedId(), older.id);
  EXPECT_EQ(named<QLineEdit>(&page, "Name")->text(), "Activa");
  EXPECT_EQ(page.details().notes, "");
  fill(&page, "Name", "Activa 6G");
  press(&page, "Save Changes");
  EXPECT_EQ(f.state().vehicles.findById(older.id)->name, "Activa 6G");
  EXPECT_EQ(f.state().vehicles.findById(newer.id)->name, "Swift");
  EXPECT_EQ(f.state().vehicles.findById(newer.id)->notes, "");
}

TEST_F(VehiclesPageTest, DeletingAVehicleAsksAndTakesItsLogsAndDocumentsButNotPolicies) {
  const Vehicle other = addCar("Activa");
  const Vehicle gone = addCar("Swift");
  VehicleLog log;
  log.vehicleId = gone.id;
  addVehicleLog(*f.store, log);
  addDocument(gone.id, "RC", "rc.png", "image/png", pngBytes());
  // The policy is given a name and a type but no link to a vehicle, so deleting a vehicle has
  // nothing to match it by.
  InsurancePolicy policy;
  policy.name = "Swift cover";
  policy.type = "car";
  addInsurance(*f.store, policy);
  VehiclesPage& page = open();
  ASSERT_EQ(page.selectedId(), gone.id);

  // A refusal must leave everything in place; the same press is then repeated with consent.
  platform.answers = {false};
  press(&page, "Delete vehicle");
  EXPECT_EQ(platform.questions.back(), "Delete vehicle?");
  EXPECT_EQ(f.state().vehicles.size(), 2u);

  platform.answers = {true};
  press(&page, "Delete vehicle");
  EXPECT_EQ(f.state().vehicles.size(), 1u);
  EXPECT_TRUE(f.state().vehicleLogs.empty());
  EXPECT_TRUE(f.state().vehicleDocuments.empty());
  EXPECT_EQ(f.state().insurance.size(), 1u);
  EXPECT_EQ(page.selectedId(), other.id) << "the first other vehicle";

  // With the last vehicle gone there is nothing to select, and the page has to fall back to its
  // empty state.
  platform.answers = {true};
  press(&page, "Delete vehicle");
  EXPECT_TRUE(shows(&page, "No vehicles added"));
}

// Pictures and PDF files open in windows of our own, decided by their content; anything else is
// never rendered, only offered for saving.
TEST_F(VehiclesPageTest, DocumentsOpenByWhatTheirContentIs) {
  const Vehicle v = addCar("Swift");
  const std::string html = "<html><script>alert(1)</script></html>";
  // PNG bytes stored as text/html must still open as a picture. The markup in the title has to
  // appear literally, both on the button and in the window title.
  addDocument(v.id, "<b>Photo</b>", "photo.html", "text/html", pngBytes());
  addDocument(v.id, "Registration", "rc.pdf", "application/pdf", pdfBytes());
  addDocument(v.id, "Renamed page", "page.pdf", "application/pdf", html);
  VehiclesPage& page = open();
  press(&page, "📄 Documents (3)");

  press(&page, "Open <b>Photo</b>");
  ASSERT_EQ(windows<ui::ImageWindow>().size(), 1);
  ui::ImageWindow* image = windows<ui::ImageWindow>().front();
  EXPECT_TRUE(image->isWindow());
  EXPECT_EQ(image->windowTitle(), "<b>Photo</b>");
  EXPECT_EQ(image->image().size(), QSize(40, 20));
  // A window system may apply a resize later than the call, so the geometry is read only once the
  // window reports the requested size.
  auto resized = [&](QSize size) {
    image->resize(size);
    return QTest::qWaitFor([&] { return image->size() == size; }, 2000);
  };
  ASSERT_TRUE(resized({400, 400}));
  // The picture keeps its 40 by 20 size: (400 - 40) / 2 = 180 from the left and (400 - 20) / 2 =
  // 190 from the top.
  EXPECT_EQ(image->imageRect(), QRect(180, 190, 40, 20)) << "centred, never scaled up";
  ASSERT_TRUE(resized({20, 100}));
  // The width is the tighter limit: 20 / 40 = 0.5 gives 20 by 10, placed (100 - 10) / 2 = 45 from
  // the top.
  EXPECT_EQ(image->imageRect(), QRect(0, 45, 20, 10)) << "scaled down to fit";

  press(&page, "Open Registration");
  ASSERT_EQ(windows<ui::PdfWindow>().size(), 1);
  QPdfDocument* pdf = windows<ui::PdfWindow>().front()->document();
  // The page count means something only once the document has loaded, so wait for Ready first.
  EXPECT_TRUE(QTest::qWaitFor([&] { return pdf->status() == QPdfDocument::Status::Ready; }, 5000));
  EXPECT_EQ(pdf->pageCount(), 1);

  press(&page, "Open Renamed page");
  EXPECT_EQ(windows<ui::ImageWindow>().size(), 1);
  EXPECT_EQ(windows<ui::PdfWindow>().size(), 1) << "a page named .pdf is not shown";
  ui::FormDialog* offer = page.dialog();
  ASSERT_NE(offer, nullptr);
  EXPECT_TRUE(offer->isOpen());
  ASSERT_TRUE(platform.saved.empty());
  press(offer, "Save a copy…");
  ASSERT_EQ(platform.saved.size(), 1u);
  EXPECT_EQ(platform.saved[0].name, "page.pdf");
  // The copy must hold the stored bytes unchanged, even though the page refused to display them.
  EXPECT_EQ(platform.saved[0].text, html);
  EXPECT_FALSE(offer->isOpen());
}

TEST_F(VehiclesPageTest, AFileOver25MbIsRefusedAndOneOf20MbIsKeptWhole) {
  const Vehicle v = addCar("Swift");
  VehiclesPage& page = open();
  press(&page, "📄 Documents");
  press(&page, "+ Document");
  auto* doc = qobject_cast<VehicleDocumentDialog*>(page.dialog());
  ASSERT_NE(doc, nullptr);

  // The eight header bytes come on top of kMaxDocumentBytes, so the file is just eight bytes over
  // the limit.
  platform.files["/data/huge.pdf"] = "%PDF-1.4" + std::string(kMaxDocumentBytes, 'x');
  pick(doc, "/data/huge.pdf");
  EXPECT_EQ(doc->message(), "huge.pdf is larger than 25 MB");
  EXPECT_FALSE(doc->primaryButton()->isEnabled());
  EXPECT_TRUE(doc->form().file.dataUri.empty());

  // The header takes nine bytes, so filling starts at index 9. As 31 is odd, i * 31 runs through
  // all 256 byte values, zero included, and text handling that stops at or alters a byte would be
  // noticed.
  std::string big = "%PDF-1.4\n" + std::string(20 * 1024 * 1024, '\0');
  for (std::size_t i = 9; i < big.size(); ++i)
    big[i] = static_cast<char>(i * 31);
  platform.files["/data/scan.pdf"] = big;
  // The same dialog is used again: a good file has to clear the earlier message and make saving
  // possible.
  pick(doc, "/data/scan.pdf");
  EXPECT_EQ(doc->message(), "");
  save(doc);

  // A second store on the same local storage sees only what was really written, not the first
  // store's memory.
  AppStore reopened(f.clock, f.ids, &f.local);
  ASSERT_EQ(reopened.state().vehicleDocuments.size(), 1u);
  const VehicleDocument& stored = reopened.state().vehicleDocuments[0];
  EXPECT_EQ(stored.vehicleId, v.id);
  EXPECT_EQ(stored.title, "scan");
  EXPECT_EQ(stored.sizeBytes, static_cast<double>(big.size()));
  // Compared inside EXPECT_TRUE so that a failure does not print 20 MB of data.
  EXPECT_TRUE(dataUrlContent(stored.dataUri) == big);
}

TEST_F(VehiclesPageTest, AFileThatCannotBeReadIsSaidInTheDialog) {
  addCar("Swift");
  VehiclesPage& page = open();
  press(&page, "📄 Documents");
  press(&page, "+ Document");
  auto* doc = qobject_cast<VehicleDocumentDialog*>(page.dialog());
  ASSERT_NE(doc, nullptr);
  // fileRead is emitted for a failed read too; otherwise pick() would time out here.
  pick(doc, "/nowhere/rc.pdf"); // the fake has no such file
  EXPECT_EQ(doc->message(), "Could not read /nowhere/rc.pdf");
  EXPECT_TRUE(platform.documentPicks == 1);
  EXPECT_FALSE(doc->primaryButton()->isEnabled());
}

} // namespace
} // namespace tavelo
