/*
 * Stores social events and prepares them for the page: the filtered list, the moi totals and the
 * edit form. Changes go through updateState, which swaps in a new events collection. A form starts
 * from newEventForm or formOf, holds its amounts as text, and returns through saveEventForm, which
 * picks add or update by whether an id is given.
 */
#include "events.h"

#include "core/json.h"
#include "core/money.h"
#include "core/text.h"
#include "goals.h"
#include "store/actions.h"
#include "store/app_store.h"

#include <algorithm>
#include <cmath>

namespace tavelo {

// Any id or createdAt the caller set is overwritten. The returned copy carries the new ones, which
// is how a caller learns the id.
Event addEvent(AppStore& store, Event event) {
  event.id = store.newId();
  event.createdAt = store.nowTimestamp();
  updateState(store, [&](AppState& s) { s.events = s.events.prepended(event); });
  return event;
}

void updateEvent(AppStore& store, const std::string& id, const std::function<void(Event&)>& edit) {
  updateState(store, [&](AppState& s) { s.events = s.events.updatedById(id, edit); });
}

void deleteEvent(AppStore& store, const std::string& id) {
  updateState(store, [&](AppState& s) { s.events = s.events.removedById(id); });
}

std::vector<const Event*> shownEvents(const AppState& state, std::string_view mode,
                                      std::string_view type) {
  // In "moi" mode the chosen type is ignored.
  const std::string_view wanted = mode == "moi" ? std::string_view("moi") : type;
  std::vector<const Event*> out;
  for (const Event& e : state.events)
    if (wanted == "all" || e.eventType == wanted)
      out.push_back(&e);
  std::stable_sort(out.begin(), out.end(),
                   [](const Event* a, const Event* b) { return a->eventDate > b->eventDate; });
  return out;
}

MoiTotals moiTotals(const AppState& state) {
  MoiTotals totals;
  for (const Event& e : state.events)
    if (e.eventType == "moi") {
      totals.given += e.myContribution;
      totals.received += e.theirContribution;
    }
  return totals;
}

// A balance of −300 is passed on as 300, so the missing plus sign is all that marks it as negative
// in the text.
std::string balanceText(std::string_view symbol, double balance) {
  return balance >= 0 ? "+" + money::amount(symbol, balance)
                      : money::amount(symbol, std::fabs(balance));
}

EventForm newEventForm(std::string todayKey) {
  EventForm form;
  form.eventDate = std::move(todayKey);
  return form;
}

namespace {
// Zero becomes an empty field, and saving turns an empty field back into 0, so the round trip
// keeps the value.
std::string amountField(double v) {
  return v != 0 ? json::numberText(v) : std::string();
}
} // namespace

// The values are matched by position, so they must follow the member order of EventForm, which
// differs from that of Event: the date comes after the relation, and the total before the two
// contributions. Most are strings, so a swap would still compile.
EventForm formOf(const Event& e) {
  return EventForm{e.title,
                   e.eventType,
                   e.personName,
                   e.relation,
                   e.eventDate,
                   amountField(e.totalSpent),
                   amountField(e.myContribution),
                   amountField(e.theirContribution),
                   e.notes};
}

bool canSave(const EventForm& form) {
  return !form.title.empty();
}

void saveEventForm(AppStore& store, const std::string& editId, const EventForm& form) {
  if (!canSave(form))
    return;
  // Shared by both paths below. It leaves id, createdAt and extra alone, so an edited event keeps
  // them and addEvent can supply the first two for a new one.
  auto fill = [&](Event& e) {
    e.title = form.title;
    e.eventType = form.eventType;
    e.personName = form.personName;
    e.relation = form.relation;
    e.eventDate = form.eventDate;
    e.totalSpent = text::numberOrZero(form.totalSpent);
    e.myContribution = text::numberOrZero(form.myContribution);
    e.theirContribution = text::numberOrZero(form.theirContribution);
    e.notes = form.notes;
  };
  if (editId.empty()) {
    Event e;
    fill(e);
    addEvent(store, std::move(e));
  } else {
    updateEvent(store, editId, fill);
  }
}

} // namespace tavelo
