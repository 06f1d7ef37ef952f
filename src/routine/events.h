#pragma once

#include "event_records.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tavelo {

class AppStore;
struct AppState;

inline constexpr std::array<std::string_view, 5> kEventTypes{"moi", "birthday", "wedding",
                                                             "housewarming", "other"};
inline constexpr std::array<std::string_view, 6> kEventRelations{
    "friend", "relative", "colleague", "neighbour", "family", "other"};

// Store actions: each is one change and one write.
Event addEvent(AppStore& store, Event event);
void updateEvent(AppStore& store, const std::string& id, const std::function<void(Event&)>& edit);
void deleteEvent(AppStore& store, const std::string& id);

// The list: "all" mode keeps the chosen type ("all" for every type), "moi" mode the moi events;
// by date, latest first, equal dates in collection order.
std::vector<const Event*> shownEvents(const AppState& state, std::string_view mode,
                                      std::string_view type);

struct MoiTotals {
  double given = 0;
  double received = 0;
  double balance() const { return received - given; }
};
MoiTotals moiTotals(const AppState& state);
// "+₹500" for 0 or more, "₹300" (no sign) below 0; the page colours it green or red.
std::string balanceText(std::string_view symbol, double balance);

// The event form, as typed; a new one is dated today.
struct EventForm {
  std::string title;
  std::string eventType = "moi";
  std::string personName;
  std::string relation = "friend";
  std::string eventDate;
  std::string totalSpent;
  std::string myContribution;
  std::string theirContribution;
  std::string notes;
};
EventForm newEventForm(std::string todayKey);
EventForm formOf(const Event& event);
bool canSave(const EventForm& form);
// Texts as typed, the three amounts as numbers (0 when empty or not one).
void saveEventForm(AppStore& store, const std::string& editId, const EventForm& form);

} // namespace tavelo
