#pragma once

#include "my_day.h"
#include "shell/page_registry.h"
#include "shell/ui/widgets.h"
#include "store/app_store.h"

#include <string>

class QVBoxLayout;

namespace tavelo {

class Platform;

namespace ui {
class ListCard;
}

// Page "my-day": the day streak and today's quest, a weekly review on Sundays, and today's
// reminders as an hour grid, a list or the urgent / important matrix.
class MyDayPage : public ui::Page {
  Q_OBJECT
public:
  explicit MyDayPage(PageContext& context, QWidget* parent = nullptr);

  QString view() const { return view_; }
  // Puts the open reminder into quadrant `key` (the matrix's menu and its drops).
  void moveToQuadrant(const std::string& reminderId, const char* key);

private:
  void onChange(const AppState& next, const AppState& previous);
  void checkQuest(const AppState& state);
  void rebuild();
  QWidget* buildStrip(const AppState& state);
  QWidget* buildReview(const AppState& state);
  QWidget* buildToday(const AppState& state, const std::vector<const Reminder*>& today);
  QWidget* buildList(const AppState& state, const std::vector<const Reminder*>& today);
  QWidget* buildMatrix(const AppState& state);

  AppStore& store_;
  Platform& platform_;
  Observation observation_;
  QString view_ = "today";
  bool reviewDismissed_ = false;
  int questShown_ = -1;
  bool questWasDone_ = false;

  QVBoxLayout* stripBox_;
  QWidget* strip_ = nullptr;
  QVBoxLayout* reviewBox_;
  QWidget* review_ = nullptr;
  ui::Segmented* views_;
};

} // namespace tavelo
