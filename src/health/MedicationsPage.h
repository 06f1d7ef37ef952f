#pragma once

#include "medications.h"
#include "shell/page_registry.h"
#include "shell/ui/form_dialog.h"
#include "store/app_store.h"

#include <QFrame>
#include <QPointer>
#include <QString>
#include <string>
#include <vector>

class QPushButton;
class QVBoxLayout;

namespace tavelo {

class Platform;
class PersonFilter;

namespace ui {
class PageHeader;
class Segmented;
} // namespace ui

// The add / edit form of a medication: the form dialog with a list of time fields of its own.
// The primary button stays disabled while the trimmed name is empty.
class MedicationDialog : public ui::FormDialogOf<MedicationForm> {
public:
  // `editId` is empty for a new medication; `values` fill the fields.
  MedicationDialog(QWidget* anywhere, const AppState& state, const std::string& editId,
                   const MedicationForm& values);

  // The time fields in order (for tests).
  const std::vector<ui::TimeField*>& timeFields() const { return times_; }

private:
  void addTimeField(const QString& time);
  void removeTimeField(ui::TimeField* field);
  void refreshTimes();

  QWidget* timesBox_;
  QVBoxLayout* timeRows_;
  std::vector<ui::TimeField*> times_;
};

// Page "medications": today's doses to mark taken and the list of all medications, per person.
class MedicationsPage : public ui::Page {
  Q_OBJECT
public:
  explicit MedicationsPage(PageContext& context, QWidget* parent = nullptr);

  // Page state (for tests): "today" / "all", the person filter value, "all" / "active" / "paused".
  QString tab() const { return tab_; }
  QString person() const { return person_; }
  QString status() const { return status_; }
  MedicationDialog* dialog() const { return dialog_; }

  // Opens the form for a new medication (empty id) or for the medication with that id.
  void openDialog(const std::string& editId = {});

private:
  void onChange(const AppState& next, const AppState& previous);
  void rebuild();
  QWidget* buildToday(const AppState& state, const std::vector<DoseRow>& rows);
  QWidget* buildAll(const AppState& state);
  QWidget* emptyState(const QString& title, const QString& sub);
  QWidget* doseCard(const AppState& state, const DoseRow& row);
  QWidget* takenCard(const DoseRow& row);
  QWidget* medicationCard(const AppState& state, const Medication& medication);
  void askDelete(const std::string& id, const std::string& name);

  AppStore& store_;
  Platform& platform_;
  Observation observation_;

  QString tab_ = "today";
  QString person_ = "all";
  QString status_ = "all";
  QPointer<MedicationDialog> dialog_;
  std::string shownDay_;

  PersonFilter* filter_;
  ui::Segmented* tabs_;
  ui::Segmented* statusTabs_;
};

} // namespace tavelo
