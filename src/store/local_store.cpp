/*
 * Applies document changes to rows held in memory and provides a store built on them. Each write
 * first passes the fault check and only then touches the data, so an injected failure leaves
 * texts, rows and the write counter as they were.
 */
#include "local_store.h"

namespace tavelo {

void applyDocumentChanges(DocumentRows& rows, const DocumentChanges& changes) {
  if (changes.replaceAll) {
    rows.fields.clear();
    rows.chunks.clear();
  }
  rows.version = changes.version;
  // Dropped before the new chunks go in, so an id found in both lists ends up with its new text.
  for (std::int64_t id : changes.droppedChunks)
    rows.chunks.erase(id);
  for (const auto& [id, text] : changes.newChunks)
    rows.chunks[id] = text;
  // The whole Field is replaced, so a name that changes between plain and list keeps no leftover
  // of its former kind.
  for (const auto& [name, text] : changes.plainFields)
    rows.fields[name] = DocumentRows::Field{text, std::nullopt};
  for (const auto& [name, ids] : changes.listFields)
    rows.fields[name] = DocumentRows::Field{std::nullopt, ids};
}

void MemoryLocalStore::maybeFail() {
  if (failures_ > 0) {
    --failures_;
    throw StoreWriteError("The local store refused the write (disk full)");
  }
}

std::optional<std::string> MemoryLocalStore::readText(std::string_view key) {
  auto it = texts_.find(key);
  if (it == texts_.end())
    return std::nullopt;
  return it->second;
}

void MemoryLocalStore::writeText(std::string_view key, std::string_view text) {
  maybeFail();
  texts_[std::string(key)] = std::string(text);
}

void MemoryLocalStore::removeText(std::string_view key) {
  maybeFail();
  if (auto it = texts_.find(key); it != texts_.end())
    texts_.erase(it);
}

DocumentRows MemoryLocalStore::readDocument() {
  return rows_;
}

void MemoryLocalStore::writeDocument(const DocumentChanges& changes) {
  maybeFail();
  applyDocumentChanges(rows_, changes);
  for (const auto& [key, text] : changes.texts)
    texts_[key] = text;
  ++documentWrites_;
  lastChanges_ = changes;
}

} // namespace tavelo
