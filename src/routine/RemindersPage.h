#pragma once

#include "ReminderDetailDialog.h"
#include "reminders.h"
#include "shell/page_registry.h"
#include "shell/ui/dialog.h"
#include "shell/ui/form_dialog.h"
#include "store/app_store.h"

#include <QFrame>
#include <QPointer>
#include <QString>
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

// The add / edit form. Saving calls addReminder or updateReminder and closes the dialog; the
// primary button stays disabled while the trimmed title is empty.
class ReminderFormDialog : public ui::FormDialogOf<ReminderForm> {
public:
  ReminderFormDialog(QWidget* anywhere, AppStore& store, const std::string& editId,
                     const ReminderForm& values);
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
