#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tavelo {

// A write to the local store failed; nothing of it was applied.
struct StoreWriteError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The local store is there but cannot be read.
struct StoreReadError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The store document as rows: one per top-level field. A list field names the chunks that hold its
// records (each chunk is a run of records' JSON texts joined by commas), so that a change to one
// record rewrites one small chunk rather than the whole list.
struct DocumentRows {
  struct Field {
    std::optional<std::string> json;   // plain fields
    std::optional<std::string> chunks; // list fields: chunk ids in order, comma-separated; a run
                                       // of consecutive ids is written "first-last"
  };
  std::optional<std::string> version; // JSON text of the document's `version`
  std::map<std::string, Field, std::less<>> fields;
  std::unordered_map<std::int64_t, std::string> chunks;

  bool empty() const { return !version && fields.empty() && chunks.empty(); }
};

// One atomic change of the document rows.
struct DocumentChanges {
  bool replaceAll = false; // drop every document row first
  std::string version = "0";
  std::vector<std::pair<std::string, std::string>> plainFields; // name → JSON text
  std::vector<std::pair<std::string, std::string>> listFields;  // name → chunk ids
  std::vector<std::pair<std::int64_t, std::string>> newChunks;
  std::vector<std::int64_t> droppedChunks;
  // Plain texts written in the same transaction (an unreadable document kept aside).
  std::vector<std::pair<std::string, std::string>> texts;
};

// The per-user local store: texts by key, and the store document as rows.
class LocalStore {
public:
  virtual ~LocalStore() = default;
  virtual std::optional<std::string> readText(std::string_view key) = 0;
  virtual void writeText(std::string_view key, std::string_view text) = 0; // StoreWriteError
  virtual void removeText(std::string_view key) = 0;                       // StoreWriteError
  virtual DocumentRows readDocument() = 0;                                 // StoreReadError
  // All or nothing: on failure nothing was applied and StoreWriteError is thrown.
  virtual void writeDocument(const DocumentChanges& changes) = 0;
};

// Applies changes to rows in memory; shared by the in-memory store and tests.
void applyDocumentChanges(DocumentRows& rows, const DocumentChanges& changes);

// A local store that lives in memory (tests, and a model of what the database does).
class MemoryLocalStore final : public LocalStore {
public:
  std::optional<std::string> readText(std::string_view key) override;
  void writeText(std::string_view key, std::string_view text) override;
  void removeText(std::string_view key) override;
  DocumentRows readDocument() override;
  void writeDocument(const DocumentChanges& changes) override;

  // Fault injection: the next n writes of any kind fail.
  void failNextWrites(int n) { failures_ = n; }
  int documentWrites() const { return documentWrites_; }
  const DocumentChanges& lastChanges() const { return lastChanges_; }
  DocumentRows& rows() { return rows_; }
  std::map<std::string, std::string, std::less<>>& texts() { return texts_; }

private:
  void maybeFail();
  std::map<std::string, std::string, std::less<>> texts_;
  DocumentRows rows_;
  int failures_ = 0;
  int documentWrites_ = 0;
  DocumentChanges lastChanges_;
};

} // namespace tavelo
