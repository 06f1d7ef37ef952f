#pragma once

#include "owed.h"
#include "shell/page_registry.h"
#include "shell/ui/form_dialog.h"
#include "shell/ui/widgets.h"
#include "store/app_store.h"

#include <QPointer>
#include <QString>
#include <string>
#include <vector>

class QLineEdit;
class QVBoxLayout;

namespace tavelo {

class Platform;

using LendBorrowDialog = ui::FormDialogOf<LendBorrowForm>;

// A shared bill: title, date, payer, total, and the people with their shares; "Split equally"
// fills the shares.
class BillSplitDialog : public ui::FormDialogOf<BillSplitForm> {
public:
  BillSplitDialog(QWidget* anywhere, const BillSplitForm& values);
  // Each participant's name and share fields, in order (for tests).
  const std::vector<std::pair<QLineEdit*, QLineEdit*>>& participantFields() const { return rows_; }

private:
  void showParticipants(const BillSplitForm& form);

  QWidget* people_;
  QVBoxLayout* peopleBox_;
  std::vector<std::pair<QLineEdit*, QLineEdit*>> rows_;
};

// Page "owed" (also "lend-borrow"): what others owe the user and what the user owes, shared bills
// and open lend / borrow entries to settle.
class OwedPage : public ui::Page {
  Q_OBJECT
public:
  explicit OwedPage(PageContext& context, QWidget* parent = nullptr);

  QString filter() const { return filter_; }
  ui::FormDialog* dialog() const { return dialog_; }
  void openEntryDialog();
  void openSplitDialog();

private:
  void rebuild();
  QWidget* billsSection(const AppState& state, const std::string& symbol);
  QWidget* peopleSection(const AppState& state, const std::string& symbol);

  AppStore& store_;
  Platform& platform_;
  Observation observation_;
  ui::StatCard* receive_;
  ui::StatCard* owe_;
  ui::Segmented* pills_;
  QString filter_ = "all";
  QPointer<ui::FormDialog> dialog_;
};

} // namespace tavelo
