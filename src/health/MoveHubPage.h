#pragma once

#include "shell/page_registry.h"
#include "shell/ui/widgets.h"
#include "store/app_store.h"

#include <QFrame>
#include <QString>

namespace tavelo {

namespace ui {
class ListCard;
class Segmented;
} // namespace ui

// The hub's "TODAY" card: a class of its own so the hub's tint stays on the card and does not
// reach the labels inside it.
class MoveTodayCard : public QFrame {
  Q_OBJECT
public:
  using QFrame::QFrame;
};

// Page "move": today's activity from the workouts and the diet diary's exercises, and the latest
// of each, leading to their pages.
class MoveHub : public ui::Page {
  Q_OBJECT
public:
  explicit MoveHub(PageContext& context, QWidget* parent = nullptr);

  QString filter() const { return filter_; }
  ui::ListCard* workoutList() const { return workouts_; }
  ui::ListCard* activityList() const { return activity_; }

private:
  void rebuild();

  AppStore& store_;
  Observation observation_;

  QString filter_ = "all";
  QLabel* minutes_;
  QLabel* kcal_;
  QLabel* week_;
  QLabel* workoutsTitle_;
  QLabel* activityTitle_;
  ui::Segmented* pills_;
  ui::ListCard* workouts_;
  ui::ListCard* activity_;
};

} // namespace tavelo
