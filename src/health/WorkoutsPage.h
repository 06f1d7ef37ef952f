#pragma once

#include "shell/page_registry.h"
#include "shell/ui/widgets.h"
#include "store/app_store.h"
#include "workouts.h"

#include <QString>
#include <vector>

class QLineEdit;
class QVBoxLayout;

namespace tavelo {

class Platform;

namespace ui {
class ListCard;
struct CardRow;
} // namespace ui

// A workout as a card row: date, minutes, sets and volume; on the workouts page also the number
// of exercises and "Delete".
ui::CardRow workoutCardRow(const Workout& workout, bool onItsPage);

// Page "workouts": the gym notebook. A new workout is built in a card at the top of the page
// (exercises, each with its sets), and the saved ones are listed by date with their volume.
class WorkoutsPage : public ui::Page {
  Q_OBJECT
public:
  explicit WorkoutsPage(PageContext& context, QWidget* parent = nullptr);

  // Page state (for tests).
  bool formOpen() const { return formOpen_; }
  const WorkoutDraft& draft() const { return draft_; }
  ui::ListCard* list() const { return list_; }

  void openForm();
  void closeForm();

private:
  void rebuild();
  void rebuildForm();
  QWidget* buildForm();
  QWidget* exerciseCard(std::size_t index);
  void setShared(std::string WorkoutDraft::*member, const QString& text);
  void askDelete(const std::string& id);

  AppStore& store_;
  Platform& platform_;
  Observation observation_;

  bool formOpen_ = false;
  WorkoutDraft draft_;

  QVBoxLayout* formBox_;
  QWidget* form_ = nullptr;
  std::vector<QLineEdit*> repsFields_;
  std::vector<QLineEdit*> weightFields_;
  ui::ListCard* list_;
};

} // namespace tavelo
