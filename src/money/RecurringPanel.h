#pragma once

#include "recurring_expenses.h"
#include "shell/ui/card_list.h"
#include "shell/ui/form_dialog.h"
#include "store/app_store.h"

#include <QPointer>
#include <QWidget>

class QFrame;

namespace tavelo {

class Platform;

// The "Recurring" tab of the money page: the monthly costs that become expenses by themselves,
// paused and resumed here, with the dialog that adds one.
class RecurringPanel : public QWidget {
  Q_OBJECT
public:
  RecurringPanel(AppStore& store, Platform& platform, QWidget* parent = nullptr);

  ui::FormDialogOf<RecurringForm>* dialog() const { return dialog_; }
  void openDialog();

  ui::CardList* list() const { return list_; }

private:
  void rebuild();
  static ui::CardRow cardOf(const RecurringExpense& expense, const std::string& currency);
  void onAction(const std::string& id, const QString& key);

  AppStore& store_;
  Platform& platform_;
  Observation observation_;
  ui::ListCard* listCard_;
  ui::CardList* list_;
  RecurringForm draft_; // what was typed, kept when the dialog is closed without saving
  QPointer<ui::FormDialogOf<RecurringForm>> dialog_;
};

} // namespace tavelo
