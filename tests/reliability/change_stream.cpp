/*
 * Makes a repeatable stream of store changes and provides the means to judge the store file
 * afterwards. applyStreamStep picks one of several changes from the seed and step, applies it to
 * the store and moves the clock on. To reach the same documents, a replay needs the same starting
 * state, clock and ids, with the steps run in order. The other functions read a file back, check
 * it with SQLite and show where two texts part.
 */
#include "change_stream.h"

#include "host/sqlite_local_store.h"
#include "store/actions.h"
#include "store/document_persister.h"

#include <random>
#include <sqlite3.h>
#include <unistd.h>

namespace tavelo::reliability {

namespace {

JsonRecord note(const std::string& id, std::mt19937_64& rng) {
  // Quotes, a newline and a non-ASCII sign put the text escaping to work. Braced lists are
  // evaluated left to right, so the amount is always drawn before the flag.
  return json::Object{{"id", id},
                      {"title", "note " + id + " \"✓\"\n"},
                      {"amount", static_cast<double>(rng() % 100000) / 100},
                      {"pinned", rng() % 2 == 0}};
}

AppState withTemplates(const AppState& s, Collection<JsonRecord> list) {
  AppState next = s;
  next.templates = std::move(list);
  return next;
}

} // namespace

void applyStreamStep(AppStore& store, FixedClock& clock, std::uint64_t seed, std::uint64_t step) {
  // A fresh generator per step, so a step does not depend on how many numbers earlier ones drew.
  // Seed 2, step 5 gives 2000011.
  std::mt19937_64 rng(seed * 1'000'003 + step);
  const std::string id = "s" + std::to_string(seed) + "-" + std::to_string(step);
  const AppState& s = store.state();
  // Returns a copy of the id, which stays good once the list is replaced. An empty list gives ""
  // and draws nothing.
  const auto randomTemplateId = [&]() -> std::string {
    return s.templates.empty() ? ""
                               : std::string(recordId(s.templates[rng() % s.templates.size()]));
  };
  switch (rng() % 12) {
  case 0:
  case 1:
    store.change([&](const AppState& st) {
      return withTemplates(st, st.templates.prepended(note(id, rng)));
    });
    break;
  case 2:
    store.change([&](const AppState& st) {
      return withTemplates(st, st.templates.appended(note(id, rng)));
    });
    break;
  case 3: {
    const std::string target = randomTemplateId();
    store.change([&](const AppState& st) {
      return withTemplates(
          st, st.templates.updatedById(target, [&](JsonRecord& r) { r.set("title", id); }));
    });
    break;
  }
  case 4: {
    const std::string target = randomTemplateId();
    store.change(
        [&](const AppState& st) { return withTemplates(st, st.templates.removedById(target)); });
    break;
  }
  case 5: {
    // Large: hundreds of new records, or half the list gone once it is long.
    store.change([&](const AppState& st) {
      // Drops the records at even positions: 2001 become 1000. Without this the list would keep
      // growing by 300 at a time.
      if (st.templates.size() > 2000) {
        std::size_t k = 0;
        return withTemplates(
            st, st.templates.removedIf([&](const JsonRecord&) { return k++ % 2 == 0; }));
      }
      Collection<JsonRecord> list = st.templates;
      for (int i = 0; i < 300; ++i)
        list = list.appended(note(id + "-" + std::to_string(i), rng));
      return withTemplates(st, std::move(list));
    });
    break;
  }
  case 6:
    addTag(store, "tag " + id);
    break;
  case 7:
    if (!s.tags.empty())
      deleteTag(store, s.tags[rng() % s.tags.size()].id);
    break;
  case 8:
    updateProfile(store, [&](Profile& p) { p.name = "Name " + id; });
    break;
  case 9:
    touchToday(store);
    break;
  case 10:
    setEyeRestIntervalMin(store, static_cast<double>(rng() % 120));
    break;
  default:
    setFeatureOrder(store, {"money.m" + std::to_string(rng() % 5), "health.h"});
    break;
  }
  // Five steps make a day, so a long stream also crosses dates.
  clock.advance(dates::kDayMs / 5);
}

std::string storedDocumentText(const std::filesystem::path& file) {
  SqliteLocalStore local(file);
  return assembleDocumentText(local.readDocument());
}

std::string integrityCheck(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  // Holds the failure of the stage reached so far, until SQLite's own answer replaces it.
  std::string result = "cannot open";
  // Without the create flag a missing file is an error, not a new empty database that would pass.
  // Write access lets SQLite roll back a journal left by a killed process.
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    result = "cannot check";
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
      result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    // Frees the column text, which has been copied into result by now.
    sqlite3_finalize(stmt);
  }
  sqlite3_close_v2(db);
  return result;
}

std::string firstDifference(const std::string& a, const std::string& b) {
  if (a == b)
    return "";
  std::size_t at = 0;
  while (at < a.size() && at < b.size() && a[at] == b[at])
    ++at;
  // Shows 100 bytes from 40 before the difference: at byte 100 that is 60 to 159. The start is
  // never past the end of either text, so substr cannot throw.
  const std::size_t from = at > 40 ? at - 40 : 0;
  return "byte " + std::to_string(at) + " of " + std::to_string(a.size()) + " / " +
         std::to_string(b.size()) + ": …" + a.substr(from, 100) + "… / …" + b.substr(from, 100) +
         "…";
}

TempFolder::TempFolder(const std::string& name)
    : path_(std::filesystem::temp_directory_path() /
            ("tavelo-" + name + "-" + std::to_string(::getpid()))) {
  // Clears what an earlier process with the same id may have left.
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
  std::error_code ec;
  // The error_code form reports failure without throwing, as a destructor must not throw.
  std::filesystem::remove_all(path_, ec);
}

} // namespace tavelo::reliability
