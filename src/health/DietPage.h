#pragma once

#include "diet.h"
#include "shell/page_registry.h"
#include "shell/ui/form_dialog.h"
#include "store/app_store.h"

#include <QPointer>
#include <QString>
#include <string>

class QComboBox;

namespace tavelo {

class Platform;
class MealPlanner;

namespace ui {
class DateField;
class ListCard;
class Segmented;
} // namespace ui

// "Add Meal": the diary's meal with, when foods are saved, a pick that fills name and macros.
class MealDialog : public ui::FormDialogOf<MealForm> {
public:
  MealDialog(QWidget* anywhere, const AppState& state, const MealForm& values);
  // The saved foods' pick, or nullptr without saved foods.
  QComboBox* foodPick() const { return foods_; }

private:
  QComboBox* foods_ = nullptr;
};

using ExerciseDialog = ui::FormDialogOf<ExerciseForm>;

// Page "diet": the day's meals against the daily target, the meal planner, the intake history
// and the exercise diary.
class DietPage : public ui::Page {
  Q_OBJECT
public:
  explicit DietPage(PageContext& context, QWidget* parent = nullptr);

  // Page state (for tests).
  QString tab() const { return tab_; }
  QString selectedDay() const { return day_; }
  MealDialog* mealDialog() const { return mealDialog_; }
  ExerciseDialog* exerciseDialog() const { return exerciseDialog_; }
  ui::DateField* dayField() const { return dayField_; }
  MealPlanner* planner() const;

  void selectTab(const QString& tab);
  void openMealDialog(const QString& mealType);
  void openExerciseDialog();

private:
  void onChange(const AppState& next, const AppState& previous);
  void rebuild();
  QWidget* buildToday(const AppState& state);
  QWidget* buildSummary(const AppState& state);
  QWidget* buildMealCard(const AppState& state, std::string_view mealType);
  QWidget* buildFoods(const AppState& state);
  QWidget* buildHistory(const AppState& state);
  void refreshExercises(const AppState& state);

  AppStore& store_;
  Platform& platform_;
  Observation observation_;

  QString tab_ = "today";
  QString day_;
  QString range_ = "week";
  QPointer<MealDialog> mealDialog_;
  QPointer<ExerciseDialog> exerciseDialog_;

  ui::DateField* dayField_;
  QPushButton* logExercise_;
  ui::Segmented* tabs_;
  ui::ListCard* exercises_;
};

} // namespace tavelo
