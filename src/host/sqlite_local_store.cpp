/*
 * Keeps texts and the document in one SQLite database, over a single connection opened on first
 * need. Writes open it with `create`, so they can make the file; reads and removals treat a
 * missing file as an empty store. A document is stored as field rows and chunk rows, and
 * writeDocument changes them in one transaction, so a reader sees the whole change or none of it.
 * Helpers throw StoreWriteError, which the reading paths turn into StoreReadError or an absent
 * value.
 */
#include "sqlite_local_store.h"

#include <cstdlib>
#include <sqlite3.h>
#include <system_error>

namespace tavelo {

namespace {

// Owns one prepared statement and finalizes it on every way out, exceptions included. Parameters
// count from 1, columns from 0.
class Statement {
public:
  Statement(sqlite3* db, const char* sql) : db_(db) {
    if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK)
      throw StoreWriteError(std::string("The local store failed: ") + sqlite3_errmsg(db));
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  Statement& bind(int i, std::string_view text) {
    // SQLITE_STATIC makes SQLite keep the pointer without copying, so the text must stay alive
    // until the statement has run.
    sqlite3_bind_text(stmt_, i, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    return *this;
  }
  Statement& bind(int i, std::int64_t n) {
    sqlite3_bind_int64(stmt_, i, n);
    return *this;
  }
  Statement& bindNull(int i) {
    sqlite3_bind_null(stmt_, i);
    return *this;
  }
  // True means a row is ready to read, false that the statement is done; any other result throws.
  bool step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
      return true;
    if (rc == SQLITE_DONE)
      return false;
    throw StoreWriteError(std::string("The local store failed: ") + sqlite3_errmsg(db_));
  }
  // Resetting and clearing lets one statement serve a whole loop and drops pointers to texts that
  // may not outlive the iteration.
  void run() {
    step();
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }
  // Keeps NULL apart from an empty text, and takes the length from SQLite so that embedded zero
  // bytes survive.
  std::optional<std::string> text(int col) const {
    if (sqlite3_column_type(stmt_, col) == SQLITE_NULL)
      return std::nullopt;
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
    return std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, col)));
  }
  std::int64_t integer(int col) const { return sqlite3_column_int64(stmt_, col); }

private:
  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
};

// A doc_field row fills one of its two value columns: `json` for a plain field, `chunks` for a
// list field, whose content is in doc_chunk rows.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, value TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS doc_field(name TEXT PRIMARY KEY, json TEXT, chunks TEXT);
CREATE TABLE IF NOT EXISTS doc_chunk(id INTEGER PRIMARY KEY, json TEXT NOT NULL);
)sql";

// The document's version lives among the field rows under a name no field can have.
constexpr const char* kVersionRow = ".version";

} // namespace

std::filesystem::path defaultDataFolder() {
  // A relative XDG_DATA_HOME is ignored, as the XDG convention requires.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
    return std::filesystem::path(xdg) / "Tavelo";
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home && *home ? home : ".") / ".local" / "share" / "Tavelo";
}

SqliteLocalStore::SqliteLocalStore(std::filesystem::path file) : file_(std::move(file)) {}

SqliteLocalStore::~SqliteLocalStore() {
  if (db_)
    sqlite3_close_v2(db_);
}

void SqliteLocalStore::exec(const char* sql) {
  char* error = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    std::string message = error ? error : "unknown error";
    // SQLite allocated the message, so it is copied before being freed here.
    sqlite3_free(error);
    throw StoreWriteError("The local store failed: " + message);
  }
}

// Does nothing once a connection exists. After a failure db_ is null again, so the next call
// starts afresh.
bool SqliteLocalStore::open(bool create) {
  if (db_)
    return true;
  std::error_code ec;
  if (!create && !std::filesystem::exists(file_, ec))
    return false;
  if (create) {
    std::filesystem::create_directories(file_.parent_path(), ec);
    if (ec)
      throw StoreWriteError("The data folder " + file_.parent_path().string() +
                            " cannot be created: " + ec.message());
  }
  sqlite3* db = nullptr;
  const int flags =
      SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_FULLMUTEX;
  if (sqlite3_open_v2(file_.c_str(), &db, flags, nullptr) != SQLITE_OK) {
    std::string message = db ? sqlite3_errmsg(db) : "out of memory";
    // SQLite usually hands back a handle even when opening fails; it carries the error text and
    // still has to be closed.
    sqlite3_close_v2(db);
    if (create)
      throw StoreWriteError("The local store " + file_.string() + " cannot be opened: " + message);
    throw StoreReadError("The local store " + file_.string() + " cannot be opened: " + message);
  }
  db_ = db;
  // Waits up to two seconds for another connection's lock before reporting the database as busy.
  sqlite3_busy_timeout(db_, 2000);
  try {
    exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;");
    exec(kSchema);
  } catch (const StoreWriteError& e) {
    sqlite3_close_v2(db_);
    db_ = nullptr;
    if (create)
      throw;
    throw StoreReadError(e.what());
  }
  return true;
}

// Any failure, not just a missing key, reads as no value; the caller cannot tell them apart.
std::optional<std::string> SqliteLocalStore::readText(std::string_view key) {
  try {
    if (!open(false))
      return std::nullopt;
    Statement s(db_, "SELECT value FROM kv WHERE key = ?1");
    s.bind(1, key);
    if (s.step())
      return s.text(0);
  } catch (const std::exception&) {
  }
  return std::nullopt;
}

void SqliteLocalStore::writeText(std::string_view key, std::string_view text) {
  open(true);
  Statement s(db_, "INSERT INTO kv(key, value) VALUES(?1, ?2) "
                   "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
  s.bind(1, key).bind(2, text).run();
}

void SqliteLocalStore::removeText(std::string_view key) {
  if (!open(false))
    return;
  Statement s(db_, "DELETE FROM kv WHERE key = ?1");
  s.bind(1, key).run();
}

DocumentRows SqliteLocalStore::readDocument() {
  DocumentRows rows;
  if (!open(false))
    return rows;
  try {
    Statement fields(db_, "SELECT name, json, chunks FROM doc_field");
    while (fields.step()) {
      std::string name = *fields.text(0);
      // The version row shares the table but must not show up as a field of the document.
      if (name == kVersionRow) {
        rows.version = fields.text(1);
        continue;
      }
      rows.fields[name] = DocumentRows::Field{fields.text(1), fields.text(2)};
    }
    Statement chunks(db_, "SELECT id, json FROM doc_chunk");
    while (chunks.step())
      rows.chunks.emplace(chunks.integer(0), chunks.text(1).value_or(""));
  } catch (const StoreWriteError& e) {
    throw StoreReadError(e.what());
  }
  return rows;
}

void SqliteLocalStore::writeDocument(const DocumentChanges& changes) {
  open(true);
  // Takes the write lock at once, so a wait for another writer happens before any change. It
  // stands outside the try because a failed BEGIN leaves nothing to roll back.
  exec("BEGIN IMMEDIATE");
  try {
    if (changes.replaceAll)
      exec("DELETE FROM doc_field; DELETE FROM doc_chunk;");
    {
      // Drops run before additions, so an id in both lists ends up with its new text. The
      // enclosing block finalizes the statements before COMMIT.
      Statement drop(db_, "DELETE FROM doc_chunk WHERE id = ?1");
      for (std::int64_t id : changes.droppedChunks)
        drop.bind(1, id).run();
      Statement add(db_, "INSERT OR REPLACE INTO doc_chunk(id, json) VALUES(?1, ?2)");
      for (const auto& [id, text] : changes.newChunks)
        add.bind(1, id).bind(2, text).run();
      Statement field(db_, "INSERT OR REPLACE INTO doc_field(name, json, chunks) "
                           "VALUES(?1, ?2, ?3)");
      // Written in the same transaction as the rows, so the stored version always matches them.
      field.bind(1, kVersionRow).bind(2, changes.version).bindNull(3).run();
      for (const auto& [name, text] : changes.plainFields)
        field.bind(1, name).bind(2, text).bindNull(3).run();
      // List fields come after plain ones: a name in both would keep only its chunk ids, since the
      // row is replaced as a whole.
      for (const auto& [name, ids] : changes.listFields)
        field.bind(1, name).bindNull(2).bind(3, ids).run();
      Statement kv(db_, "INSERT OR REPLACE INTO kv(key, value) VALUES(?1, ?2)");
      for (const auto& [key, text] : changes.texts)
        kv.bind(1, key).bind(2, text).run();
    }
    exec("COMMIT");
  } catch (...) {
    // Calls SQLite directly because exec() could throw and hide the error that caused the
    // rollback.
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

} // namespace tavelo
