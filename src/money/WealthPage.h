#pragma once

#include "shell/page_registry.h"
#include "shell/ui/card_list.h"
#include "shell/ui/form_dialog.h"
#include "shell/ui/tiles.h"
#include "shell/ui/widgets.h"
#include "store/app_store.h"
#include "wealth.h"

#include <QPointer>
#include <array>
#include <string>

namespace tavelo {

class NetWorthCard;
class Platform;

using SavingsGoalDialog = ui::FormDialogOf<SavingsGoalForm>;
using ContributionDialog = ui::FormDialogOf<ContributionForm>;

// Page "wealth" (also "savings-goals" and "fixed-deposit"): the net worth derived from the other
// money records, its components, and the savings goals with their contributions.
class WealthPage : public ui::Page {
  Q_OBJECT
public:
  explicit WealthPage(PageContext& context, QWidget* parent = nullptr);

  ui::CardList* goals() const { return goals_->list(); }
  ui::FormDialog* dialog() const { return dialog_; }
  void openGoalDialog();
  void openContributionDialog(const std::string& goalId);

private:
  void rebuild();
  void onGoalAction(const std::string& id, const QString& key);

  AppStore& store_;
  Platform& platform_;
  Observation observation_;
  NetWorthCard* card_;
  std::array<ui::StatTile*, 5> tiles_{};
  ui::ListCard* goals_;
  QPointer<ui::FormDialog> dialog_;
};

} // namespace tavelo
