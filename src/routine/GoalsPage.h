#pragma once

#include "goals.h"
#include "shell/page_registry.h"
#include "shell/ui/form_dialog.h"
#include "shell/ui/widgets.h"
#include "store/app_store.h"

#include <QPointer>
#include <QString>
#include <memory>
#include <string>
#include <unordered_map>

class QLineEdit;
class QVBoxLayout;

namespace tavelo {

class Platform;

using GoalDialog = ui::FormDialogOf<GoalForm>;

// Page "goals": goal cards with progress, milestones and days left, filtered by status and
// category and ordered by deadline. A card is built again only when its goal changed; a long list
// is built a few cards at a time, so the page shows at once and stays responsive meanwhile.
class GoalsPage : public ui::Page {
  Q_OBJECT
public:
  explicit GoalsPage(PageContext& context, QWidget* parent = nullptr);

  GoalDialog* dialog() const { return dialog_; }
  // The progress field of the goal whose progress is being entered, or null.
  QLineEdit* progressField() const { return progressField_; }

  // Opens the form for a new goal (empty id) or for the goal with that id.
  void openDialog(const std::string& editId = {});

  // Whether every shown goal has its card (false while a long list is still being built).
  bool complete() const { return !passQueued_; }

private:
  struct Card {
    std::shared_ptr<const Node<Goal>> goal; // the record the card shows, kept alive
    std::string day;                        // the UTC date its days-left text is for
    bool editing = false;                   // with the progress field open
    QWidget* widget = nullptr;
  };

  void rebuild();
  QWidget* goalCard(const Goal& goal, dates::Millis now);
  QWidget* emptyState();
  void openProgress(const std::string& id);
  void closeProgress(bool save);
  void askDelete(const std::string& id);

  AppStore& store_;
  Platform& platform_;
  Observation observation_;

  QString status_ = "all";
  QString category_ = "all";
  std::string progressId_; // the goal whose progress field is open
  QPointer<QLineEdit> progressField_;
  bool focusProgress_ = false; // the field just opened: it takes the keyboard
  std::string focusUpdateOf_;  // the goal whose "Update Progress" takes it back
  QPointer<QWidget> updateButton_;
  std::unordered_map<std::string, Card> cards_;
  bool passQueued_ = false;
  std::string cardsDay_; // the UTC date the cards' days-left texts are for
  QWidget* empty_ = nullptr;
  QWidget* list_ = nullptr;
  QVBoxLayout* column_ = nullptr;
  QPointer<GoalDialog> dialog_;
  ui::Segmented* statusTabs_;
  ui::Segmented* categoryTabs_;
};

} // namespace tavelo
