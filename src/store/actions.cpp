/*
 * Holds the operations that change the application's state. Apart from clampMinutes(), which only
 * computes, every public function here ends in updateState(), which lets a callback edit a copy of
 * the state and gives the result to the store as one change. Ids and the current time are taken
 * from the store. Operations that may have nothing to do, such as touchToday(), check first and
 * return without a change.
 */
#include "actions.h"

#include "app_store.h"
#include "core/clock.h"
#include "core/dates.h"
#include "core/text.h"

#include <cmath>
#include <type_traits>

namespace tavelo {

namespace {

// The records of a deleted person pass to "self"; the others stay shared.
template <class T> Collection<T> movedToSelf(const Collection<T>& records, const std::string& id) {
  return records.mapped([&](const T& r) -> std::optional<T> {
    // A JsonRecord keeps personId as a field looked up at run time, not as a member, so the branch
    // must be chosen at compile time. A record whose personId is missing or not a string counts as
    // belonging to someone else.
    if constexpr (std::is_same_v<T, JsonRecord>) {
      const json::Value* personId = r.find("personId");
      if (!personId || !personId->isString() || personId->asString() != id)
        return std::nullopt;
      T copy = r;
      copy.set("personId", kSelfPersonId);
      return copy;
    } else {
      if (r.personId != id)
        return std::nullopt;
      T copy = r;
      copy.personId = kSelfPersonId;
      return copy;
    }
  });
}

} // namespace

// The callback works on a copy, so several fields set in one callback reach the store together;
// setModule() and deletePerson() rely on this. Two calls in a row would make two changes, with the
// state between them visible to the store.
void updateState(AppStore& store, const std::function<void(AppState&)>& edit) {
  store.change([&](const AppState& s) {
    AppState next = s;
    edit(next);
    return next;
  });
}

void setModule(AppStore& store, const std::string& module) {
  // Module and page change in one edit, so the new module is not paired with a page of the old
  // one.
  updateState(store, [&](AppState& s) {
    s.module = module;
    s.page = moduleHomePage(module);
  });
}

void setPage(AppStore& store, const std::string& pageId) {
  updateState(store, [&](AppState& s) { s.page = pageId; });
}

void setTheme(AppStore& store, const std::string& theme) {
  updateState(store, [&](AppState& s) { s.theme = theme; });
}

void toggleTheme(AppStore& store) {
  // Anything other than "dark" becomes "dark", not just "light".
  updateState(store, [&](AppState& s) { s.theme = s.theme == "dark" ? "light" : "dark"; });
}

void updateSettings(AppStore& store, const std::function<void(Settings&)>& edit) {
  updateState(store, [&](AppState& s) { s.settings = s.settings.with(edit); });
}

// The returned tag carries its new id, so the caller can refer to it at once.
Tag addTag(AppStore& store, const std::string& name, const std::string& color) {
  Tag tag;
  tag.id = store.newId();
  tag.name = text::trimmed(name);
  tag.color = color.empty() ? "#06B6D4" : color;
  updateState(store, [&](AppState& s) { s.tags = s.tags.appended(tag); });
  return tag;
}

void updateTag(AppStore& store, const std::string& id, const std::function<void(Tag&)>& edit) {
  updateState(store, [&](AppState& s) { s.tags = s.tags.updatedById(id, edit); });
}

void deleteTag(AppStore& store, const std::string& id) {
  updateState(store, [&](AppState& s) { s.tags = s.tags.removedById(id); });
}

void addTemplate(AppStore& store, json::Object fields) {
  json::Value record(std::move(fields));
  // Set after the caller's fields are in place, so the id and creation time come from the store.
  record.set("id", store.newId());
  record.set("createdAt", store.nowTimestamp());
  updateState(store, [&](AppState& s) { s.templates = s.templates.prepended(record); });
}

void deleteTemplate(AppStore& store, const std::string& id) {
  updateState(store, [&](AppState& s) { s.templates = s.templates.removedById(id); });
}

void updateProfile(AppStore& store, const std::function<void(Profile&)>& edit) {
  updateState(store, [&](AppState& s) { s.profile = s.profile.with(edit); });
}

Person addPerson(AppStore& store, Person person) {
  // Replaces whatever id the caller filled in; the returned person has the stored one.
  person.id = store.newId();
  updateState(store, [&](AppState& s) { s.people = s.people.appended(person); });
  return person;
}

void updatePerson(AppStore& store, const std::string& id,
                  const std::function<void(Person&)>& edit) {
  updateState(store, [&](AppState& s) { s.people = s.people.updatedById(id, edit); });
}

// The self person cannot be deleted, because the records of the others fall back to it. Removal
// and reassignment share one edit, so no state has these records pointing at a person who is gone.
// Another collection with a personId would have to be passed through movedToSelf() here too.
void deletePerson(AppStore& store, const std::string& id) {
  if (id == kSelfPersonId)
    return;
  updateState(store, [&](AppState& s) {
    s.people = s.people.removedById(id);
    s.medications = movedToSelf(s.medications, id);
    s.habits = movedToSelf(s.habits, id);
    s.bodyLogs = movedToSelf(s.bodyLogs, id);
    s.sleepLogs = movedToSelf(s.sleepLogs, id);
  });
}

// The hash is stored as given; nothing is hashed here. Flag and hash are written together, and
// disablePin() resets both.
void setPin(AppStore& store, const std::string& pinHash) {
  updateState(store, [&](AppState& s) {
    s.pinEnabled = true;
    s.pinHash = pinHash;
  });
}

void disablePin(AppStore& store) {
  updateState(store, [&](AppState& s) {
    s.pinEnabled = false;
    s.pinHash.clear();
  });
}

void toggleLockOnMinimize(AppStore& store) {
  updateState(store, [&](AppState& s) { s.lockOnMinimize = !s.lockOnMinimize; });
}

void toggleFeatureHidden(AppStore& store, const std::string& key) {
  updateState(store, [&](AppState& s) {
    s.featureLayout = s.featureLayout.with([&](FeatureLayout& layout) {
      const FeatureLayoutEntry* found = layout.find(key);
      // A key without an entry starts from a default one. An existing entry is copied whole, so
      // its order and extra data survive the toggle.
      FeatureLayoutEntry entry = found ? *found : FeatureLayoutEntry{};
      entry.hidden = !entry.hidden;
      layout.put(key, std::move(entry));
    });
  });
}

// The position in `keys` becomes the order, from 0: {"a", "b"} gives a 0 and b 1. Entries for keys
// not listed are left as they are.
void setFeatureOrder(AppStore& store, const std::vector<std::string>& keys) {
  updateState(store, [&](AppState& s) {
    s.featureLayout = s.featureLayout.with([&](FeatureLayout& layout) {
      for (std::size_t i = 0; i < keys.size(); ++i) {
        const FeatureLayoutEntry* found = layout.find(keys[i]);
        FeatureLayoutEntry entry;
        // The hidden flag and extra data are carried over, so reordering does not show a hidden
        // feature again. They are copied out before put() changes the layout that `found` points
        // into.
        entry.hidden = found && found->hidden;
        entry.order = static_cast<std::int64_t>(i);
        if (found)
          entry.extra = found->extra;
        layout.put(keys[i], std::move(entry));
      }
    });
  });
}

void resetFeatureLayout(AppStore& store, const std::optional<std::string>& module) {
  updateState(store, [&](AppState& s) {
    s.featureLayout = s.featureLayout.with([&](FeatureLayout& layout) {
      if (!module) {
        layout.entries.clear();
        return;
      }
      // The dot keeps the match to whole module names: "body" removes "body.sleep" but not
      // "bodywork.x".
      const std::string prefix = *module + ".";
      std::erase_if(layout.entries, [&](const auto& e) { return e.first.starts_with(prefix); });
    });
  });
}

void setAppLocale(AppStore& store, const std::string& code) {
  updateState(store, [&](AppState& s) { s.appLocale = code; });
}

void setEyeRestEnabled(AppStore& store, bool on) {
  updateState(store, [&](AppState& s) { s.eyeRestEnabled = on; });
}

void setPostureEnabled(AppStore& store, bool on) {
  updateState(store, [&](AppState& s) { s.postureEnabled = on; });
}

// Rounds down, then limits to low … high: with 5 and 120, 7.9 gives 7, 4.9 gives 5 and 500 gives
// 120. NaN is caught first because it would pass both comparisons, and the limits are checked
// before the cast because a double too large for the integer type must not be converted.
std::int64_t clampMinutes(double minutes, std::int64_t low, std::int64_t high) {
  if (std::isnan(minutes))
    return low;
  const double whole = std::floor(minutes);
  if (whole < static_cast<double>(low))
    return low;
  if (whole > static_cast<double>(high))
    return high;
  return static_cast<std::int64_t>(whole);
}

void setEyeRestIntervalMin(AppStore& store, double minutes) {
  updateState(store, [&](AppState& s) { s.eyeRestIntervalMin = clampMinutes(minutes, 5, 120); });
}

void setPostureIntervalMin(AppStore& store, double minutes) {
  updateState(store, [&](AppState& s) { s.postureIntervalMin = clampMinutes(minutes, 5, 180); });
}

// Counts a day of use once, however often it is called. Days are UTC dates, so a new one starts at
// midnight UTC, not at local midnight.
void touchToday(AppStore& store) {
  const dates::Millis now = store.clock().now();
  const std::string today = dates::utcDateKey(now);
  const std::string yesterday = dates::utcDateKey(now - dates::kDayMs);
  const Engagement& e = *store.state().engagement;
  if (e.lastActiveYMD == today)
    return;
  updateState(store, [&](AppState& s) {
    s.engagement = s.engagement.with([&](Engagement& g) {
      // Worked out before lastActiveYMD is overwritten. With a streak of 4 and a best of 4,
      // activity yesterday gives 5 and 5; after a gap the streak restarts at 1 and the best stays
      // 4.
      const std::int64_t streak = g.lastActiveYMD == yesterday ? g.dayStreak + 1 : 1;
      g.lastActiveYMD = today;
      g.dayStreak = streak;
      g.bestDayStreak = std::max(g.bestDayStreak, streak);
      g.daysActive += 1;
    });
  });
}

// Counts at most one quest per UTC day, with questDoneYMD as the mark; the day streak is not
// touched.
void completeDailyQuest(AppStore& store) {
  const std::string today = dates::utcDateKey(store.clock().now());
  if (store.state().engagement->questDoneYMD == today)
    return;
  updateState(store, [&](AppState& s) {
    s.engagement = s.engagement.with([&](Engagement& g) {
      g.questDoneYMD = today;
      g.questsCompleted += 1;
    });
  });
}

} // namespace tavelo
