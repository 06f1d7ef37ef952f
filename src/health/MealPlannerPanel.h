#pragma once

#include "diet.h"
#include "shell/ui/form_dialog.h"
#include "store/app_store.h"

#include <QPointer>
#include <QWidget>
#include <string>

class QComboBox;
class QLabel;
class QVBoxLayout;

namespace tavelo {

class Platform;

using PlanDialog = ui::FormDialogOf<PlanForm>;

// The diet page's week planner: one person's planned meals on a Monday-to-Sunday grid, with the
// week copied forward or cleared.
class MealPlanner : public QWidget {
  Q_OBJECT
public:
  MealPlanner(AppStore& store, Platform& platform, QWidget* parent = nullptr);

  // Planner state (for tests): the Monday shown as a local date key, the chosen person.
  std::string weekStart() const { return week_; }
  std::string person() const { return person_; }
  PlanDialog* dialog() const { return dialog_; }

  void showWeek(std::string mondayKey);
  void openSlot(const std::string& dateKey, std::string_view mealType);

private:
  void onChange(const AppState& next, const AppState& previous);
  void rebuild();
  QWidget* buildGrid(const AppState& state);
  void copyForward(int weeks);
  void clearWeek();

  AppStore& store_;
  Platform& platform_;
  Observation observation_;

  std::string week_;
  std::string person_;
  QPointer<PlanDialog> dialog_;

  QLabel* range_;
  QComboBox* people_;
  QVBoxLayout* gridBox_;
  QWidget* grid_ = nullptr;
};

} // namespace tavelo
