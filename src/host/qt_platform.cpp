/*
 * Carries out the application's requests to the desktop through Qt dialogs and a few helper
 * objects. Saving follows one path: a dialog gives the target, writeTextFileAtomically replaces it
 * whole, and the outcome comes back as a SaveResult. News from the desktop runs the other way: the
 * colour scheme watcher and the notifier call lambdas set up in the constructor, which pass it on
 * to the subscribed listeners. The calls meant for other threads (prepareImage, readFile,
 * recognizeText) stay clear of the window and its dialogs.
 */
#include "qt_platform.h"

#include "audio_output.h"
#include "color_scheme.h"
#include "desktop_notifier.h"
#include "image_files.h"
#include "main_window.h"
#include "print_document.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>
#include <stdexcept>

namespace tavelo {

// Both helpers are given lambdas that hold `this`, so they must not outlive this object; the
// destructor deletes them.
QtPlatform::QtPlatform(LocalStore* store, std::function<void()> reload)
    : store_(store), reload_(std::move(reload)), scheme_(new ColorSchemeWatcher()),
      notifier_(new DesktopNotifier(QString::fromUtf8(kProductName))) {
  QObject::connect(scheme_, &ColorSchemeWatcher::changed, [this](bool light) {
    // Copy: a listener may unsubscribe while being told.
    const auto listeners = schemeListeners_;
    // The loop runs over the copy but asks the live map. If listener 1 unsubscribes listener 2,
    // the copy still holds 2 and the lookup skips it; a listener added during the round is first
    // told at the next change.
    for (const auto& [id, fn] : listeners)
      if (schemeListeners_.count(id))
        fn(light);
  });
  notifier_->setActionHandler([this](const std::string& key) {
    // Copied and checked against the live map as for the colour scheme. Each listener gets the key
    // of every press and has to pick out its own.
    const auto listeners = actionListeners_;
    for (const auto& [id, fn] : listeners)
      if (actionListeners_.count(id))
        fn(key);
  });
}

// Deleted in the body, while the listener maps used by the helpers' lambdas still exist. audio_ is
// still null if no sound was played, which delete accepts.
QtPlatform::~QtPlatform() {
  delete notifier_;
  delete audio_;
  delete scheme_;
}

std::string QtPlatform::notificationPermission() {
  return notifier_->permission();
}

void QtPlatform::askNotificationPermission(std::function<void(const std::string&)> answer) {
  notifier_->refreshPermission(std::move(answer));
}

void QtPlatform::showNotification(const std::string& title, const std::string& body) {
  // Empty key and label mean no button. Going through the other overload keeps both under the same
  // catch.
  showNotification(title, body, {}, {});
}

void QtPlatform::showNotification(const std::string& title, const std::string& body,
                                  const std::string& actionKey, const std::string& actionLabel) {
  // Platform promises that showing a notification never throws, so whatever the notifier throws
  // ends here.
  try {
    notifier_->show(title, body, actionKey, actionLabel);
  } catch (...) {
    // a notification that cannot be shown is simply not shown
  }
}

Platform::Unsubscribe
QtPlatform::onNotificationAction(std::function<void(const std::string&)> listener) {
  // Ids come from a counter shared with the colour scheme listeners and are not reused, so calling
  // an Unsubscribe twice cannot remove somebody else's listener.
  const int id = nextListener_++;
  actionListeners_[id] = std::move(listener);
  // Holds `this`: it may be called only while the platform exists.
  return [this, id] { actionListeners_.erase(id); };
}

void QtPlatform::playSound(const std::vector<float>& samples, int sampleRate, bool sharedOutput) {
  // Created at the first sound and then kept, so that the shared output can serve later effects
  // too.
  if (!audio_)
    audio_ = new AudioOutput();
  if (sharedOutput)
    audio_->playShared(samples, sampleRate);
  else
    audio_->playOwn(samples, sampleRate);
}

void QtPlatform::showMessage(const std::string& text) {
  QMessageBox box(QMessageBox::NoIcon, QString::fromUtf8(kProductName),
                  QString::fromStdString(text), QMessageBox::Ok, window_);
  box.exec();
}

bool QtPlatform::askYesNo(const std::string& question) {
  QMessageBox box(QMessageBox::Question, QString::fromUtf8(kProductName),
                  QString::fromStdString(question), QMessageBox::Ok | QMessageBox::Cancel, window_);
  // Enter pressed without thinking must not confirm, so Cancel is the default.
  box.setDefaultButton(QMessageBox::Cancel);
  // Closing the box or pressing Escape counts as Cancel and gives false.
  return box.exec() == QMessageBox::Ok;
}

std::string writeTextFileAtomically(const QString& path, const std::string& text) {
  // QSaveFile writes to a temporary file beside the target; until commit() succeeds, a file
  // already at `path` keeps its old content.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly))
    return file.errorString().toStdString();
  // commit() does not see a buffered write that the system cut short (a full disk, a file size
  // limit) and would put the partial file in place of the old one: flush and check first.
  if (file.write(text.data(), static_cast<qint64>(text.size())) !=
          static_cast<qint64>(text.size()) ||
      !file.flush()) {
    // Drops the temporary file, so the old file stays as it was.
    file.cancelWriting();
    return "Not all of the file could be written (is the disk full?)";
  }
  if (!file.commit())
    return file.errorString().toStdString();
  return {};
}

namespace {

// Asks where to save, starting in the documents folder; empty when the user cancels.
QString askSavePath(QWidget* window, const std::string& suggestedName, const QString& filter) {
  QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  // The empty name needs its own test: QDir takes an empty path for the current directory, which
  // exists. The documents folder may also be configured but never created; the home folder stands
  // in for both cases.
  if (folder.isEmpty() || !QDir(folder).exists())
    folder = QDir::homePath();
  return QFileDialog::getSaveFileName(
      window, "Save file", QDir(folder).filePath(QString::fromStdString(suggestedName)), filter);
}

// Asks where to save and writes `bytes` there exactly.
SaveResult saveThroughDialog(QWidget* window, const std::string& suggestedName,
                             const QString& filter, const std::string& bytes) {
  const QString path = askSavePath(window, suggestedName, filter);
  // The dialog reports cancelling as an empty path, which is not an error and so carries no text.
  if (path.isEmpty())
    return SaveResult{SaveResult::Outcome::Cancelled, {}};
  std::string error = writeTextFileAtomically(path, bytes);
  // Only the file's name is shown, not its folder: "Could not save notes.txt: " and then the
  // reason.
  if (!error.empty())
    return SaveResult{SaveResult::Outcome::Failed,
                      "Could not save " + QFileInfo(path).fileName().toStdString() + ": " + error};
  return SaveResult{SaveResult::Outcome::Saved, {}};
}

} // namespace

SaveResult QtPlatform::saveTextFile(const std::string& suggestedName, const std::string& mediaType,
                                    const std::string& text) {
  // Any media type other than JSON is offered as text. The filter only affects the dialog; the
  // bytes written are the same.
  const QString filter =
      mediaType == "application/json" ? "JSON files (*.json)" : "Text files (*.txt)";
  return saveThroughDialog(window_, suggestedName, filter, text);
}

SaveResult QtPlatform::saveFileCopy(const std::string& suggestedName, const std::string& bytes) {
  return saveThroughDialog(window_, suggestedName, "All files (*)", bytes);
}

std::string QtPlatform::pickDocumentFile() {
  // A Qt filter lists its patterns in brackets, parted by spaces: with *.png and *.jpg offered,
  // the result is "Images and PDF files (*.png *.jpg *.pdf)".
  QStringList patterns;
  for (const std::string& pattern : images::offeredImagePatterns())
    patterns << QString::fromStdString(pattern);
  patterns << "*.pdf";
  return QFileDialog::getOpenFileName(
             window_, "Choose file", QDir::homePath(),
             QStringLiteral("Images and PDF files (%1)").arg(patterns.join(' ')))
      .toStdString();
}

std::optional<std::string> QtPlatform::readFile(const std::string& path, std::size_t limit) {
  QFile file(QString::fromStdString(path));
  const std::string name = QFileInfo(file).fileName().toStdString();
  if (!file.open(QIODevice::ReadOnly))
    throw std::runtime_error("Could not read " + name + ": " + file.errorString().toStdString());
  // The size is checked before reading, so an oversized file costs no memory. The limit itself is
  // allowed: with a limit of 10, a file of 10 bytes passes and one of 11 is refused.
  if (file.size() > static_cast<qint64>(limit))
    return std::nullopt;
  // At most one byte more than allowed: a file that grew since is refused all the same.
  const QByteArray bytes = file.read(static_cast<qint64>(limit) + 1);
  // A failed read can look like a short or empty file, so the error is checked before the bytes
  // are used.
  if (file.error() != QFileDevice::NoError)
    throw std::runtime_error("Could not read " + name + ": " + file.errorString().toStdString());
  // With a limit of 10 up to 11 bytes were asked for; getting 11 shows that the file grew after
  // the size check.
  if (static_cast<std::size_t>(bytes.size()) > limit)
    return std::nullopt;
  return bytes.toStdString();
}

std::optional<std::string> QtPlatform::chooseSavePath(const std::string& suggestedName,
                                                      const std::string& filter) {
  // Only the path is chosen here; writing the file is left to the caller.
  const QString path = askSavePath(window_, suggestedName, QString::fromStdString(filter));
  if (path.isEmpty())
    return std::nullopt;
  return path.toStdString();
}

std::optional<OpenedFile> QtPlatform::openTextFile(const std::string& extension) {
  // ".json" becomes the pattern "*.json" and the filter "Files (*.json)".
  const QString pattern = "*" + QString::fromStdString(extension);
  const QString path = QFileDialog::getOpenFileName(window_, "Open file", QDir::homePath(),
                                                    "Files (" + pattern + ")");
  if (path.isEmpty())
    return std::nullopt;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    throw std::runtime_error("Could not read " + QFileInfo(path).fileName().toStdString() + ": " +
                             file.errorString().toStdString());
  const QByteArray bytes = file.readAll();
  // Built with an explicit size, so a zero byte does not cut the text short.
  return OpenedFile{QFileInfo(path).fileName().toStdString(),
                    std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()))};
}

std::vector<std::string> QtPlatform::pickImageFiles(bool several) {
  QStringList patterns;
  for (const std::string& pattern : images::offeredImagePatterns())
    patterns << QString::fromStdString(pattern);
  const QString filter = QStringLiteral("Images (%1)").arg(patterns.join(' '));
  // Cancelling leaves this list empty either way: the chooser for several files returns no paths,
  // and the empty string from the single chooser is not added.
  QStringList paths;
  if (several)
    paths = QFileDialog::getOpenFileNames(window_, "Choose images", QDir::homePath(), filter);
  else if (QString path =
               QFileDialog::getOpenFileName(window_, "Choose image", QDir::homePath(), filter);
           !path.isEmpty())
    paths << path;
  std::vector<std::string> result;
  for (const QString& path : paths)
    result.push_back(path.toStdString());
  return result;
}

// Touches no member, as it is called away from the window's thread.
std::string QtPlatform::prepareImage(const std::string& path) {
  return images::prepareImage(path);
}

std::string QtPlatform::recognizeText(const std::string& imagePath) {
  // The engine has its own lock, so calls from several threads queue up there.
  return ocr_.recognize(imagePath);
}

std::string QtPlatform::speechUnavailableReason() {
  return speech_.unavailableReason();
}

std::unique_ptr<SpeechSession> QtPlatform::listenForSpeech(SpeechListener listener) {
  return speech_.listen(std::move(listener));
}

void QtPlatform::writeClipboard(const std::string& text) {
  if (QClipboard* clipboard = QGuiApplication::clipboard())
    clipboard->setText(QString::fromStdString(text));
}

void QtPlatform::openWebLink(const std::string& url) {
  // Checked here too: whatever a caller hands over, only a web page may be opened.
  const QUrl link(QString::fromStdString(url), QUrl::StrictMode);
  const QString scheme = link.scheme().toLower();
  if (!link.isValid() || (scheme != "http" && scheme != "https") || link.host().isEmpty())
    return;
  QDesktopServices::openUrl(link);
}

bool QtPlatform::printDocument(const std::string& title, const std::string& html, double widthMm,
                               double heightMm, double marginMm) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(QString::fromStdString(title));
  // Set before the dialog opens, so that it starts from the document's own page size.
  printer.setPageSize(QPageSize(QSizeF(widthMm, heightMm), QPageSize::Millimeter));
  QPrintDialog dialog(&printer, window_);
  dialog.setWindowTitle(QString::fromStdString(title));
  if (dialog.exec() != QDialog::Accepted)
    return false;
  // Sets the page layout again from the given size and margins, after the dialog, because the
  // document is laid out for exactly that page.
  paintHtmlPages(printer, QString::fromStdString(html), QSizeF(widthMm, heightMm), marginMm);
  return true;
}

bool QtPlatform::prefersLightScheme() {
  return scheme_->prefersLight();
}

Platform::Unsubscribe QtPlatform::onColorSchemeChange(std::function<void(bool light)> listener) {
  const int id = nextListener_++;
  schemeListeners_[id] = std::move(listener);
  return [this, id] { schemeListeners_.erase(id); };
}

void QtPlatform::reload() {
  // Calling an empty std::function would throw, so a platform built without a reload callback
  // ignores the request.
  if (reload_)
    reload_();
}

} // namespace tavelo
