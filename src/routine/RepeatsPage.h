/*
 * Declares the page that lists repeating items, keeps the chosen filter and the day shown, and
 * owns the way into the chore form.
 */
#pragma once

#include "repeats.h"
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
}

// Page "repeats": habits, chores and repeating reminders in one list, most urgent first.
class RepeatsPage : public ui::Page {
  Q_OBJECT
public:
  explicit RepeatsPage(PageContext& context, QWidget* parent = nullptr);

  using ChoreDialog = ui::FormDialogOf<ChoreForm>;
  ChoreDialog* dialog() const { return dialog_; }
  ui::ListCard* list() const { return list_; }
  QString filter() const { return filter_; }

  void openChoreDialog(const std::string& editId = {});

private:
  void refresh();
  void act(const std::string& key, const QString& action);

  AppStore& store_;
  Platform& platform_;
  Observation observation_;
  QString filter_ = "all";
  // UTC day key of the last refresh; the store observer compares it with the current day.
  std::string shownDay_;
  // Turns null by itself once the dialog is destroyed, so dialog() can return null.
  QPointer<ChoreDialog> dialog_;
  ui::ListCard* list_;
};

} // namespace tavelo
