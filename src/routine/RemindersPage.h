#pragma once

#include "reminders.h"
#include "shell/page_registry.h"
#include "shell/ui/dialog.h"
#include "shell/ui/form_dialog.h"
#include "store/app_store.h"

#include <QFrame>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <deque>
#include <map>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimeEdit;
class QVBoxLayout;

namespace tavelo {

class Platform;

namespace ui {
class CardList;
class CheckBox;
class PageHeader;
class Segmented;
} // namespace ui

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

// The add / edit form. Saving calls addReminder or updateReminder and closes the dialog; the
// primary button stays disabled while the trimmed title is empty.
class ReminderFormDialog : public ui::FormDialogOf<ReminderForm> {
public:
  ReminderFormDialog(QWidget* anywhere, AppStore& store, const std::string& editId,
                     const ReminderForm& values);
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

// A picture over the whole window, at most 90 % of its width and height; a click anywhere or
// Escape closes it.
class ImageViewer : public QWidget {
  Q_OBJECT
public:
  ImageViewer(QWidget* anywhere, QImage image);
  // Where the picture is drawn (for tests).
  QRect imageRect() const;

protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  QImage image_;
};

// Page "reminders": dated to-dos as a list or a month grid, with their pictures.
class RemindersPage : public QFrame {
  Q_OBJECT
public:
  explicit RemindersPage(PageContext& context, QWidget* parent = nullptr);

  // Page state (for tests).
  const ReminderFilters& filters() const { return filters_; }
  QString view() const { return view_; }
  dates::CivilDate month() const { return month_; }
  ReminderFormDialog* formDialog() const { return form_; }
  ReminderDetailDialog* detailDialog() const { return detail_; }
  // The list, while the list view shows reminders: a box (action "toggle", also Space), the text
  // (opens the reminder, also Enter) and "✕" (action "delete", also the Delete key).
  ui::CardList* list() const { return list_; }
  static constexpr int kListRowHeight = 66;

  // Opens the form for a new reminder (empty id) or for the reminder with that id.
  void openForm(const std::string& editId = {});
  void openDetail(const std::string& id);
  void showMonth(dates::CivilDate first);

private:
  void onChange(const AppState& next, const AppState& previous);
  void rebuild();
  void tintCategoryTabs();
  QWidget* emptyList();
  QWidget* buildList();
  QWidget* buildMonth(const std::vector<const Reminder*>& shown, const std::string& todayKey);
  QWidget* dayCell(const MonthCell& cell, const DayChips* chips, bool today);

  AppStore& store_;
  Platform& platform_;
  Observation observation_;

  ReminderFilters filters_;
  QString view_ = "list";
  dates::CivilDate month_;
  QPointer<ReminderFormDialog> form_;
  QPointer<ReminderDetailDialog> detail_;
  std::string shownDay_;

  ui::PageHeader* header_;
  ui::Segmented* viewTabs_;
  ui::Segmented* statusTabs_;
  ui::Segmented* categoryTabs_;
  ui::Segmented* typeTabs_;
  QVBoxLayout* contentBox_;
  QWidget* content_ = nullptr;
  QFrame* listCard_ = nullptr;
  ui::CardList* list_ = nullptr;
};

} // namespace tavelo
