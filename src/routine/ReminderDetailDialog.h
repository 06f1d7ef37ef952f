#pragma once

#include "reminders.h"
#include "shell/ui/dialog.h"
#include "store/app_store.h"

#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace tavelo {

class Platform;

// Prepares picked files one after another away from the window's thread and stores each picture
// on the reminder as soon as it is ready. It belongs to the window, not to the dialog that
// started it, so closing the dialog or leaving the page loses none of the chosen pictures.
class PhotoImport : public QObject {
  Q_OBJECT
public:
  PhotoImport(QObject* owner, AppStore& store, Platform& platform, std::string reminderId,
              std::vector<std::string> paths);
  const std::string& reminderId() const { return reminderId_; }
  bool done() const { return done_; }
  void start();
  // Failures nobody is listening for any more are shown in a message box at the end.
  void setListener(QObject* listener) { listener_ = listener; }

signals:
  void failed(const QString& message);
  void finished();

private:
  void next();
  void tellFailure(const QString& message);

  AppStore& store_;
  Platform& platform_;
  std::string reminderId_;
  std::deque<std::string> paths_;
  QPointer<QObject> listener_;
  QStringList unheard_;
  bool done_ = false;
};

// One reminder with its pictures: add several at once, remove one, open one full size.
class ReminderDetailDialog : public ui::Dialog {
  Q_OBJECT
public:
  ReminderDetailDialog(QWidget* anywhere, AppStore& store, Platform& platform, std::string id);

  const std::string& reminderId() const { return id_; }
  // Whether pictures for this reminder are still being prepared.
  bool busy() const;
  // What failed to be added, as shown.
  QStringList errors() const { return errors_; }
  void addPhotos();
  void openImage(std::size_t position);

signals:
  void editRequested(const std::string& id);

private:
  void rebuild();
  void follow(PhotoImport* import);
  QWidget* photos(const Reminder& reminder);
  const QPixmap& thumbnailOf(const std::string& image);

  AppStore& store_;
  Platform& platform_;
  std::string id_;
  Observation observation_;
  QWidget* content_ = nullptr;
  QStringList errors_;
  std::map<std::string, QPixmap> thumbnails_; // decoded once per picture
};

} // namespace tavelo
