#pragma once

#include "ReceiptScanPanel.h"
#include "shell/page_registry.h"
#include "shell/ui/dialog.h"
#include "shell/ui/form_dialog.h"
#include "store/app_store.h"
#include "transactions.h"

#include <QFrame>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace tavelo {

class RecurringPanel;

class Clock;
class Platform;

namespace ui {
class CardList;
struct CardSource;
class PageHeader;
class Segmented;
class StatCard;
} // namespace ui

// The ledger's rows as card rows: icon, note over "category · date", signed amount and "✕" (action
// "delete"). The rows point into `source`, which the cards keep alive.
ui::CardSource ledgerCards(Collection<Transaction> source, std::vector<const Transaction*> rows,
                           std::string currency);
inline constexpr int kLedgerRowHeight = 64;

// The nine range chips and, for "Custom", two date fields with "Apply".
class DateRangeFilter : public QFrame {
  Q_OBJECT
public:
  explicit DateRangeFilter(const Clock& clock, QWidget* parent = nullptr);

  const QString& key() const { return key_; }
  DateRange range() const;
  // Chooses a chip as a click does, without the signal. A preset also fills the custom fields
  // with its dates.
  void choose(const QString& key);
  // The custom fields as date keys ("" when empty).
  QString fieldFrom() const;
  QString fieldTo() const;
  void setFields(const QString& from, const QString& to);

signals:
  void changed();

private:
  void apply();

  const Clock& clock_;
  QString key_;
  QString customFrom_;
  QString customTo_;
  ui::Segmented* chips_;
  QWidget* customRow_;
  ui::DateField* from_;
  ui::DateField* to_;
};

// "Add Transaction" and "Set Monthly Budget": what is typed is kept by the page until saved.
using TransactionDialog = ui::FormDialogOf<TransactionForm>;
using BudgetDialog = ui::FormDialogOf<BudgetForm>;

// Page "money": the ledger with its filters, the budget tracker and the recurring tab.
class TransactionsPage : public QFrame {
  Q_OBJECT
public:
  explicit TransactionsPage(PageContext& context, QWidget* parent = nullptr);

  // Page state (for tests).
  QString tab() const { return tab_; }
  DateRangeFilter* rangeFilter() const { return range_; }
  ui::CardList* list() const { return list_; }
  TransactionDialog* transactionDialog() const { return transactionDialog_; }
  BudgetDialog* budgetDialog() const { return budgetDialog_; }
  ReceiptScanDialog* scanDialog() const { return scanDialog_; }

  void openTransactionDialog();
  // From the header (empty category: what was last left in it) or from a tracker row.
  void openBudgetDialog(const std::string& category = {},
                        std::optional<double> limit = std::nullopt);
  void openScanDialog();

private:
  void onChange(const AppState& next, const AppState& previous);
  void showTab(const QString& tab);
  void refreshLedger();
  void refreshCategories();
  void refreshBudgets();
  void refreshRecurringTab();
  void resetFilters();
  void askDelete(const std::string& id);
  void closeDialogs();
  QWidget* budgetRow(const BudgetRow& row, const std::string& currency);

  AppStore& store_;
  Platform& platform_;
  Observation observation_;

  QString tab_ = "txns";
  QString type_ = "all";
  QString category_ = "all";
  TransactionForm transactionForm_;
  BudgetForm budgetForm_;
  QPointer<TransactionDialog> transactionDialog_;
  QPointer<BudgetDialog> budgetDialog_;
  QPointer<ReceiptScanDialog> scanDialog_;
  std::string shownMonth_;

  ui::PageHeader* header_;
  ui::StatCard* income_;
  ui::StatCard* expenses_;
  ui::StatCard* net_;
  ui::Segmented* tabs_;
  QWidget* ledgerPanel_;
  DateRangeFilter* range_;
  ui::Segmented* typeTabs_;
  QComboBox* categories_;
  QPushButton* reset_;
  QFrame* listCard_;
  ui::CardList* list_;
  QWidget* empty_;
  QWidget* budgetPanel_;
  QVBoxLayout* budgetBox_;
  QWidget* budgetContent_ = nullptr;
  RecurringPanel* recurringPanel_;
};

} // namespace tavelo
