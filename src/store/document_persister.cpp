#include "document_persister.h"

#include "core/clock.h"
#include "core/dates.h"
#include "state_fields.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <system_error>
#include <thread>
#include <unordered_map>

namespace tavelo {

namespace {

struct Unreadable : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// New chunk ids count up from the largest stored one. Ids are ours only from 1 up; one far beyond
// that comes from a damaged store and is replaced rather than counted from, so counting never
// overflows.
constexpr std::int64_t kLargestChunkId = std::int64_t{1} << 62;

// Chunk ids of a list row. Strict reading throws on a bad id; lenient reading skips it.
std::vector<std::int64_t> parseChunkIds(std::string_view text, bool strict) {
  std::vector<std::int64_t> ids;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find(',', pos);
    if (end == std::string_view::npos)
      end = text.size();
    std::int64_t id = 0;
    auto [ptr, ec] = std::from_chars(text.data() + pos, text.data() + end, id);
    if (ec == std::errc() && ptr == text.data() + end)
      ids.push_back(id);
    else if (strict)
      throw Unreadable("a list names a chunk that is not a number");
    pos = end + 1;
  }
  return ids;
}

void appendChunkIds(const std::vector<std::int64_t>& ids, std::string& out) {
  for (std::size_t i = 0; i < ids.size(); ++i) {
    if (i)
      out.push_back(',');
    out += std::to_string(ids[i]);
  }
}

// One stored chunk of a list, read into its records.
struct ChunkJob {
  std::size_t field;
  std::string_view body; // the records' texts joined by commas
  std::vector<std::shared_ptr<const RecordNode>> nodes;
  bool exact; // the records write exactly this text again: the row can be kept as it is
  std::optional<std::string> error; // what follows the field's name in the problem
};

struct ChunkedList {
  std::size_t field;
  std::vector<std::int64_t> ids;
  std::vector<std::size_t> jobs; // one a chunk, in the list's order
};

void readChunk(ChunkJob& job) {
  const PersistedField& f = persistedFields()[job.field];
  std::string text;
  text.reserve(job.body.size() + 2);
  text.push_back('[');
  text += job.body;
  text.push_back(']');
  try {
    std::vector<json::Element> elements = json::parseArrayElements(text);
    std::size_t total = elements.empty() ? 0 : elements.size() - 1;
    bool exact = true;
    job.nodes.reserve(elements.size());
    for (json::Element& e : elements) {
      total += e.text.size();
      const std::string_view elementText = e.text; // the value is moved out of the element
      std::shared_ptr<const RecordNode> node = f.makeNode(e);
      // Not kept: most records read at start are never written again, and their texts would
      // double the memory the store takes. A chunk's texts are made again when it is written.
      exact = exact && node->freshJsonText() == elementText;
      job.nodes.push_back(std::move(node));
    }
    job.exact = exact && total == job.body.size();
  } catch (const json::ParseError& e) {
    job.nodes.clear();
    job.error = std::string(" holds a chunk that is not JSON: ") + e.what();
  } catch (const std::exception& e) {
    job.nodes.clear();
    job.error = std::string(" holds a record that cannot be read: ") + e.what();
  }
}

// Below this much text a second thread costs more than it saves.
constexpr std::size_t kParallelBytes = 256 * 1024;

void readChunks(std::vector<ChunkJob>& jobs) {
  std::size_t bytes = 0;
  for (const ChunkJob& job : jobs)
    bytes += job.body.size();
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t i = next++; i < jobs.size(); i = next++)
      readChunk(jobs[i]);
  };
  std::vector<std::thread> helpers;
  if (bytes >= kParallelBytes) {
    const unsigned wanted = std::clamp(std::thread::hardware_concurrency(), 1u, 8u) - 1;
    try {
      for (unsigned i = 0; i < wanted; ++i)
        helpers.emplace_back(work);
    } catch (const std::system_error&) {
      // No thread to spare: the ones started and this one read everything.
    }
  }
  work();
  for (std::thread& t : helpers)
    t.join();
}

} // namespace

std::string assembleDocumentText(const DocumentRows& rows) {
  std::string out = "{\"state\":{";
  bool first = true;
  auto put = [&](std::string_view name, const DocumentRows::Field& field) {
    if (!first)
      out.push_back(',');
    first = false;
    json::writeString(name, out);
    out.push_back(':');
    if (field.json) {
      out += *field.json;
      return;
    }
    out.push_back('[');
    bool firstChunk = true;
    for (std::int64_t id : parseChunkIds(field.chunks ? *field.chunks : std::string(), false)) {
      auto chunk = rows.chunks.find(id);
      if (chunk != rows.chunks.end() && !chunk->second.empty()) {
        if (!firstChunk)
          out.push_back(',');
        firstChunk = false;
        out += chunk->second;
      }
    }
    out.push_back(']');
  };
  for (const PersistedField& f : persistedFields())
    if (auto it = rows.fields.find(f.name); it != rows.fields.end())
      put(f.name, it->second);
  // Rows of fields this version does not know are part of the document too.
  for (const auto& [name, field] : rows.fields)
    if (!findPersistedField(name))
      put(name, field);
  out += "},\"version\":";
  out += rows.version ? *rows.version : std::string("0");
  out.push_back('}');
  return out;
}

DocumentPersister::DocumentPersister(LocalStore& store, const Clock& clock)
    : store_(store), clock_(clock), fields_(persistedFields().size()) {}

LoadOutcome DocumentPersister::load(const AppState& defaults) {
  LoadOutcome outcome;
  outcome.state = defaults;
  last_ = defaults;
  fields_.assign(persistedFields().size(), FieldInfo{});

  DocumentRows rows;
  try {
    rows = store_.readDocument();
  } catch (const std::exception& e) {
    outcome.kind = LoadOutcome::Kind::Unavailable;
    outcome.problem = e.what();
    return outcome;
  }
  if (rows.empty()) {
    outcome.kind = LoadOutcome::Kind::Empty;
    return outcome;
  }
  for (const auto& [id, text] : rows.chunks)
    if (id < kLargestChunkId)
      nextChunkId_ = std::max(nextChunkId_, id + 1);
  // A chunk named more than once (by two lists, or twice by one) is rewritten rather than reused,
  // so that rewriting one of its lists cannot drop it from under the other.
  std::unordered_map<std::int64_t, int> references;
  for (const auto& [name, field] : rows.fields)
    if (field.chunks)
      for (std::int64_t id : parseChunkIds(*field.chunks, false))
        ++references[id];

  auto keepAside = [&](LoadOutcome::Kind kind, std::string problem) {
    outcome.kind = kind;
    outcome.problem = std::move(problem);
    outcome.state = defaults;
    last_ = defaults;
    fields_.assign(persistedFields().size(), FieldInfo{});
    replaceAll_ = true;
    asideText_ = assembleDocumentText(rows);
    return outcome;
  };

  AppState state = defaults;
  std::vector<FieldInfo> infos(persistedFields().size());
  try {
    if (rows.version) {
      json::Value version;
      try {
        version = json::parse(*rows.version);
      } catch (const json::ParseError& e) {
        throw Unreadable(std::string("its version is not JSON: ") + e.what());
      }
      if (version.isNumber() && version.asNumber() != 0)
        return keepAside(LoadOutcome::Kind::OtherVersion,
                         "it has version " + *rows.version + ", which this version cannot read");
    }
    std::vector<ChunkJob> jobs;
    std::vector<ChunkedList> lists;
    std::size_t index = 0;
    for (const PersistedField& f : persistedFields()) {
      FieldInfo& info = infos[index++];
      auto row = rows.fields.find(f.name);
      if (row == rows.fields.end())
        continue; // keeps its default; written at the first change
      const DocumentRows::Field& stored = row->second;
      if (f.kind == PersistedField::Kind::Plain) {
        json::Value value;
        try {
          value = json::parse(stored.json ? *stored.json : std::string("null"));
        } catch (const json::ParseError& e) {
          throw Unreadable(std::string(f.name) + " is not JSON: " + e.what());
        }
        f.readPlain(state, value);
        std::string text;
        f.writePlain(state, text);
        info.dirty = !stored.json || text != *stored.json;
        continue;
      }
      if (!stored.chunks) {
        // A list stored as one JSON text (written by hand or by an older layout).
        std::vector<json::Element> elements;
        try {
          // The elements point into the text: it must outlive them (no temporary copy).
          elements = json::parseArrayElements(stored.json ? std::string_view(*stored.json)
                                                          : std::string_view("[]"));
        } catch (const json::ParseError& e) {
          throw Unreadable(std::string(f.name) + " is not a JSON list: " + e.what());
        }
        f.readList(state, elements);
        info.dirty = true;
        continue;
      }
      ChunkedList list{index - 1, parseChunkIds(*stored.chunks, true), {}};
      for (std::int64_t id : list.ids) {
        auto chunk = rows.chunks.find(id);
        if (chunk == rows.chunks.end())
          throw Unreadable(std::string(f.name) + " names a chunk that is missing");
        list.jobs.push_back(jobs.size());
        jobs.push_back(ChunkJob{index - 1, chunk->second, {}, false, {}});
      }
      info.dirty = stored.json.has_value(); // a list row holds chunk ids only
      lists.push_back(std::move(list));
    }

    // The records of every chunk, read on all processors: most of the start with a large store.
    readChunks(jobs);
    for (ChunkedList& list : lists) {
      const PersistedField& f = persistedFields()[list.field];
      FieldInfo& info = infos[list.field];
      std::unordered_map<std::int64_t, int> ownReferences;
      for (std::int64_t id : list.ids)
        ++ownReferences[id];
      std::vector<std::shared_ptr<const RecordNode>> nodes;
      std::vector<Chunk> chunks;
      for (std::size_t c = 0; c < list.ids.size(); ++c) {
        ChunkJob& job = jobs[list.jobs[c]];
        if (job.error)
          throw Unreadable(std::string(f.name) + *job.error);
        const std::int64_t id = list.ids[c];
        const int named = references.at(id);
        Chunk chunk{
            id, nodes.size(), job.nodes.size(), job.body.size(), false, named > ownReferences[id]};
        chunk.reusable = job.exact && chunk.count > 0 && named == 1 && id < kLargestChunkId;
        if (!chunk.reusable)
          info.dirty = true;
        chunks.push_back(chunk);
        for (auto& node : job.nodes)
          nodes.push_back(std::move(node));
      }
      f.setNodes(state, nodes);
      info.chunks = std::move(chunks);
    }
  } catch (const Unreadable& e) {
    return keepAside(LoadOutcome::Kind::Unreadable, e.what());
  }

  // What is not persisted always starts afresh.
  state.page = defaults.page;
  state.activeTimers = defaults.activeTimers;
  // A version row that is not exactly ours ("0.0", a string) is rewritten at the first change,
  // even one that changes nothing persisted.
  everWritten_ = rows.version == "0";
  outcome.kind = LoadOutcome::Kind::Loaded;
  outcome.state = state;
  last_ = state;
  fields_ = std::move(infos);
  return outcome;
}

void DocumentPersister::writeList(std::size_t index, const AppState& state,
                                  DocumentChanges& changes, std::vector<Chunk>& newChunks) {
  const PersistedField& f = persistedFields()[index];
  const std::vector<Chunk>& old = fields_[index].chunks;

  std::unordered_map<const RecordNode*, std::size_t> byFirst;
  byFirst.reserve(old.size());
  for (std::size_t c = 0; c < old.size(); ++c)
    if (old[c].reusable)
      byFirst.emplace(&f.nodeAt(last_, old[c].begin), c);
  std::vector<bool> kept(old.size(), false);

  const std::size_t n = f.count(state);
  std::size_t pendingBegin = 0, pendingCount = 0, pendingBytes = 0;
  auto flush = [&] {
    if (pendingCount == 0)
      return;
    std::string text;
    text.reserve(pendingBytes + pendingCount);
    for (std::size_t i = pendingBegin; i < pendingBegin + pendingCount; ++i) {
      if (i != pendingBegin)
        text.push_back(',');
      text += f.nodeAt(state, i).jsonText();
    }
    const std::int64_t id = nextChunkId_++;
    newChunks.push_back(Chunk{id, pendingBegin, pendingCount, text.size(), true, false});
    changes.newChunks.emplace_back(id, std::move(text));
    pendingCount = 0;
    pendingBytes = 0;
  };

  std::size_t i = 0;
  while (i < n) {
    const RecordNode* node = &f.nodeAt(state, i);
    if (auto hit = byFirst.find(node); hit != byFirst.end()) {
      const Chunk& chunk = old[hit->second];
      bool same = i + chunk.count <= n;
      for (std::size_t k = 1; same && k < chunk.count; ++k)
        same = &f.nodeAt(state, i + k) == &f.nodeAt(last_, chunk.begin + k);
      if (same) {
        // A few new records next to an unchanged chunk join it, so that lists which grow one
        // record at a time do not splinter into tiny chunks.
        if (pendingCount > 0 && pendingCount + chunk.count <= 2 * kChunkRecords &&
            pendingBytes + chunk.bytes <= kChunkBytes) {
          pendingCount += chunk.count;
          pendingBytes += chunk.bytes;
          i += chunk.count;
          continue;
        }
        flush();
        kept[hit->second] = true;
        newChunks.push_back(Chunk{chunk.id, i, chunk.count, chunk.bytes, true, false});
        i += chunk.count;
        continue;
      }
    }
    // A record of a chunk's size or more (an attached file) gets a chunk of its own, so that a
    // change to its neighbours never rewrites it.
    const std::size_t bytes = node->jsonText().size() + 1;
    if (bytes >= kChunkBytes)
      flush();
    if (pendingCount == 0)
      pendingBegin = i;
    ++pendingCount;
    pendingBytes += bytes;
    ++i;
    if (pendingCount >= kChunkRecords || pendingBytes >= kChunkBytes)
      flush();
  }
  flush();

  for (std::size_t c = 0; c < old.size(); ++c)
    if (!kept[c] && !old[c].shared)
      changes.droppedChunks.push_back(old[c].id);
  std::vector<std::int64_t> ids;
  ids.reserve(newChunks.size());
  for (const Chunk& c : newChunks)
    ids.push_back(c.id);
  std::string manifest;
  appendChunkIds(ids, manifest);
  changes.listFields.emplace_back(std::string(f.name), std::move(manifest));
}

void DocumentPersister::write(const AppState& state) {
  DocumentChanges changes;
  changes.replaceAll = replaceAll_;
  std::optional<std::string> asideKey;
  if (asideText_) {
    asideKey = std::string(kDocumentKey) + ".unreadable." + dates::isoTimestamp(clock_.now());
    changes.texts.emplace_back(*asideKey, *asideText_);
  }

  std::vector<std::vector<Chunk>> newChunks(fields_.size());
  std::vector<bool> written(fields_.size(), false);
  const auto all = persistedFields();
  for (std::size_t k = 0; k < all.size(); ++k) {
    const PersistedField& f = all[k];
    const bool changed = replaceAll_ || fields_[k].dirty || !f.same(last_, state);
    if (!changed)
      continue;
    written[k] = true;
    if (f.kind == PersistedField::Kind::Plain) {
      std::string text;
      f.writePlain(state, text);
      changes.plainFields.emplace_back(std::string(f.name), std::move(text));
    } else {
      if (replaceAll_)
        fields_[k].chunks.clear();
      writeList(k, state, changes, newChunks[k]);
    }
  }

  // Nothing persisted differs (a page switch, a timer tick): the rows already hold exactly this
  // document, so there is nothing to make durable.
  const bool nothing = !changes.replaceAll && changes.texts.empty() &&
                       changes.plainFields.empty() && changes.listFields.empty();
  if (!nothing || !everWritten_)
    store_.writeDocument(changes); // throws; then nothing above is taken over
  everWritten_ = true;

  for (std::size_t k = 0; k < all.size(); ++k) {
    if (!written[k])
      continue;
    fields_[k].dirty = false;
    if (all[k].kind == PersistedField::Kind::List)
      fields_[k].chunks = std::move(newChunks[k]);
  }
  // Unchanged lists keep their chunks: the same records sit at the same places.
  last_ = state;
  replaceAll_ = false;
  asideText_.reset();
  if (asideKey)
    keptAsideKey_ = asideKey;
}

} // namespace tavelo
