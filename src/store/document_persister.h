#pragma once

#include "app_state.h"
#include "local_store.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tavelo {

class Clock;

struct LoadOutcome {
  enum class Kind {
    Empty,        // nothing stored yet
    Loaded,       // the stored document was merged into the defaults
    Unreadable,   // damaged: defaults, and the stored text is kept aside at the first write
    OtherVersion, // another document version: defaults, kept aside likewise
    Unavailable,  // the local store cannot be read: the application runs in memory only
  };
  Kind kind = Kind::Empty;
  AppState state;
  std::string problem; // what went wrong, for the crash log
};

// Keeps the store document in the local store. After every change only the fields that are no
// longer the identical value are written, and of a list only the rows of chunks that are not the
// identical ones written before (found by the collection's group and chunk identities, with no
// walk over the records or the unchanged groups), all in one transaction; a failed write leaves the
// previous document intact and the next write catches up from the last successful one.
class DocumentPersister {
public:
  static constexpr const char* kDocumentKey = "tavelo-store-v3";
  static constexpr std::size_t kChunkBytes = 128 * 1024;

  DocumentPersister(LocalStore& store, const Clock& clock);

  // Reads the stored document and merges it into `defaults`. Never throws.
  LoadOutcome load(const AppState& defaults);
  // Writes what changed since the last successful write. Throws StoreWriteError.
  void write(const AppState& state);

  // The key under which the last unreadable document was kept aside, once it has been.
  const std::optional<std::string>& keptAsideKey() const { return keptAsideKey_; }
  LocalStore& localStore() { return store_; }

private:
  // One stored row of a list.
  struct Row {
    std::int64_t id;
    const RecordNode* sole; // the one record of a row of its own (a large record), else null
    bool shared;            // a row of another field names it too (a damaged store): never dropped
  };
  // The rows that hold one chunk of last_'s list.
  struct ChunkRows {
    const void* identity; // the chunk's; null when the rows are not exactly its records' texts
    std::size_t first;    // into GroupRows::rows
    std::size_t count;
  };
  // The rows of one group of chunks of last_'s list, shared from write to write while the list
  // holds the same group, so that an unchanged group costs one pointer at each write.
  struct GroupRows {
    const void* identity = nullptr; // the group's; null when a row is not exactly its chunk's text
    std::vector<ChunkRows> chunks;
    std::vector<Row> rows; // in the list's order
    std::vector<std::pair<std::int64_t, std::int64_t>>
        runs; // the rows' ids, consecutive ones as runs
  };
  struct FieldInfo {
    bool dirty = true; // the row does not hold exactly the field's current text
    std::vector<std::shared_ptr<const GroupRows>> groups;
  };

  void writeList(std::size_t index, const AppState& state, const FieldInfo& old,
                 DocumentChanges& changes, FieldInfo& next);

  LocalStore& store_;
  const Clock& clock_;
  AppState last_; // the state the rows describe
  std::vector<FieldInfo> fields_;
  std::int64_t nextChunkId_ = 1;
  bool replaceAll_ = false;
  bool everWritten_ = false; // the rows hold a document of ours
  std::optional<std::string> asideText_;
  std::optional<std::string> keptAsideKey_;
};

// The document text {"state":{…},"version":…} assembled from rows, fields in the document's order.
std::string assembleDocumentText(const DocumentRows& rows);

} // namespace tavelo
