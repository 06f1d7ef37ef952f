#pragma once

#include <QPointer>
#include <QWidget>
#include <array>
#include <string_view>
#include <vector>

class QLabel;
class QPushButton;

namespace tavelo {

class AppStore;

struct TourStep {
  std::string_view emoji;
  std::string_view title;
  std::string_view text;
  std::string_view page;
};
inline constexpr std::array<TourStep, 5> kTourSteps{{
    {"📅", "My Day",
     "Today's reminders in an hourly grid, a flat list, or the Eisenhower matrix — pick the view "
     "that matches how you plan.",
     "my-day"},
    {"🔁", "Repeats",
     "Habits, chores, and recurring reminders live together here. Tick them off as you go.",
     "repeats"},
    {"💸", "Outflows",
     "Every transaction, recurring expense, and subscription in one place. Forecast tracks 90 "
     "days ahead.",
     "outflows"},
    {"🫀", "Body",
     "Sleep, weight, water, mood, symptoms — quick chips to log them all from a single screen.",
     "body"},
    {"🗄", "Vault",
     "Insurance, vehicle docs, anything with an expiry date — sorted by what's due next.", "vault"},
}};

// The first-use tour: five cards over a dimmed window, above every other layer of the unlocked
// shell. Finishing or skipping it (or a press on the backdrop) sets settings.tourCompleted, and
// the shell then takes it down. Escape does not close it; Tab stays within its buttons.
class WelcomeTour : public QWidget {
  Q_OBJECT
public:
  WelcomeTour(AppStore& store, QWidget* parent);

  int step() const { return step_; } // from 1
  void setStep(int step);
  QWidget* card() const { return card_; }

protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool focusNextPrevChild(bool next) override;

private:
  void complete();
  void fit();

  AppStore& store_;
  int step_ = 1;
  QWidget* card_;
  QLabel* emoji_;
  QLabel* title_;
  QLabel* text_;
  QLabel* counter_;
  std::vector<QWidget*> dots_;
  QPushButton* skip_;
  QPushButton* back_;
  QPushButton* main_;
};

} // namespace tavelo
