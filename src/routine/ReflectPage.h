#pragma once

#include "journal.h"
#include "shell/page_registry.h"
#include "shell/ui/widgets.h"
#include "store/app_store.h"

#include <QString>
#include <string>

namespace tavelo {

// Page "reflect": a read-only digest of today's journal entry, the recent week and the goals,
// leading to the Journal and Goals pages.
class ReflectPage : public ui::Page {
  Q_OBJECT
public:
  explicit ReflectPage(PageContext& context, QWidget* parent = nullptr);

  QString pill() const { return pill_; }

private:
  void onChange(const AppState& next, const AppState& previous);
  void rebuild();
  QWidget* buildJournal(const AppState& state);
  QWidget* buildGoals(const AppState& state);

  AppStore& store_;
  Observation observation_;
  QString pill_ = "journal";
  std::string shownDay_;
  ui::Segmented* pills_;
};

} // namespace tavelo
