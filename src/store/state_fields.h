#pragma once

#include "app_state.h"
#include "core/json.h"

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavelo {

// One persisted top-level field of the store document, with what the persistence layer needs to
// compare, write and read it without knowing its type.
struct PersistedField {
  enum class Kind { Plain, List };

  std::string_view name;
  Kind kind;
  // Identity: lists and objects by pointer, plain values by value.
  bool (*same)(const AppState&, const AppState&);
  // Plain fields: the field's JSON text.
  void (*writePlain)(const AppState&, std::string& out);
  // Plain fields: put the stored value in place (lenient: a mistyped value reads as zero).
  void (*readPlain)(AppState&, const json::Value&);
  // Lists: the records' nodes.
  std::size_t (*count)(const AppState&);
  const RecordNode& (*nodeAt)(const AppState&, std::size_t);
  // Lists: the collection's chunks (see Collection), by which the persister finds what changed.
  std::size_t (*chunkCount)(const AppState&);
  const void* (*chunkIdentity)(const AppState&, std::size_t chunk);
  std::size_t (*chunkSize)(const AppState&, std::size_t chunk);
  const RecordNode& (*chunkNode)(const AppState&, std::size_t chunk, std::size_t k);
  // Lists: the groups of consecutive chunks, each ending before chunk groupEnd(g).
  std::size_t (*groupCount)(const AppState&);
  const void* (*groupIdentity)(const AppState&, std::size_t group);
  std::size_t (*groupEnd)(const AppState&, std::size_t group);
  // Lists: rebuild the collection from parsed elements (their values are moved out).
  void (*readList)(AppState&, std::span<json::Element>);
  // Lists: one record made from its parsed element (its value is moved out), as a node of the
  // list's record type. Safe on several threads at once.
  std::shared_ptr<const RecordNode> (*makeNode)(json::Element&);
  // Lists: whether a record read from this value writes json::stringify(value) again
  // (codec::writesBack), so that a canonical text is known to be the record's own without writing
  // it. Safe on several threads at once.
  bool (*writesBack)(const json::Value&);
  // Lists: put in place the collection of these chunks of nodes, each node made by this field's
  // makeNode; each chunk stays one chunk of the collection.
  void (*setChunks)(AppState&, std::vector<std::vector<std::shared_ptr<const RecordNode>>>&);
  // Lists: put the collection of `from` in place in `to` (used to merge loaded fields).
  void (*copyList)(AppState& to, const AppState& from);
};

// The 60 persisted fields in the document's order.
std::span<const PersistedField> persistedFields();
const PersistedField* findPersistedField(std::string_view name);

// A list field's records, each its node's text (the kept one, else written without keeping it; made
// afresh with `fresh`), joined by commas, without the brackets.
void writeListRecords(const PersistedField& f, const AppState& state, std::string& out,
                      bool fresh = false);

// The whole store document, {"state":{…},"version":0}. With `fresh`, every record is serialised
// anew instead of taking its cached text.
std::string serializeDocument(const AppState& state, bool fresh = false);

} // namespace tavelo
