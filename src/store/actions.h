#pragma once

#include "app_state.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tavelo {

class AppStore;

// Actions of the common slices. Each is one change of the store and one write. Record edits are
// given as functions that change a copy of the record (the typed form of merging fields).

// Runs `edit` on a copy of the state as one change: the body of most actions, features' too.
void updateState(AppStore& store, const std::function<void(AppState&)>& edit);

void setModule(AppStore& store, const std::string& module);
void setPage(AppStore& store, const std::string& pageId);
void setTheme(AppStore& store, const std::string& theme);
void toggleTheme(AppStore& store);
void updateSettings(AppStore& store, const std::function<void(Settings&)>& edit);

Tag addTag(AppStore& store, const std::string& name, const std::string& color = "");
void updateTag(AppStore& store, const std::string& id, const std::function<void(Tag&)>& edit);
void deleteTag(AppStore& store, const std::string& id);

// The template's own fields come first; `id` and `createdAt` follow.
void addTemplate(AppStore& store, json::Object fields);
void deleteTemplate(AppStore& store, const std::string& id);

void updateProfile(AppStore& store, const std::function<void(Profile&)>& edit);

// Appends the person with a new id (whatever id it carried is replaced).
Person addPerson(AppStore& store, Person person);
void updatePerson(AppStore& store, const std::string& id, const std::function<void(Person&)>& edit);
void deletePerson(AppStore& store, const std::string& id);

void setPin(AppStore& store, const std::string& pinHash);
void disablePin(AppStore& store);
void toggleLockOnMinimize(AppStore& store);

void toggleFeatureHidden(AppStore& store, const std::string& key);
void setFeatureOrder(AppStore& store, const std::vector<std::string>& keys);
void resetFeatureLayout(AppStore& store, const std::optional<std::string>& module = std::nullopt);

void setAppLocale(AppStore& store, const std::string& code);
void setEyeRestEnabled(AppStore& store, bool on);
void setPostureEnabled(AppStore& store, bool on);
void setEyeRestIntervalMin(AppStore& store, double minutes);
void setPostureIntervalMin(AppStore& store, double minutes);

// Counts today (UTC date key) as an active day for the day streak.
void touchToday(AppStore& store);
void completeDailyQuest(AppStore& store);

// Whole minutes, rounded down, held within [low, high].
std::int64_t clampMinutes(double minutes, std::int64_t low, std::int64_t high);

} // namespace tavelo
