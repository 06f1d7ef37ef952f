#pragma once

#include "shell/page_registry.h"
#include "shell/ui/form_dialog.h"
#include "shell/ui/widgets.h"
#include "store/app_store.h"
#include "travel.h"

#include <QPointer>
#include <memory>
#include <string>
#include <vector>

namespace tavelo {

class Platform;

// Page "travel": trips as cards that open to their expenses, budget bar and breakdown.
class TravelPage : public ui::Page {
  Q_OBJECT
public:
  explicit TravelPage(PageContext& context, QWidget* parent = nullptr);

  using TripDialog = ui::FormDialogOf<TripForm>;
  using ExpenseDialog = ui::FormDialogOf<TravelExpenseForm>;

  // The open trip's id, empty when none (for tests).
  const std::string& openTrip() const { return openTrip_; }
  ui::FormDialog* dialog() const { return dialog_; }

  void toggleTrip(const std::string& id);
  void openTripDialog(const std::string& editId = {});
  void openExpenseDialog(const std::string& tripId);

private:
  // Cards still to be built for one content.
  struct PendingTrips {
    AppState state;
    std::vector<const TravelTrip*> trips;
    std::string currency;
    std::size_t next = 0;
  };
  void rebuild();
  void addCards(QWidget* content, PendingTrips& pending, std::size_t count);
  void addLater(QWidget* content, std::shared_ptr<PendingTrips> pending);
  QWidget* tripCard(const AppState& state, const TravelTrip& trip, const std::string& currency);
  QWidget* tripDetails(const AppState& state, const TravelTrip& trip, const std::string& currency);
  void askDelete(const std::string& id);

  AppStore& store_;
  Platform& platform_;
  Observation observation_;
  std::string openTrip_;
  QPointer<ui::FormDialog> dialog_;
  QPushButton* addButton_;
};

} // namespace tavelo
