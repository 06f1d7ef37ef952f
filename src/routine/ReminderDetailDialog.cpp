/*
 * Shows one reminder with its pictures and adds new pictures to it in the background. Picked files
 * go from addPhotos() into a PhotoImport owned by the window, which prepares them off the window's
 * thread and writes each one to the store. The dialog hears of it through its store observer and
 * then calls rebuild(), which discards the old content and makes it again from the reminder looked
 * up by id. An import needs its listener before start(), so that its failures reach the dialog
 * instead of being kept for a message box.
 */
#include "ReminderDetailDialog.h"

#include "host/image_files.h"
#include "host/platform.h"
#include "shell/background.h"
#include "shell/theme.h"
#include "shell/ui/document_windows.h"
#include "shell/ui/widgets.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <utility>

namespace tavelo {

using ui::column;
using ui::qs;
using ui::row;

namespace {

// Side of a thumbnail in logical pixels. The dialog's width, the remove mark's place and the
// cached picture size are all worked out from it.
constexpr int kThumbnailSide = 100;
constexpr int kThumbnailColumns = 4;

// A picture cropped to fill a square, as a button.
class Thumbnail : public QAbstractButton {
public:
  Thumbnail(QPixmap picture, const QString& name, QWidget* parent)
      : QAbstractButton(parent), picture_(std::move(picture)) {
    setFixedSize(kThumbnailSide, kThumbnailSide);
    ui::makePressable(this, name);
  }

protected:
  // The picture is painted inside a rounded clip and the border afterwards without it, so the clip
  // does not cut the border. A null picture, left by data that could not be decoded, becomes a
  // flat tile that can still be clicked and removed.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), 10, 10);
    p.setClipPath(clip);
    if (!picture_.isNull()) {
      // The centre of the picture, scaled so that it covers the whole square.
      const QSizeF cover =
          QSizeF(picture_.size()).scaled(QSizeF(size()), Qt::KeepAspectRatioByExpanding);
      // The offsets are zero or negative, so the overhang is cut evenly on both sides: a 400 x 200
      // picture covers a 100 px square as 200 x 100 and starts at x = -50.
      const QRectF target((width() - cover.width()) / 2, (height() - cover.height()) / 2,
                          cover.width(), cover.height());
      p.drawPixmap(target, picture_, QRectF(picture_.rect()));
    } else {
      p.fillRect(rect(), currentTokens().bgCard2);
    }
    p.setClipping(false);
    p.setPen(
        QPen(hasFocus() ? currentTokens().primary : currentTokens().border, hasFocus() ? 2 : 1));
    p.setBrush(Qt::NoBrush);
    // The half pixel inset puts the centre of a 1 px pen on pixel centres, which keeps the line
    // inside the widget.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
  }

private:
  QPixmap picture_;
};

// The small red "✕" in a thumbnail's corner.
class RemoveMark : public QAbstractButton {
public:
  RemoveMark(const QString& name, QWidget* parent) : QAbstractButton(parent) {
    setText("✕");
    setFixedSize(20, 20);
    ui::makePressable(this, name);
  }

protected:
  void paintEvent(QPaintEvent*) override {
    const ThemeTokens& t = currentTokens();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(hasFocus() ? QPen(t.text1, 2) : Qt::NoPen);
    p.setBrush(t.red);
    p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
    p.setPen(Qt::white);
    QFont f = font();
    f.setPixelSize(11);
    f.setBold(true);
    p.setFont(f);
    p.drawText(rect(), Qt::AlignCenter, text());
  }
};

} // namespace

// --- Photo import ---------------------------------------------------------------------------

PhotoImport::PhotoImport(QObject* owner, AppStore& store, Platform& platform,
                         std::string reminderId, std::vector<std::string> paths)
    : QObject(owner), store_(store), platform_(platform), reminderId_(std::move(reminderId)),
      paths_(paths.begin(), paths.end()) {}

void PhotoImport::start() {
  next();
}

// Takes one file off the queue and is called again from the callbacks below, so one file is
// prepared at a time and pictures are stored in the order they were picked.
void PhotoImport::next() {
  if (paths_.empty()) {
    // Set before finished() is emitted: the dialog rebuilds on that signal and asks busy(), which
    // would still count this import because deleteLater() leaves it a child of the window for now.
    done_ = true;
    if (!listener_ && !unheard_.isEmpty())
      platform_.showMessage(unheard_.join("\n").toStdString());
    emit finished();
    deleteLater();
    return;
  }
  // Copied before the pop, which destroys the front element.
  const std::string path = paths_.front();
  paths_.pop_front();
  struct Prepared {
    std::string image;
    std::string error;
  };
  // The background step captures the platform and its own copy of the path, not this object.
  // Members are touched in the two callbacks that follow it.
  runInBackground<Prepared>(
      this,
      [&platform = platform_, path]() -> Prepared {
        // An exception from preparing becomes text in the result, so a bad file is reported and
        // the queue goes on to the next one.
        try {
          return Prepared{platform.prepareImage(path), {}};
        } catch (const std::exception& e) {
          return Prepared{{}, e.what()};
        }
      },
      [this](Prepared prepared) {
        if (prepared.error.empty()) {
          try {
            addReminderImage(store_, reminderId_, prepared.image);
          } catch (...) {
            next(); // a failed write goes to the error hooks; the files after it still come
            throw;
          }
        } else {
          tellFailure(QString::fromStdString(prepared.error));
        }
        next();
      },
      [this](const std::string& error) {
        tellFailure(error.empty() ? "Could not read the picture" : QString::fromStdString(error));
        next();
      });
}

// The listener is a QPointer and turns null when the dialog is destroyed. Failures from then on
// are collected for the message box, while earlier ones have already gone out by signal.
void PhotoImport::tellFailure(const QString& message) {
  if (listener_)
    emit failed(message);
  else
    unheard_ << message;
}

// --- Detail ---------------------------------------------------------------------------------

ReminderDetailDialog::ReminderDetailDialog(QWidget* anywhere, AppStore& store, Platform& platform,
                                           std::string id)
    : ui::Dialog(anywhere, {}), store_(store), platform_(platform), id_(std::move(id)) {
  // Room for one full row of thumbnails with their gaps: 4 * (100 + 8) + 60 = 492 px.
  setMaximumCardWidth(kThumbnailColumns * (kThumbnailSide + 8) + 60);
  observation_ = Observation(store_.observe([this](const AppState& next, const AppState& previous) {
    if (!next.reminders.sameAs(previous.reminders))
      rebuild();
  }));
  // An import started by an earlier dialog for the same reminder may still be running. Following
  // it here brings its failures and its end to this dialog.
  for (PhotoImport* running : window()->findChildren<PhotoImport*>())
    if (!running->done() && running->reminderId() == id_)
      follow(running);
  rebuild();
}

// Worked out from the window's live imports instead of a flag of the dialog, so it is also true in
// a dialog opened while an import is under way.
bool ReminderDetailDialog::busy() const {
  const auto running = window()->findChildren<PhotoImport*>();
  return std::any_of(running.begin(), running.end(),
                     [this](PhotoImport* p) { return !p->done() && p->reminderId() == id_; });
}

void ReminderDetailDialog::rebuild() {
  const Reminder* r = store_.state().reminders.findById(id_);
  if (!r) { // deleted meanwhile
    close();
    return;
  }
  setTitle(qs(r->title));
  // Noted before the old content is hidden, because hiding a widget takes the keyboard focus away
  // from it.
  QWidget* focused = QApplication::focusWidget();
  const bool focusInside = content_ && focused && content_->isAncestorOf(focused);
  const QString focusName = focusInside ? focused->accessibleName() : QString();
  if (content_) {
    content_->hide();
    content_->deleteLater(); // one of its buttons may be what led here
  }
  content_ = new QWidget();
  auto* c = column(12);
  content_->setLayout(c);

  auto* line = row(8);
  if (const std::string_view colour = categoryColour(r->category); !colour.empty())
    line->addWidget(ui::colourBadge(qs(capitalised(r->category)), qs(colour), content_));
  else
    line->addWidget(ui::badge(qs(capitalised(r->category)), "cyan", content_));
  line->addWidget(
      ui::badge(qs(typeIcon(r->type)) + " " + qs(capitalised(r->type)), "purple", content_));
  line->addWidget(ui::label(qs(whenText(*r)), "text-sm text-3", content_));
  line->addStretch(1);
  QPushButton* edit = ui::button("✏️ Edit", "btn btn-outline btn-sm", content_);
  connect(edit, &QPushButton::clicked, this, [this] {
    const std::string id = id_;
    close();
    emit editRequested(id);
  });
  line->addWidget(edit);
  c->addLayout(line);

  if (!r->description.empty()) {
    QLabel* notes = ui::label(qs(r->description), "text-sm text-2", content_);
    notes->setWordWrap(true);
    c->addWidget(notes);
  }
  c->addWidget(photos(*r));
  body()->addWidget(content_);
  content_->show();
  // False during the constructor's call, where the caller still has to open the dialog. Later
  // rebuilds run on an open dialog and must fit it again.
  if (isVisible()) {
    open(); // fits the card to its new content, and moves focus to its first control
    for (ui::ImageOverlay* viewer : window()->findChildren<ui::ImageOverlay*>())
      viewer->raise(); // a picture being looked at stays on top
  }
  if (!focusName.isEmpty()) {
    // After open()'s own focus move: keyboard focus stays on the control of the same name.
    QTimer::singleShot(0, content_, [content = content_, focusName] {
      // The content is the timer's context object, so if another rebuild deletes it first, this
      // step is dropped.
      for (QWidget* w : content->findChildren<QWidget*>())
        if (w->accessibleName() == focusName && w->focusPolicy() != Qt::NoFocus) {
          w->setFocus(Qt::OtherFocusReason);
          break;
        }
    });
  }
}

QWidget* ReminderDetailDialog::photos(const Reminder& r) {
  auto* box = new QWidget();
  auto* c = column(10);
  box->setLayout(c);
  auto* top = row(8);
  top->addWidget(ui::sectionTitle("Photos / Images", box));
  top->addStretch(1);
  const bool working = busy();
  if (working)
    top->addWidget(ui::label("Adding photos…", "text-sm text-3", box));
  QPushButton* add = ui::button("+ Add Photo", "btn btn-outline btn-sm", box);
  add->setEnabled(!working);
  connect(add, &QPushButton::clicked, this, [this] { addPhotos(); });
  top->addWidget(add);
  c->addLayout(top);

  // The messages are kept in the dialog, not in the content, so they outlast rebuilds until
  // addPhotos() starts another import.
  for (const QString& error : errors_) {
    QLabel* l = ui::label(error, "text-sm text-red", box);
    l->setWordWrap(true);
    c->addWidget(l);
  }

  if (r.images.empty()) {
    QLabel* none =
        ui::label("No images — click \"Add Photo\" to attach invitations, screenshots, etc.",
                  "text-sm text-3", box);
    none->setWordWrap(true);
    c->addWidget(none);
    return box;
  }
  auto* grid = new QGridLayout();
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(8);
  for (std::size_t i = 0; i < r.images.size(); ++i) {
    // Names count from 1 and positions from 0: images[0] is "Photo 1".
    const int number = static_cast<int>(i) + 1;
    auto* thumb =
        new Thumbnail(thumbnailOf(r.images[i]), QStringLiteral("Photo %1").arg(number), box);
    connect(thumb, &QAbstractButton::clicked, this, [this, i] { openImage(i); });
    // The mark is a child of the thumbnail, so it lies on top and a click on it does not open the
    // picture. The captured position holds for this build; a change to the reminders makes new
    // buttons with new positions.
    auto* remove = new RemoveMark(QStringLiteral("Remove photo %1").arg(number), thumb);
    remove->move(kThumbnailSide - remove->width() - 4, 4);
    connect(remove, &QAbstractButton::clicked, this,
            [this, i] { removeReminderImage(store_, id_, i); });
    // Filled row by row: the sixth picture, i = 5, goes to row 1, column 1.
    grid->addWidget(thumb, static_cast<int>(i) / kThumbnailColumns,
                    static_cast<int>(i) % kThumbnailColumns);
  }
  // An empty fifth column takes the spare width, which keeps a short row of thumbnails at the
  // left.
  grid->setColumnStretch(kThumbnailColumns, 1);
  c->addLayout(grid);
  return box;
}

// The key is the picture's whole data URL, so a rebuild finds it again whatever its position.
// Undecodable data is cached as a null pixmap and not tried again. References into a std::map stay
// valid when more entries are added.
const QPixmap& ReminderDetailDialog::thumbnailOf(const std::string& image) {
  auto it = thumbnails_.find(image);
  if (it == thumbnails_.end()) {
    const QImage decoded = images::imageOfDataUrl(image);
    QPixmap small;
    // Kept at twice the shown side for dense screens: a 1000 x 500 picture is stored as 400 x 200.
    if (!decoded.isNull())
      small = QPixmap::fromImage(decoded.scaled(kThumbnailSide * 2, kThumbnailSide * 2,
                                                Qt::KeepAspectRatioByExpanding,
                                                Qt::SmoothTransformation));
    it = thumbnails_.emplace(image, std::move(small)).first;
  }
  return it->second;
}

void ReminderDetailDialog::addPhotos() {
  if (busy())
    return;
  // An empty choice returns before the errors are cleared, so cancelling leaves earlier messages
  // in view.
  const std::vector<std::string> paths = platform_.pickImageFiles(true);
  if (paths.empty())
    return;
  errors_.clear();
  auto* import = new PhotoImport(window(), store_, platform_, id_, paths);
  follow(import);
  import->start();
  rebuild(); // the busy sign
}

// Setting the listener makes the import emit failures instead of collecting them. Both connections
// end with the dialog, while the import runs on.
void ReminderDetailDialog::follow(PhotoImport* import) {
  import->setListener(this);
  connect(import, &PhotoImport::failed, this, [this](const QString& message) {
    errors_ << message;
    rebuild();
  });
  connect(import, &PhotoImport::finished, this, [this] { rebuild(); });
}

// Looks the reminder up again and checks the position, since the store may have changed. The
// picture is decoded afresh because the cache holds reduced ones.
void ReminderDetailDialog::openImage(std::size_t position) {
  const Reminder* r = store_.state().reminders.findById(id_);
  if (!r || position >= r->images.size())
    return;
  auto* viewer = new ui::ImageOverlay(this, images::imageOfDataUrl(r->images[position]));
  viewer->show();
  viewer->raise();
  viewer->setFocus(Qt::PopupFocusReason);
}

} // namespace tavelo
