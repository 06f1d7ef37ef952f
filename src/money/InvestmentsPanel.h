#pragma once

#include "investments.h"
#include "shell/ui/card_list.h"
#include "shell/ui/form_dialog.h"
#include "store/app_store.h"

#include <QPointer>
#include <QWidget>
#include <string>

class QVBoxLayout;

namespace tavelo {

class Platform;
namespace ui {
class StatCard;
}

// The finance page's "Investments" tab: totals over every holding, the allocation by type, and the
// holdings with their latest recorded values.
class InvestmentsPanel : public QWidget {
  Q_OBJECT
public:
  InvestmentsPanel(AppStore& store, Platform& platform, QWidget* parent = nullptr);

  ui::CardList* list() const { return list_->list(); }
  QWidget* allocationCard() const { return allocation_; }
  ui::FormDialog* dialog() const { return dialog_; }
  // Empty id: a new investment.
  void openDialog(const std::string& editId = {});
  // Records today's value of the investment.
  void openValueDialog(const std::string& id);

private:
  void rebuild(const AppState& state);
  void rebuildAllocation(const AppState& state, const std::string& currency);

  AppStore& store_;
  Platform& platform_;
  Observation observation_;
  ui::StatCard* invested_;
  ui::StatCard* current_;
  ui::StatCard* gain_;
  QWidget* allocation_;
  QVBoxLayout* allocationRows_;
  ui::ListCard* list_;
  QPointer<ui::FormDialog> dialog_;
};

} // namespace tavelo
