#pragma once

#include "core/dates.h"
#include "store/app_state.h"
#include "store/backup.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavelo {

class AppStore;
class Clock;
class Platform;

// --- Choices the settings page offers ----------------------------------------------------------

inline constexpr std::array<std::string_view, 16> kProfileAvatars{
    "😊", "👤", "🧑", "👩", "🦸", "🧙", "🎯", "🚀", "🌟", "💫", "🔥", "⚡", "🌈", "🦋", "🎸", "🏄"};
inline constexpr std::array<std::string_view, 16> kPersonAvatars{
    "😊", "👶", "🧒", "👦", "👧", "🧑", "👨", "👩", "🧓", "👴", "👵", "🐶", "🐱", "🦸", "🧙", "🎯"};
inline constexpr std::array<std::string_view, 10> kPersonColors{
    "#06B6D4", "#8B5CF6", "#EF4444", "#F59E0B", "#10B981",
    "#EC4899", "#3B82F6", "#F97316", "#84CC16", "#14B8A6"};
inline constexpr std::array<std::string_view, 8> kRelationships{
    "Self", "Spouse", "Child", "Parent", "Sibling", "Family", "Friend", "Other"};

struct Currency {
  std::string_view symbol; // what the profile stores
  std::string_view code;
  std::string_view name;
};
inline constexpr std::array<Currency, 23> kCurrencies{{
    {"₹", "INR", "Indian Rupee"},
    {"$", "USD", "US Dollar"},
    {"€", "EUR", "Euro"},
    {"£", "GBP", "British Pound"},
    {"¥", "JPY", "Japanese Yen / Chinese Yuan"},
    {"A$", "AUD", "Australian Dollar"},
    {"C$", "CAD", "Canadian Dollar"},
    {"CHF", "CHF", "Swiss Franc"},
    {"₩", "KRW", "South Korean Won"},
    {"S$", "SGD", "Singapore Dollar"},
    {"AED", "AED", "UAE Dirham"},
    {"₽", "RUB", "Russian Ruble"},
    {"HK$", "HKD", "Hong Kong Dollar"},
    {"NZ$", "NZD", "New Zealand Dollar"},
    {"₺", "TRY", "Turkish Lira"},
    {"R$", "BRL", "Brazilian Real"},
    {"₪", "ILS", "Israeli New Shekel"},
    {"R", "ZAR", "South African Rand"},
    {"฿", "THB", "Thai Baht"},
    {"₱", "PHP", "Philippine Peso"},
    {"kr", "SEK", "Swedish Krona"},
    {"Rp", "IDR", "Indonesian Rupiah"},
    {"RM", "MYR", "Malaysian Ringgit"},
}};
// "₹ — INR · Indian Rupee"
std::string currencyOptionText(const Currency& currency);

struct Language {
  std::string_view code; // what appLocale stores
  std::string_view name;
  std::string_view nativeName;
  std::string_view flag;
};
inline constexpr std::array<Language, 37> kLanguages{{
    {"en", "English", "English", "🇬🇧"},
    {"hi", "Hindi", "हिन्दी", "🇮🇳"},
    {"bn", "Bengali", "বাংলা", "🇮🇳"},
    {"mr", "Marathi", "मराठी", "🇮🇳"},
    {"gu", "Gujarati", "ગુજરાતી", "🇮🇳"},
    {"pa", "Punjabi", "ਪੰਜਾਬੀ", "🇮🇳"},
    {"ur", "Urdu", "اردو", "🇮🇳"},
    {"ta", "Tamil", "தமிழ்", "🇮🇳"},
    {"te", "Telugu", "తెలుగు", "🇮🇳"},
    {"kn", "Kannada", "ಕನ್ನಡ", "🇮🇳"},
    {"ml", "Malayalam", "മലയാളം", "🇮🇳"},
    {"or", "Odia", "ଓଡ଼ିଆ", "🇮🇳"},
    {"as", "Assamese", "অসমীয়া", "🇮🇳"},
    {"ne", "Nepali", "नेपाली", "🇳🇵"},
    {"si", "Sinhala", "සිංහල", "🇱🇰"},
    {"id", "Indonesian", "Indonesia", "🇮🇩"},
    {"ja", "Japanese", "日本語", "🇯🇵"},
    {"ko", "Korean", "한국어", "🇰🇷"},
    {"zh", "Chinese", "中文", "🇨🇳"},
    {"th", "Thai", "ไทย", "🇹🇭"},
    {"vi", "Vietnamese", "Tiếng Việt", "🇻🇳"},
    {"tl", "Filipino", "Filipino", "🇵🇭"},
    {"ar", "Arabic", "العربية", "🇸🇦"},
    {"fa", "Persian", "فارسی", "🇮🇷"},
    {"he", "Hebrew", "עברית", "🇮🇱"},
    {"de", "German", "Deutsch", "🇩🇪"},
    {"es", "Spanish", "Español", "🇪🇸"},
    {"fr", "French", "Français", "🇫🇷"},
    {"it", "Italian", "Italiano", "🇮🇹"},
    {"pt", "Portuguese", "Português", "🇧🇷"},
    {"ru", "Russian", "Русский", "🇷🇺"},
    {"tr", "Turkish", "Türkçe", "🇹🇷"},
    {"pl", "Polish", "Polski", "🇵🇱"},
    {"nl", "Dutch", "Nederlands", "🇳🇱"},
    {"sv", "Swedish", "Svenska", "🇸🇪"},
    {"el", "Greek", "Ελληνικά", "🇬🇷"},
    {"uk", "Ukrainian", "Українська", "🇺🇦"},
}};
// "🇮🇳  हिन्दी — Hindi"
std::string languageOptionText(const Language& language);
// The language card's line, with the number of languages offered.
std::string languageCountLine();

// --- Confirmation line ---------------------------------------------------------------------------

inline constexpr int kShortConfirmationMs = 2000;
inline constexpr std::string_view kProfileSaved = "Profile saved!";
inline constexpr std::string_view kCrashLogCleared = "Crash log cleared";
// "PIN enabled!" and "PIN disabled" come from the PIN card; they stay as long as the others.
ConfirmationLine shortConfirmation(std::string_view text);
// Lines that report a failure ("Error: …") rather than a confirmation.
bool isErrorLine(std::string_view text);

// --- Profile -------------------------------------------------------------------------------------

struct ProfileForm {
  std::string name;
  std::string avatar;
  std::string currency; // the symbol
};
ProfileForm profileFormOf(const Profile& profile);
// The name as stored: trimmed, or "User" when that leaves nothing.
std::string profileNameToSave(std::string_view typed);
// updateProfile with the form; the line to show afterwards.
ConfirmationLine saveProfileForm(AppStore& store, const ProfileForm& form);

// --- People --------------------------------------------------------------------------------------

// What the person dialog holds, as typed. A new person starts with these values.
struct PersonForm {
  std::string name;
  std::string avatar = "👤";
  std::string color = "#8B5CF6";
  std::string relationship = "Family";
  std::string height; // as typed; "" for none
};
PersonForm newPersonForm();
// The form filled from a record; a height of 0 or none leaves the field empty.
PersonForm formOf(const Person& person);
// "Add Person", "Edit Me" or "Edit Person".
std::string personDialogTitle(std::string_view editId);
// Only "self" keeps its name and relationship out of the user's hands.
bool isSelf(std::string_view editId);
// Others need a name that is not blank; "self" can always be saved.
bool canSave(std::string_view editId, const PersonForm& form);
// A height in centimetres as typed: the leading decimal number; none when the text holds no
// number or one that is not above 0.
std::optional<double> heightOf(std::string_view typed);
// Saves the form as a new person (empty editId) or over the one with that id; "self" keeps the
// name "Me" when its name is empty. Does nothing when the form cannot be saved.
void savePersonForm(AppStore& store, const std::string& editId, const PersonForm& form);
// The person card's second line: "Child" or "Child · 128.5 cm".
std::string personDetailLine(const Person& person);
inline constexpr std::string_view kDeletePersonQuestion =
    "Delete this person? Their data will be reassigned to \"Me\".";

// A number as a short text ("170", "128.5").
std::string numberText(double value);

// --- Pomodoro ------------------------------------------------------------------------------------

struct PomodoroField {
  std::string_view label;
  std::int64_t PomodoroConfig::*member;
};
// The card's fields, in two columns.
inline constexpr std::array<PomodoroField, 4> kPomodoroFields{
    {{"Work (min)", &PomodoroConfig::workMinutes},
     {"Short break (min)", &PomodoroConfig::shortBreakMinutes},
     {"Long break (min)", &PomodoroConfig::longBreakMinutes},
     {"Sessions before long break", &PomodoroConfig::sessionsBeforeLong}}};
// A field's text as stored: its leading whole number, or 1 when it does not begin with one or
// gives 0 ("2.5" → 2, "0" → 1, "" → 1).
std::int64_t pomodoroFieldValue(std::string_view typed);
// Stores the field's value at once (a phase already running keeps its length).
void setPomodoroField(AppStore& store, std::int64_t PomodoroConfig::*member,
                      std::string_view typed);

// --- Notifications and sound ---------------------------------------------------------------------

inline constexpr std::string_view kNotificationsDenied =
    "Browser denied notification permission. Enable it in site settings.";
// On: turns notifications off. Off: asks for the permission and turns them on only when it is
// "granted"; any other answer gets a message box and leaves them off. The answer may come later.
void toggleNotifications(AppStore& store, Platform& platform);
// Flips the sound setting; true when sound is now on.
bool toggleSound(AppStore& store);
inline constexpr int kUnlockCueDelayMs = 50;

// --- Tags and templates --------------------------------------------------------------------------

// Adds a tag named by the trimmed text (default colour); a blank text adds nothing. True when a
// tag was added.
bool addTypedTag(AppStore& store, std::string_view typed);
// "#work"
std::string tagChipText(const Tag& tag);
// "🔔" for a reminder template, "💳" for a transaction, "💊" for anything else.
std::string_view templateIcon(const JsonRecord& record);
std::string templateName(const JsonRecord& record);

// --- Sync preview --------------------------------------------------------------------------------

struct DemoPeer {
  std::string_view name;
  std::string_view platform;
};
inline constexpr std::array<DemoPeer, 2> kDemoPeers{
    {{"User's iPhone", "iOS"}, {"User's Android", "Android"}}};
inline constexpr int kSyncScanMs = 1500;
// Records the sync with the peer (nothing is sent anywhere) and returns the message to show.
std::string syncWithPeer(AppStore& store, const DemoPeer& peer);
// The instant in local date and time as the settings page shows it: "15/12/2026, 1:30:05 pm".
std::string localDateTimeText(dates::Millis t);
// "Last sync: …" of the card (nullopt while there was none) and of the dialog ("Never").
std::optional<std::string> lastSyncLine(const Settings& settings);
std::string lastSyncDialogLine(const Settings& settings);

// --- Diagnostics ---------------------------------------------------------------------------------

inline constexpr std::string_view kClearCrashLogQuestion = "Clear all crash entries?";
// The number of entries in the crash log of the store's local store (0 without one).
std::size_t crashLogCount(const AppStore& store);
// "⬇ Export crash log (3)"
std::string exportCrashLogLabel(std::size_t count);
// Offers the crash report for saving; a failed save is reported in a message box.
void exportCrashLog(const AppStore& store, Platform& platform);
// Asks first; the line to show when the log was cleared.
std::optional<ConfirmationLine> clearCrashLogAsked(const AppStore& store, Platform& platform);

} // namespace tavelo
