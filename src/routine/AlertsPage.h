#pragma once

#include "shell/page_registry.h"
#include "shell/ui/widgets.h"
#include "store/app_store.h"

#include <string>

namespace tavelo {

// Page "alerts": what is due soon or overdue across every module, grouped by date. Read-only; an
// item leads to the page of its record.
class AlertsPage : public ui::Page {
  Q_OBJECT
public:
  explicit AlertsPage(PageContext& context, QWidget* parent = nullptr);

private:
  void rebuild();

  AppStore& store_;
  Observation observation_;
  std::string shownDay_; // the UTC day the items were gathered for
};

// Page "vault" (also "insurance"): everything with an expiry date, expired first. Read-only.
class VaultPage : public ui::Page {
  Q_OBJECT
public:
  explicit VaultPage(PageContext& context, QWidget* parent = nullptr);

private:
  void rebuild();

  AppStore& store_;
  Observation observation_;
  std::string shownDay_;
};

} // namespace tavelo
