/*
 * Turns a receipt picture into an expense the user can correct before saving. Two background jobs
 * run for a chosen picture, one for the preview and one for the text, which is then parsed into
 * amount, date and merchant. The flags for picture, reading and raw text are turned into visible
 * widgets in refresh(), so a change to them must be followed by that call. scan_ numbers the
 * current picture, and results that carry an older number are dropped.
 */
#include "ReceiptScanPanel.h"

#include "core/clock.h"
#include "core/dates.h"
#include "host/image_files.h"
#include "host/platform.h"
#include "money/receipt_text.h"
#include "money/transactions.h"
#include "shell/background.h"
#include "shell/ui/fields.h"
#include "shell/ui/widgets.h"

#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace tavelo {

using ui::column;
using ui::qs;
using ui::row;

namespace {

constexpr int kPictureWidth = 160;
constexpr int kScanCardWidth = 560;

// A required date field (a transaction always has a date) showing `key`.
ui::DateField* dateField(const QString& key) {
  auto* field = new ui::DateField();
  field->setRequired(true);
  field->setDateKey(key);
  return field;
}

} // namespace

// Makes the widgets for both stages at once; later steps only show, hide and fill them.
ReceiptScanDialog::ReceiptScanDialog(QWidget* anywhere, AppStore& store, Platform& platform)
    : ui::Dialog(anywhere, "📷 Scan Receipt"), store_(store), platform_(platform) {
  setMaximumCardWidth(kScanCardWidth);

  // Before a picture: the notice and "Choose image".
  chooser_ = ui::frame("card card-sm");
  auto* intro = new QVBoxLayout(chooser_);
  intro->setContentsMargins(0, 0, 0, 0);
  intro->setSpacing(10);
  QLabel* icon = ui::label("📄", "empty-icon", chooser_);
  icon->setAlignment(Qt::AlignCenter);
  intro->addWidget(icon);
  QLabel* notice = ui::label("Pick a receipt photo (jpg / png / webp). OCR runs locally — first "
                             "load downloads ~10 MB of language data.",
                             "text-sm text-2", chooser_);
  notice->setWordWrap(true);
  notice->setAlignment(Qt::AlignCenter);
  intro->addWidget(notice);
  QPushButton* choose = ui::button("Choose image", "btn btn-primary", chooser_);
  connect(choose, &QPushButton::clicked, this, [this] { this->choose(); });
  intro->addWidget(choose, 0, Qt::AlignHCenter);
  body()->addWidget(chooser_);

  // With a picture: the picture beside the fields.
  scanned_ = new QWidget();
  auto* r = row(14);
  scanned_->setLayout(r);
  picture_ = new QLabel(scanned_);
  picture_->setFixedWidth(kPictureWidth);
  picture_->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
  picture_->setAccessibleName("Receipt picture");
  r->addWidget(picture_, 0, Qt::AlignTop);
  auto* fields = column(8);
  readingLabel_ = ui::label("Reading text…", "text-sm text-primary", scanned_);
  fields->addWidget(readingLabel_);
  amount_ = ui::numberField({}, "Amount");
  amount_->setAccessibleName("Amount");
  fields->addWidget(amount_);
  date_ = dateField(qs(dates::utcDateKey(store_.clock().now())));
  date_->setAccessibleName("Date");
  date_->editor()->setAccessibleName("Date");
  fields->addWidget(date_);
  merchant_ = new QLineEdit(scanned_);
  merchant_->setPlaceholderText("Merchant / Note");
  merchant_->setAccessibleName("Merchant / Note");
  fields->addWidget(merchant_);
  fields->addStretch(1);
  r->addLayout(fields, 1);
  body()->addWidget(scanned_);

  // The recognised text, folded away until asked for.
  rawToggle_ = ui::button("▸ Raw OCR text", "btn btn-ghost btn-sm", this);
  connect(rawToggle_, &QPushButton::clicked, this, [this] {
    rawOpen_ = !rawOpen_;
    rawToggle_->setText(rawOpen_ ? "▾ Raw OCR text" : "▸ Raw OCR text");
    // The label carries an arrow that changes with the state; the accessible name is set without
    // it.
    rawToggle_->setAccessibleName("Raw OCR text");
    refresh();
  });
  body()->addWidget(rawToggle_, 0, Qt::AlignLeft);
  raw_ = new QPlainTextEdit();
  raw_->setReadOnly(true);
  // Lets Tab move on to the next widget instead of being taken by the text box.
  raw_->setTabChangesFocus(true);
  raw_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  raw_->setFixedHeight(140);
  raw_->setAccessibleName("Raw OCR text");
  body()->addWidget(raw_);

  error_ = ui::label({}, "badge badge-red", this);
  error_->setWordWrap(true);
  body()->addWidget(error_);

  pickAnother_ = ui::button("Pick another", "btn btn-outline", this);
  connect(pickAnother_, &QPushButton::clicked, this, [this] { pickAnother(); });
  footer()->addWidget(pickAnother_);
  saveButton_ = ui::button("Save as expense", "btn btn-primary", this);
  connect(saveButton_, &QPushButton::clicked, this, [this] { save(); });
  footer()->addWidget(saveButton_);
  // Return in a field saves as the button does, but is not stopped when the button is disabled;
  // save() checks for that itself.
  connect(amount_, &QLineEdit::returnPressed, this, [this] { save(); });
  connect(merchant_, &QLineEdit::returnPressed, this, [this] { save(); });
  // Has to come last, as refresh() touches the widgets made above.
  refresh();
}

// isHidden() tells whether the label itself was hidden, so the text is also reported while the
// dialog is not on screen.
QString ReceiptScanDialog::errorText() const {
  return error_->isHidden() ? QString() : error_->text();
}

QString ReceiptScanDialog::rawText() const {
  return raw_->toPlainText();
}

void ReceiptScanDialog::refresh() {
  chooser_->setVisible(!havePicture_);
  scanned_->setVisible(havePicture_);
  readingLabel_->setVisible(reading_);
  // A picture without recognised text offers no toggle, and the raw box stays hidden even if it
  // was left open.
  const bool haveText = havePicture_ && !raw_->toPlainText().isEmpty();
  rawToggle_->setVisible(haveText);
  raw_->setVisible(haveText && rawOpen_);
  error_->setVisible(!error_->text().isEmpty());
  pickAnother_->setVisible(havePicture_);
  saveButton_->setVisible(havePicture_);
  // While reading, the button stays in view but cannot be pressed, since the fields are still to
  // be filled.
  saveButton_->setEnabled(!reading_);
  // The card fits its content when shown; once the layouts have settled, fit it to the new one.
  QTimer::singleShot(0, this, [this] { setMaximumCardWidth(kScanCardWidth); });
}

void ReceiptScanDialog::showError(const QString& text) {
  // The text goes first because refresh() shows the label only when it is not empty.
  error_->setText(text);
  refresh();
}

void ReceiptScanDialog::choose() {
  const std::vector<std::string> paths = platform_.pickImageFiles(false);
  // With nothing picked the dialog stays as it was.
  if (paths.empty())
    return;
  startReading(paths.front());
}

// Sets the flags and shows the waiting state, then starts both jobs. They are independent and may
// end in either order; a failed preview just leaves the placeholder.
void ReceiptScanDialog::startReading(const std::string& path) {
  error_->clear();
  havePicture_ = true;
  reading_ = true;
  picture_->setText("🧾"); // until the preview is ready
  refresh();

  // The worker catches its exceptions and returns either a text or an error, so both come back
  // through the same callback.
  struct Reading {
    std::string text;
    std::string error;
  };
  // Example: picture A reads as scan 1, dropping it makes 2, picture B becomes 3. A's late result
  // still carries 1 and is ignored.
  const int scan = ++scan_;
  // The recognition job gets the platform and a copied path, not the dialog, which may be gone
  // before it ends. The platform must outlive the job.
  Platform& platform = platform_;
  QPointer<ReceiptScanDialog> self(this);
  // A phone photo takes a while to decode and scale: not on the window's thread.
  const qreal ratio = devicePixelRatioF();
  // Scaled in device pixels: at a ratio of 2 the image is 320 wide, and setting the same ratio on
  // the pixmap brings it back to 160 on screen.
  const int width = static_cast<int>(kPictureWidth * ratio);
  runInBackground<QImage>(
      this,
      [path, width]() -> QImage {
        try {
          return images::loadImage(path).scaledToWidth(width, Qt::SmoothTransformation);
        } catch (const std::exception&) {
          return {}; // the recognition says what is wrong with the file
        }
      },
      [self, scan, ratio](QImage preview) {
        if (!self || scan != self->scan_ || preview.isNull())
          return;
        // The worker hands over a QImage, and the pixmap is made only here, because pixmaps belong
        // to the window's thread.
        QPixmap shown = QPixmap::fromImage(preview);
        shown.setDevicePixelRatio(ratio);
        self->picture_->setPixmap(shown);
      },
      [](const std::string&) {});
  runInBackground<Reading>(
      this,
      [&platform, path]() -> Reading {
        try {
          return Reading{platform.recognizeText(path), {}};
        } catch (const std::exception& e) {
          // An empty message is replaced, since finishReading takes an empty error to mean
          // success.
          return Reading{{}, e.what()[0] ? e.what() : "OCR failed"};
        } catch (...) {
          return Reading{{}, "OCR failed"};
        }
      },
      [self, scan](Reading result) {
        // A dialog closed, or a picture replaced, while reading drops what was read.
        if (!self || !self->isOpen() || scan != self->scan_)
          return;
        self->finishReading(result.text, result.error);
      },
      [self, scan](const std::string& error) {
        if (self && self->isOpen() && scan == self->scan_)
          self->finishReading({}, error.empty() ? "OCR failed" : error);
      });
}

// Ends a reading with either outcome. The flag is cleared first because both branches refresh, and
// the signal is emitted for failures too, so a listener is not left waiting.
void ReceiptScanDialog::finishReading(const std::string& text, const std::string& error) {
  reading_ = false;
  if (!error.empty()) {
    showError(qs(error));
    emit recognitionFinished();
    return;
  }
  raw_->setPlainText(qs(text));
  const ReceiptFields fields = parseReceiptText(text);
  // Each field is set whether or not it was found, so nothing from an earlier picture remains:
  // amount and merchant fall back to empty, the date to the current UTC day.
  amount_->setText(fields.amount ? qs(amountFieldText(*fields.amount)) : QString());
  date_->setDateKey(fields.date ? qs(*fields.date) : qs(dates::utcDateKey(store_.clock().now())));
  merchant_->setText(fields.merchant ? qs(*fields.merchant) : QString());
  refresh();
  emit recognitionFinished();
}

void ReceiptScanDialog::pickAnother() {
  ++scan_; // a reading still under way belongs to the picture that goes
  reading_ = false;
  havePicture_ = false;
  picture_->clear();
  amount_->clear();
  merchant_->clear();
  raw_->clear();
  refresh();
}

void ReceiptScanDialog::save() {
  // Return in a field can get here during a reading, before the fields are filled.
  if (reading_)
    return;
  // On a refusal the dialog stays open with the typed values; it closes only once the expense is
  // stored.
  if (!saveReceiptExpense(store_, amount_->text().toStdString(), date_->dateKey().toStdString(),
                          merchant_->text().toStdString(),
                          qs(dates::utcDateKey(store_.clock().now())).toStdString())) {
    showError("Enter a valid amount");
    return;
  }
  close();
}

} // namespace tavelo
