/*
 * Drives the receipt scan dialog of the transactions page with a scripted recognizer, then runs
 * the real OCR engine on pictures drawn by the tests. In the dialog tests a picked path goes to
 * `platform.recognizer` on a worker thread, the returned text is handed back to the dialog through
 * the event loop, and saving turns the filled fields into a transaction in the store. A test
 * therefore installs its recognizer before it picks a picture. The engine tests leave the page out
 * and pass the recognised text straight to `parseReceiptText`.
 */
#include "host/ocr_engine.h"
#include "money/receipt_text.h"
#include "money_page_fixture.h"
#include "shell/ui/fields.h"

#include <QBuffer>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QImageReader>
#include <QLineEdit>
#include <QPainter>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>
#include <QTransform>
#include <atomic>
#include <stdexcept>

namespace tavelo {
namespace {

class ReceiptScan : public testing::MoneyPageFixture {
protected:
  void SetUp() override {
    MoneyPageFixture::SetUp();
    ASSERT_TRUE(folder.isValid());
    picture = folder.filePath("receipt.png").toStdString();
    // Left blank on purpose: the text comes from each test's recognizer, which is given only the
    // path.
    QImage image(120, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    ASSERT_TRUE(image.save(QString::fromStdString(picture)));
    platform.imagesToPick = {picture};
  }

  // Opens the dialog and picks the picture; waits until the fields are filled.
  ReceiptScanDialog* scan(TransactionsPage& page) {
    press(&page, "📷 Scan Receipt");
    ReceiptScanDialog* dialog = &testing::require(page.scanDialog(), "the scan dialog");
    EXPECT_TRUE(shows(dialog, "Pick a receipt photo (jpg / png / webp). OCR runs locally — first "
                              "load downloads ~10 MB of language data."));
    // The spy is set up before the press and its count is read before waiting. `wait()` returns
    // true only for a new signal, so a recognition that had already finished would otherwise time
    // out.
    QSignalSpy finished(dialog, &ReceiptScanDialog::recognitionFinished);
    press(dialog, "Choose image");
    if (finished.count() == 0 && !finished.wait(3000)) {
      // ASSERT_* needs a function returning void, and this one returns the dialog. The failure is
      // recorded and the exception ends the test, so no caller goes on with unfilled fields.
      ADD_FAILURE() << "the recognition did not finish";
      throw std::runtime_error("the recognition did not finish");
    }
    return dialog;
  }

  QTemporaryDir folder;
  std::string picture;
};

TEST_F(ReceiptScan, RecognisedTextFillsTheFieldsAndSavesAnExpense) {
  std::string seenPath;
  // Runs on another thread and writes to a local of the test. Reading `seenPath` is in order only
  // after `scan()` has returned, that is after the recognition finished.
  platform.recognizer = [&](const std::string& path) {
    seenPath = path;
    return std::string("Fresh Mart\nSubtotal 880\nTotal: ₹925\nDate 07/03/24\n");
  };
  TransactionsPage& page = open();
  ReceiptScanDialog* dialog = scan(page);
  EXPECT_EQ(seenPath, picture);
  // Both 880 and 925 follow a total word and the larger one is taken. The date is read day first
  // with a two-digit year, so 07/03/24 becomes 2024-03-07.
  EXPECT_EQ(field<QLineEdit>(dialog, "Amount")->text(), "925");
  EXPECT_EQ(field<ui::DateField>(dialog, "Date")->dateKey(), "2024-03-07");
  EXPECT_EQ(field<QLineEdit>(dialog, "Merchant / Note")->text(), "Fresh Mart");
  EXPECT_TRUE(dialog->rawText().startsWith("Fresh Mart\nSubtotal 880"));
  EXPECT_FALSE(shows(dialog, "Reading text…"));

  press(dialog, "Save as expense");
  EXPECT_FALSE(dialog->isOpen());
  ASSERT_EQ(f.state().transactions.size(), 1u);
  const Transaction& t = f.state().transactions[0];
  EXPECT_EQ(t.type, "expense");
  EXPECT_DOUBLE_EQ(t.amount, 925);
  EXPECT_EQ(t.category, "Other");
  EXPECT_EQ(t.note, "Fresh Mart");
  EXPECT_EQ(t.date, "2024-03-07");
}

TEST_F(ReceiptScan, EmptyMerchantSavesReceiptAndNoDateMeansToday) {
  // There is no total word, so the amount comes from the currency sign. The two-letter line "ab"
  // is passed over as a merchant, which leaves "₹ 450" as the name. Without a date the field holds
  // the fixture's day, 10 March 2026.
  platform.recognizer = [](const std::string&) { return std::string("ab\n₹ 450"); };
  TransactionsPage& page = open();
  ReceiptScanDialog* dialog = scan(page);
  EXPECT_EQ(field<QLineEdit>(dialog, "Amount")->text(), "450");
  EXPECT_EQ(field<ui::DateField>(dialog, "Date")->dateKey(), "2026-03-10");
  EXPECT_EQ(field<QLineEdit>(dialog, "Merchant / Note")->text(), "₹ 450");
  field<QLineEdit>(dialog, "Merchant / Note")->clear();
  press(dialog, "Save as expense");
  ASSERT_EQ(f.state().transactions.size(), 1u);
  EXPECT_EQ(f.state().transactions[0].note, "Receipt");
  EXPECT_EQ(f.state().transactions[0].date, "2026-03-10");
}

TEST_F(ReceiptScan, FailuresShowTheirMessageAndBadAmountsAreRefused) {
  struct Case {
    const char* thrown;
    const char* shown;
  };
  // The second case throws an exception with an empty message, for which the dialog shows a
  // general text instead of a blank error.
  for (const Case c :
       {Case{"Could not read the picture", "Could not read the picture"}, Case{"", "OCR failed"}}) {
    // The exception is thrown on the worker thread and has to reach the dialog as a message.
    // `recognitionFinished` is emitted after a failure too, otherwise `scan()` would time out
    // here.
    platform.recognizer = [&](const std::string&) -> std::string {
      throw std::runtime_error(c.thrown);
    };
    TransactionsPage& page = open();
    ReceiptScanDialog* dialog = scan(page);
    EXPECT_EQ(dialog->errorText(), c.shown);
    EXPECT_TRUE(dialog->isOpen());
    // Typed by hand: an amount that does not read is refused with a message.
    press(dialog, "Save as expense");
    EXPECT_EQ(dialog->errorText(), "Enter a valid amount");
    EXPECT_TRUE(f.state().transactions.empty());
    // "0" is a readable number but still no amount: only a figure above zero is saved. The 80
    // typed next is accepted although the recognition failed.
    field<QLineEdit>(dialog, "Amount")->setText("0");
    press(dialog, "Save as expense");
    EXPECT_TRUE(f.state().transactions.empty());
    field<QLineEdit>(dialog, "Amount")->setText("80");
    press(dialog, "Save as expense");
    EXPECT_EQ(f.state().transactions.size(), 1u);
    // Both passes share one store. Without this deletion the second pass would find the first
    // one's transaction and its checks for an empty list would fail.
    deleteTransaction(*f.store, f.state().transactions[0].id);
  }
}

TEST_F(ReceiptScan, PickAnotherStartsOverAndAClosedDialogDropsTheResult) {
  // Atomic because the test sets it while the worker thread polls it. The recognizer stays in its
  // loop until then, which holds the dialog in the reading state for as long as the test needs.
  std::atomic<bool> release{false};
  platform.recognizer = [&](const std::string&) {
    while (!release)
      QThread::msleep(5);
    return std::string("Late Shop\nTotal 99");
  };
  TransactionsPage& page = open();
  press(&page, "📷 Scan Receipt");
  ReceiptScanDialog* dialog = page.scanDialog();
  // Pressed directly and not through `scan()`, which would wait for a recognition that cannot end
  // before `release` is set.
  press(dialog, "Choose image");
  EXPECT_TRUE(dialog->reading());
  EXPECT_TRUE(shows(dialog, "Reading text…"));
  EXPECT_FALSE(buttonIn(dialog, "Save as expense")->isEnabled());

  press(dialog, "Pick another");
  EXPECT_TRUE(visibleButton(dialog, "Choose image"));
  QSignalSpy finished(dialog, &ReceiptScanDialog::recognitionFinished);
  release = true;
  // The reading ends and its result is handed to the dialog, where a delivered one would fill
  // the fields.
  ASSERT_TRUE(QThreadPool::globalInstance()->waitForDone(5000));
  // `waitForDone` only proves that the worker has ended. Its result still waits in this thread's
  // event queue, so without this call the checks below would pass before the dialog had a chance
  // to take it.
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(finished.count(), 0);
  EXPECT_TRUE(field<QLineEdit>(dialog, "Amount")->text().isEmpty())
      << "the reading of the picture that went is dropped";

  // Closed while reading: the dialog is hidden at once and deleted later. A result handed over
  // in between must not fill it either.
  release = false;
  // After "Pick another" the same dialog can read again. `release` is false once more, so this
  // reading is still held when `close()` is called.
  press(dialog, "Choose image");
  // Becomes null when the dialog is destroyed, which lets the test tell a closed dialog from a
  // deleted one.
  QPointer<ReceiptScanDialog> closed(dialog);
  dialog->close();
  release = true;
  ASSERT_TRUE(QThreadPool::globalInstance()->waitForDone(5000));
  QCoreApplication::sendPostedEvents(); // delivers the result, not the deferred deletion
  // Must stop the test on failure, because the lines below still use the plain `dialog` pointer.
  ASSERT_FALSE(closed.isNull());
  EXPECT_EQ(finished.count(), 0);
  EXPECT_TRUE(field<QLineEdit>(dialog, "Amount")->text().isEmpty());
  EXPECT_TRUE(field<QLineEdit>(dialog, "Merchant / Note")->text().isEmpty());
  // Waiting processes events, and with them the deferred deletion.
  EXPECT_TRUE(QTest::qWaitFor([&] { return closed.isNull(); }, 2000));
  EXPECT_TRUE(f.state().transactions.empty());
}

QImage renderedReceipt() {
  QImage image(900, 520, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  QFont font("DejaVu Sans");
  // A size in pixels keeps the letters equally large whatever the resolution of the screen or the
  // offscreen platform.
  font.setPixelSize(56);
  p.setFont(font);
  p.setPen(Qt::black);
  p.drawText(QRect(60, 40, 800, 440), Qt::AlignLeft | Qt::AlignTop,
             "SUPERMART\nTotal: 925.00\nDate 07/03/24");
  return image;
}

// The real engine with its English data on a rendered receipt.
TEST(OcrEngine, ReadsARenderedReceipt) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const std::string path = folder.filePath("receipt.png").toStdString();
  ASSERT_TRUE(renderedReceipt().save(QString::fromStdString(path)));

  OcrEngine engine;
  EXPECT_FALSE(engine.started()) << "started at the first scan, not before";
  const std::string text = engine.recognize(path);
  EXPECT_TRUE(engine.started());
  const ReceiptFields fields = parseReceiptText(text);
  EXPECT_EQ(fields.amount, 925.0) << text;
  EXPECT_EQ(fields.date, "2024-03-07") << text;
  EXPECT_EQ(fields.merchant, "SUPERMART") << text;

  // A picture that cannot be read is reported by exception, not by an empty text.
  EXPECT_THROW(engine.recognize(folder.filePath("missing.png").toStdString()), std::runtime_error);
}

// A phone held upright stores the picture sideways with orientation tag 6; it is read upright.
TEST(OcrEngine, ReadsAPortraitPhotoByItsOrientationTag) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString path = folder.filePath("portrait.jpg");
  QByteArray jpeg;
  {
    // The inner block ends the buffer's life before `jpeg`, which it writes into, is changed by
    // the insertion below.
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    // Turning the 900 by 520 picture a quarter to the left stores it as 520 by 900. Orientation 6
    // asks for a quarter turn to the right, which brings the text upright again.
    ASSERT_TRUE(renderedReceipt().transformed(QTransform().rotate(-90)).save(&buffer, "jpeg", 95));
  }
  // Qt writes no orientation: an Exif segment with tag 0x0112 = 6 goes in after the start marker.
  const QByteArray exif = QByteArray::fromHex("ffe10022"
                                              "457869660000"             // "Exif\0\0"
                                              "49492a0008000000"         // little-endian TIFF
                                              "0100"                     // one entry
                                              "120103000100000006000000" // orientation, 6
                                              "00000000");
  // The JPEG start marker is two bytes long, hence position 2.
  jpeg.insert(2, exif);
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(jpeg);
  file.close();
  // Checks the prepared file before the engine sees it. The reader reports the tag separately and
  // gives the size as stored, so a picture that was upright all along cannot pass for a turned
  // one.
  QImageReader raw(path);
  ASSERT_EQ(raw.transformation(), QImageIOHandler::TransformationRotate90) << "no tag was written";
  ASSERT_EQ(raw.size(), QSize(520, 900)) << "the pixels are stored sideways";

  OcrEngine engine;
  const std::string text = engine.recognize(path.toStdString());
  const ReceiptFields fields = parseReceiptText(text);
  EXPECT_EQ(fields.amount, 925.0) << text;
  EXPECT_EQ(fields.date, "2024-03-07") << text;
  EXPECT_EQ(fields.merchant, "SUPERMART") << text;
}

} // namespace
} // namespace tavelo
