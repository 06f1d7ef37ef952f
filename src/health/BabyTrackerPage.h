/*
 * Declares a page that keeps its own view state (tab, filter, chosen profile, open dialog) in
 * members and takes the records themselves from the store's AppState. Store changes arrive as a
 * pair of next and previous states. The build functions turn a state and one baby into a tab's
 * widget, and the card functions do the same for a single vaccine or milestone.
 */
#pragma once

#include "baby.h"
#include "shell/page_registry.h"
#include "shell/ui/form_dialog.h"
#include "store/app_store.h"

#include <QPointer>
#include <QString>
#include <string>

class QComboBox;
class QPushButton;

namespace tavelo {

namespace ui {
class Segmented;
}

using BabyProfileDialog = ui::FormDialogOf<BabyProfileForm>;
using MeasurementDialog = ui::FormDialogOf<MeasurementForm>;
using VaccineDialog = ui::FormDialogOf<VaccineForm>;
using MilestoneDialog = ui::FormDialogOf<MilestoneForm>;

// Page "baby": one child's profile, growth measurements, vaccinations and milestones, one tab
// each, with a selector when there are several children.
class BabyTrackerPage : public ui::Page {
  Q_OBJECT
public:
  explicit BabyTrackerPage(PageContext& context, QWidget* parent = nullptr);

  // Page state (for tests).
  QString tab() const { return tab_; }
  QString filter() const { return filter_; }
  std::string selectedId() const;
  ui::FormDialog* dialog() const { return dialog_; }
  QComboBox* selector() const { return selector_; }

  void openProfileDialog();
  void openMeasurementDialog();
  void openVaccineDialog(const std::string& editId = {});
  void openMilestoneDialog();

private:
  void onChange(const AppState& next, const AppState& previous);
  void rebuild();
  void showTab(const QString& tab);
  QWidget* buildOverview(const AppState& state, const BabyProfile& baby);
  QWidget* buildGrowth(const AppState& state, const BabyProfile& baby);
  QWidget* buildVaccines(const AppState& state, const BabyProfile& baby);
  QWidget* buildMilestones(const AppState& state, const BabyProfile& baby);
  QWidget* vaccineCard(const BabyVaccine& vaccine);
  QWidget* milestoneCard(const BabyMilestone& milestone);
  void askDeleteProfile(const std::string& id);
  std::string today() const;

  // Held by reference, as is the platform below, so both must outlive the page.
  AppStore& store_;
  Platform& platform_;
  Observation observation_;

  std::string chosen_; // the profile picked in the selector; empty: none picked
  QString tab_ = "overview";
  QString filter_ = "all";
  // A QPointer becomes null by itself when the dialog is destroyed, so dialog() can return null
  // and callers must check it.
  QPointer<ui::FormDialog> dialog_;

  // These widget pointers have no initialiser, so the constructor has to set them before anything
  // reads them.
  QComboBox* selector_;
  QPushButton* addProfile_;
  QPushButton* addRecord_;
  ui::Segmented* tabs_;
  ui::Segmented* filters_;
};

} // namespace tavelo
