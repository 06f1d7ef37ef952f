#pragma once

#include "finance.h"
#include "shell/page_registry.h"
#include "shell/ui/card_list.h"
#include "shell/ui/form_dialog.h"
#include "shell/ui/widgets.h"
#include "store/app_store.h"

#include <QPointer>
#include <QString>
#include <string>

class QLabel;
class QVBoxLayout;

namespace tavelo {

class Platform;
class IncomePanel;
class InvestmentsPanel;

// Page "finance": long-running commitments (loans, insurance policies, chit funds), income and
// investments, one tab each. The header's button adds to the tab shown.
class FinancePage : public ui::Page {
  Q_OBJECT
public:
  explicit FinancePage(PageContext& context, QWidget* parent = nullptr);

  QString tab() const { return tab_; }
  void showTab(const QString& key);
  QPushButton* addButton() const { return add_; }
  ui::CardList* loanList() const { return loans_->list(); }
  ui::CardList* policyList() const { return policies_->list(); }
  ui::CardList* chitList() const { return chits_->list(); }
  // Built when their tab is first shown; nullptr until then.
  IncomePanel* income() const { return income_; }
  InvestmentsPanel* investments() const { return investments_; }
  ui::FormDialog* dialog() const { return dialog_; }

  // Empty id: a new record.
  void openLoanDialog(const std::string& editId = {});
  void openPolicyDialog(const std::string& editId = {});
  void openChitDialog(const std::string& editId = {});

private:
  void rebuild(const AppState& state);
  void updateAddButton();
  void onAdd();

  AppStore& store_;
  Platform& platform_;
  Observation observation_;
  QPushButton* add_;
  ui::Segmented* tabs_;
  QString tab_ = "loans";
  QWidget* loanTab_;
  QWidget* policyTab_;
  QWidget* chitTab_;
  ui::StatCard* outstanding_;
  ui::StatCard* emi_;
  ui::StatCard* activeLoans_;
  ui::ListCard* loans_;
  ui::ListCard* policies_;
  ui::ListCard* chits_;
  QVBoxLayout* panels_;
  IncomePanel* income_ = nullptr;
  InvestmentsPanel* investments_ = nullptr;
  std::string shownDay_; // the UTC day the renewal badges were made for
  QPointer<ui::FormDialog> dialog_;
};

} // namespace tavelo
