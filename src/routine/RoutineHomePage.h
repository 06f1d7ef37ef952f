#pragma once

#include "shell/page_registry.h"
#include "shell/ui/widgets.h"
#include "store/app_store.h"

namespace tavelo {

class AttentionStrip;
namespace ui {
class ShortList;
class StatTile;
} // namespace ui

// Page "routine-home", where the application opens: the attention strip, today's reminders,
// habits and active goals, the next events and the open reminders, each leading to its page.
class RoutineHomePage : public ui::Page {
  Q_OBJECT
public:
  explicit RoutineHomePage(PageContext& context, QWidget* parent = nullptr);

  AttentionStrip* strip() const { return strip_; }
  ui::ShortList* eventList() const { return events_; }
  ui::ShortList* upNextList() const { return upNext_; }

private:
  void refresh();

  AppStore& store_;
  Observation observation_;
  AttentionStrip* strip_;
  ui::StatTile* due_;
  ui::StatTile* habits_;
  ui::StatTile* goals_;
  ui::ShortList* events_;
  ui::ShortList* upNext_;
};

} // namespace tavelo
