/*
 * Holds the rules behind the settings page, apart from its widgets. Typed text passes through
 * small parsers that trim it, replace it with a default or reject it, and the result is written
 * through store actions; other functions turn stored values back into lines for display. Flows
 * that need the system, such as permission, saving a file or a yes/no question, go through
 * Platform. Most finish before returning, but the notification permission may be answered later,
 * so that flow checks that the store still exists.
 */
#include "settings.h"

#include "core/clock.h"
#include "core/text.h"
#include "host/platform.h"
#include "routine/timers.h"
#include "store/actions.h"
#include "store/app_store.h"
#include "store/crash_log.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <memory>

namespace tavelo {

std::string currencyOptionText(const Currency& currency) {
  return std::string(currency.symbol) + " — " + std::string(currency.code) + " · " +
         std::string(currency.name);
}

std::string languageOptionText(const Language& language) {
  return std::string(language.flag) + "  " + std::string(language.nativeName) + " — " +
         std::string(language.name);
}

std::string languageCountLine() {
  return std::to_string(kLanguages.size()) +
         " languages available. Tab labels, tile names and dashboard text switch immediately. "
         "Untranslated strings fall back to English.";
}

ConfirmationLine shortConfirmation(std::string_view text) {
  // The text is copied into the line, so the caller's view need not outlive this call.
  return ConfirmationLine{std::string(text), kShortConfirmationMs};
}

bool isErrorLine(std::string_view text) {
  return text.starts_with("Error: ");
}

ProfileForm profileFormOf(const Profile& profile) {
  return ProfileForm{profile.name, profile.avatar, profile.currency};
}

std::string profileNameToSave(std::string_view typed) {
  std::string name = text::trimmed(typed);
  return name.empty() ? "User" : name;
}

ConfirmationLine saveProfileForm(AppStore& store, const ProfileForm& form) {
  updateProfile(store, [&](Profile& p) {
    p.name = profileNameToSave(form.name);
    p.avatar = form.avatar;
    p.currency = form.currency;
  });
  return shortConfirmation(kProfileSaved);
}

PersonForm newPersonForm() {
  return PersonForm{};
}

std::string numberText(double value) {
  return json::numberText(value);
}

PersonForm formOf(const Person& person) {
  PersonForm form;
  form.name = person.name;
  form.avatar = person.avatar;
  form.color = person.color;
  form.relationship = person.relationship;
  if (person.heightCm && *person.heightCm != 0)
    form.height = numberText(*person.heightCm);
  return form;
}

std::string personDialogTitle(std::string_view editId) {
  if (editId.empty())
    return "Add Person";
  // An empty id stands for a person not yet stored, here as well as in savePersonForm.
  return isSelf(editId) ? "Edit Me" : "Edit Person";
}

bool isSelf(std::string_view editId) {
  return editId == kSelfPersonId;
}

bool canSave(std::string_view editId, const PersonForm& form) {
  return isSelf(editId) || !text::trimmed(form.name).empty();
}

// Reading stops at the first character that does not belong to the number and ignores the locale:
// "128.5cm" gives 128.5 and "170,5" gives 170. A leading plus sign is not accepted. from_chars
// also reads "inf" and "nan", which is why the result is tested for being finite; a number too
// large for a double fails through ec.
std::optional<double> heightOf(std::string_view typed) {
  const std::string t = text::trimmed(typed);
  double value = 0;
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
  // A height of 0 or below is no height; the person card would not show it either.
  if (ec != std::errc() || !std::isfinite(value) || value <= 0)
    return std::nullopt;
  return value;
}

void savePersonForm(AppStore& store, const std::string& editId, const PersonForm& form) {
  if (!canSave(editId, form))
    return;
  // Adding and editing share this step, so both follow the same rules. All form fields are
  // overwritten: clearing the height, or typing one that heightOf rejects, removes the height
  // stored before.
  auto fill = [&](Person& p) {
    p.name = text::trimmed(form.name);
    // canSave lets "self" through with a blank name, so the replacement has to happen here.
    if (isSelf(editId) && p.name.empty())
      p.name = "Me";
    p.avatar = form.avatar;
    p.color = form.color;
    p.relationship = form.relationship;
    p.heightCm = heightOf(form.height);
  };
  if (editId.empty()) {
    Person p;
    fill(p);
    addPerson(store, std::move(p));
  } else {
    updatePerson(store, editId, fill);
  }
}

std::string personDetailLine(const Person& person) {
  std::string line = person.relationship;
  if (person.heightCm && *person.heightCm > 0)
    line += " · " + numberText(*person.heightCm) + " cm";
  return line;
}

void toggleNotifications(AppStore& store, Platform& platform) {
  if (store.state().settings->notificationsEnabled) {
    updateSettings(store, [](Settings& s) { s.notificationsEnabled = false; });
    return;
  }
  // One question at a time: a second click while the system is asking asks nothing more.
  static std::weak_ptr<const int> asking;
  // The store's lifetime token serves as the mark of an open question. With no question open,
  // asking yields null and differs from a live token; after a reload the new store has another
  // token, so an unanswered question of the old store does not block it. Being weak, the mark
  // keeps nothing alive.
  const std::shared_ptr<const int> life = store.lifetime().lock();
  if (asking.lock() == life)
    return;
  // Set before the platform is called, because an answer given during the call would otherwise be
  // followed by a mark that nobody clears.
  asking = life;
  platform.askNotificationPermission(
      [&store, &platform, weak = store.lifetime()](const std::string& answer) {
        // The callback holds the store by reference, so the token must be locked before the store
        // is touched. Holding alive also keeps the token until the callback ends.
        const std::shared_ptr<const int> alive = weak.lock();
        if (!alive)
          return; // the store was rebuilt (a reload) while the question was open
        if (asking.lock() == alive)
          asking.reset();
        if (answer == "granted")
          updateSettings(store, [](Settings& s) { s.notificationsEnabled = true; });
        else
          platform.showMessage(std::string(kNotificationsDenied));
      });
}

std::int64_t pomodoroFieldValue(std::string_view typed) {
  const std::optional<std::int64_t> n = text::leadingInteger(typed);
  // Negative numbers end up as 1 too, so "-5" cannot store a length or session count below 1.
  return n && *n > 0 ? *n : 1;
}

// The member pointer picks the field to write, so one function serves every row of
// kPomodoroFields.
void setPomodoroField(AppStore& store, std::int64_t PomodoroConfig::*member,
                      std::string_view typed) {
  const std::int64_t value = pomodoroFieldValue(typed);
  updatePomodoroConfig(store, [&](PomodoroConfig& c) { c.*member = value; });
}

bool toggleSound(AppStore& store) {
  const bool on = !store.state().settings->soundEnabled;
  updateSettings(store, [on](Settings& s) { s.soundEnabled = on; });
  return on;
}

bool addTypedTag(AppStore& store, std::string_view typed) {
  const std::string name = text::trimmed(typed);
  if (name.empty())
    return false;
  addTag(store, name);
  return true;
}

std::string tagChipText(const Tag& tag) {
  return "#" + tag.name;
}

std::string_view templateIcon(const JsonRecord& record) {
  const json::Value* kind = record.find("kind");
  // A record without a kind gives an empty text, which matches neither test below and ends at the
  // default icon.
  const std::string_view k = kind ? std::string_view(kind->asString()) : std::string_view();
  if (k == "reminder")
    return "🔔";
  if (k == "transaction")
    return "💳";
  return "💊";
}

std::string templateName(const JsonRecord& record) {
  const json::Value* name = record.find("name");
  return name ? name->asString() : std::string();
}

std::string syncWithPeer(AppStore& store, const DemoPeer& peer) {
  const std::string now = store.nowTimestamp();
  // This time is the only lasting effect, and lastSyncLine later reads it back. The peer appears
  // only in the returned message.
  updateSettings(store, [&](Settings& s) { s.lastSyncAt = now; });
  return "(stub) Would sync with \"" + std::string(peer.name) +
         "\" over LAN using TOLVA encryption. Real protocol ships in v1.5.";
}

std::string localDateTimeText(dates::Millis t) {
  // Rounds down to whole seconds, also before 1970. For t = -1 the sum is -1000 / 1000 = -1, the
  // second before the epoch; plain division would cut toward zero and give 0.
  const auto seconds = static_cast<std::time_t>(t >= 0 ? t / 1000 : (t - 999) / 1000);
  std::tm local{};
  // A null result means the time cannot be expressed as a calendar date, and the text is then
  // empty.
  if (!localtime_r(&seconds, &local))
    return {};
  // Hours 0 and 12 both show as 12, and 13 shows as 1; the am or pm below comes from the 24-hour
  // value.
  const int hour12 = local.tm_hour % 12 == 0 ? 12 : local.tm_hour % 12;
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%d/%d/%d, %d:%02d:%02d %s", local.tm_mday, local.tm_mon + 1,
                local.tm_year + 1900, hour12, local.tm_min, local.tm_sec,
                local.tm_hour < 12 ? "am" : "pm");
  return buffer;
}

std::optional<std::string> lastSyncLine(const Settings& settings) {
  // An empty stored text counts as no sync at all, just like an absent one.
  if (!settings.lastSyncAt || settings.lastSyncAt->empty())
    return std::nullopt;
  const std::optional<dates::Millis> at = dates::parseIsoTimestamp(*settings.lastSyncAt);
  // A value this application did not write is shown as it is stored.
  return "Last sync: " + (at ? localDateTimeText(*at) : *settings.lastSyncAt);
}

std::string lastSyncDialogLine(const Settings& settings) {
  return lastSyncLine(settings).value_or("Last sync: Never");
}

std::size_t crashLogCount(const AppStore& store) {
  LocalStore* local = store.localStore();
  return local ? readCrashLog(*local).size() : 0;
}

std::string exportCrashLogLabel(std::size_t count) {
  return "⬇ Export crash log (" + std::to_string(count) + ")";
}

void exportCrashLog(const AppStore& store, Platform& platform) {
  LocalStore* local = store.localStore();
  // Without a local store the report is still offered, with an empty list of entries.
  const std::vector<CrashEntry> entries = local ? readCrashLog(*local) : std::vector<CrashEntry>{};
  const SaveResult saved =
      platform.saveTextFile(crashReportFileName(store.clock().now()), kCrashReportMediaType,
                            crashReportText(entries, store.clock()));
  // Only a failure is reported; with any other outcome the function ends silently.
  if (saved.outcome == SaveResult::Outcome::Failed)
    platform.showMessage("Could not save the crash log: " + saved.error);
}

std::optional<ConfirmationLine> clearCrashLogAsked(const AppStore& store, Platform& platform) {
  // The question comes before anything is touched, so declining leaves the log as it was.
  if (!platform.askYesNo(std::string(kClearCrashLogQuestion)))
    return std::nullopt;
  if (LocalStore* local = store.localStore())
    clearCrashLog(*local);
  return shortConfirmation(kCrashLogCleared);
}

} // namespace tavelo
