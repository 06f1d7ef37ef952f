#pragma once

#include "events.h"
#include "shell/page_registry.h"
#include "shell/ui/form_dialog.h"
#include "shell/ui/widgets.h"
#include "store/app_store.h"

#include <QPointer>
#include <string>

namespace tavelo {

class Platform;

namespace ui {
class ListCard;
class StatCard;
} // namespace ui

// Page "events": social occasions, all of them by type or the moi registry with its totals.
class EventsPage : public ui::Page {
  Q_OBJECT
public:
  explicit EventsPage(PageContext& context, QWidget* parent = nullptr);

  using EventDialog = ui::FormDialogOf<EventForm>;
  EventDialog* dialog() const { return dialog_; }
  QString mode() const { return mode_; }
  QString type() const { return type_; }

  void openDialog(const std::string& editId = {});

private:
  void refresh();
  void askDelete(const std::string& id);

  AppStore& store_;
  Platform& platform_;
  Observation observation_;
  QString mode_ = "all"; // "all" or "moi"
  QString type_ = "all";
  QPointer<EventDialog> dialog_;

  ui::Segmented* modes_;
  ui::Segmented* types_;
  QWidget* totals_;
  ui::StatCard* given_;
  ui::StatCard* received_;
  ui::StatCard* balance_;
  ui::ListCard* list_;
  QLabel* emptyTitle_;
};

} // namespace tavelo
