#pragma once

#include "store/local_store.h"

#include <filesystem>
#include <string>

struct sqlite3;

namespace tavelo {

// The local store as one SQLite database (write-ahead log, full sync: a change that returned is on
// disk). The file is created at the first write, so starting and looking around writes nothing.
class SqliteLocalStore final : public LocalStore {
public:
  explicit SqliteLocalStore(std::filesystem::path file);
  ~SqliteLocalStore() override;
  SqliteLocalStore(const SqliteLocalStore&) = delete;
  SqliteLocalStore& operator=(const SqliteLocalStore&) = delete;

  std::optional<std::string> readText(std::string_view key) override;
  void writeText(std::string_view key, std::string_view text) override;
  void removeText(std::string_view key) override;
  DocumentRows readDocument() override;
  void writeDocument(const DocumentChanges& changes) override;

  const std::filesystem::path& file() const { return file_; }

private:
  // Opens the database; with `create`, makes the folder, the file and the tables first.
  // Returns false when there is no database yet and `create` is false.
  bool open(bool create);
  void exec(const char* sql);

  std::filesystem::path file_;
  sqlite3* db_ = nullptr;
};

// The per-user data folder: $XDG_DATA_HOME/Tavelo, else ~/.local/share/Tavelo.
std::filesystem::path defaultDataFolder();

} // namespace tavelo
