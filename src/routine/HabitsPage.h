#pragma once

#include "habits.h"
#include "shell/page_registry.h"
#include "shell/ui/form_dialog.h"
#include "store/app_store.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

class QPushButton;

namespace tavelo {

class Platform;
class PersonFilter;

// The new / edit habit form. "For" is offered only when the household has more than one person.
class HabitDialog : public ui::FormDialogOf<HabitForm> {
public:
  // `editId` is empty for a new habit; `values` fill the fields.
  HabitDialog(QWidget* anywhere, const AppState& state, const std::string& editId,
              const HabitForm& values);
};

// The last days of one habit as a row of squares, oldest left, today right: filled in the habit's
// colour on the days it was ticked. Each square's tooltip is its date key; a screen reader hears
// the days that were ticked.
class HabitStrip : public QWidget {
  Q_OBJECT
public:
  HabitStrip(std::vector<StripDay> days, const QString& colour, QWidget* parent = nullptr);
  const std::vector<StripDay>& days() const { return days_; }
  // The square under a point, or -1.
  int dayAt(const QPoint& at) const;
  QSize sizeHint() const override;

protected:
  void paintEvent(QPaintEvent*) override;
  bool event(QEvent* event) override;

private:
  QRect squareRect(int index) const;

  std::vector<StripDay> days_;
  QString colour_;
};

// Page "habits": today's progress and one card per habit with its streak and recent days, per
// person.
class HabitsPage : public ui::Page {
  Q_OBJECT
public:
  explicit HabitsPage(PageContext& context, QWidget* parent = nullptr);

  // Page state (for tests): the person filter value and the open dialog.
  QString person() const { return person_; }
  HabitDialog* dialog() const { return dialog_; }

  // Opens the form for a new habit (empty id) or for the habit with that id.
  void openDialog(const std::string& editId = {});

private:
  // The cards of one content still to be built, with the state they are built from.
  struct PendingCards {
    AppState state;
    std::vector<const Habit*> shown; // into `state`
    std::vector<std::string> days;
    bool household = false;
    std::size_t next = 0;
  };

  void onChange(const AppState& next, const AppState& previous);
  void rebuild();
  void addCards(QWidget* content, PendingCards& pending, std::size_t count);
  void addLater(QWidget* content, std::shared_ptr<PendingCards> pending);
  QWidget* emptyState();
  QWidget* progressCard(const HabitProgress& progress);
  QWidget* habitCard(const AppState& state, const Habit& habit,
                     const std::vector<std::string>& days, bool showPerson);
  // Plays the cue of what the press does (save for an untick, tick for a tick), then toggles.
  void toggle(const std::string& id);
  void askDelete(const std::string& id, const std::string& name);

  AppStore& store_;
  Platform& platform_;
  Observation observation_;

  QString person_ = "all";
  QPointer<HabitDialog> dialog_;
  std::string shownDay_;

  PersonFilter* filter_;
  QPushButton* addButton_;
};

} // namespace tavelo
