#include "document_persister.h"

#include "core/clock.h"
#include "core/dates.h"
#include "state_fields.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <optional>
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

// Chunk ids of a list row: single ids and runs of consecutive ids ("4-9"), comma-separated. The
// runs keep the row short: a list's chunks are mostly written in order, so a long list's row
// would otherwise name every chunk at every change. A run may not take the list past `most` ids
// (the chunks there are), so a damaged row cannot ask for more than the store holds. Strict
// reading throws on a bad entry; lenient reading skips it.
std::vector<std::int64_t> parseChunkIds(std::string_view text, bool strict, std::size_t most) {
  std::vector<std::int64_t> ids;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find(',', pos);
    if (end == std::string_view::npos)
      end = text.size();
    const char* last = text.data() + end;
    std::int64_t first = 0;
    auto [ptr, ec] = std::from_chars(text.data() + pos, last, first);
    bool good = ec == std::errc();
    if (good && ptr == last) {
      ids.push_back(first);
    } else if (good && *ptr == '-') {
      std::int64_t through = 0;
      auto [runEnd, runError] = std::from_chars(ptr + 1, last, through);
      // The difference of two int64 values taken unsigned is exact when first <= through.
      const std::uint64_t span =
          static_cast<std::uint64_t>(through) - static_cast<std::uint64_t>(first);
      good = runError == std::errc() && runEnd == last && first <= through &&
             span < most - std::min(most, ids.size());
      if (good)
        for (std::int64_t id = first;; ++id) {
          ids.push_back(id);
          if (id == through)
            break;
        }
    } else {
      good = false;
    }
    if (!good && strict)
      throw Unreadable("a list names a chunk that is not a number");
    pos = end + 1;
  }
  return ids;
}

// The row naming `ids` in order, consecutive runs written as "first-last".
std::string chunkIdsText(const std::vector<std::int64_t>& ids) {
  std::string text;
  text.reserve(ids.size() * 8);
  auto put = [&](std::int64_t id) {
    char digits[24];
    text.append(digits, std::to_chars(digits, digits + sizeof digits, id).ptr);
  };
  for (std::size_t i = 0; i < ids.size();) {
    std::size_t j = i;
    while (j + 1 < ids.size() && ids[j] < kLargestChunkId && ids[j + 1] == ids[j] + 1)
      ++j;
    if (!text.empty())
      text.push_back(',');
    put(ids[i]);
    if (j > i) {
      text.push_back('-');
      put(ids[j]);
    }
    i = j + 1;
  }
  return text;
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
    for (std::int64_t id :
         parseChunkIds(field.chunks ? *field.chunks : std::string(), false, rows.chunks.size())) {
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
      for (std::int64_t id : parseChunkIds(*field.chunks, false, rows.chunks.size()))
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
      ChunkedList list{index - 1, parseChunkIds(*stored.chunks, true, rows.chunks.size()), {}};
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
      // Each stored row becomes one chunk of the collection, so that the next write knows its
      // rows by the chunk's identity.
      std::vector<std::vector<std::shared_ptr<const RecordNode>>> chunkNodes;
      chunkNodes.reserve(list.ids.size());
      std::vector<bool> reusable(list.ids.size());
      std::vector<bool> empty(list.ids.size());
      for (std::size_t c = 0; c < list.ids.size(); ++c) {
        ChunkJob& job = jobs[list.jobs[c]];
        if (job.error)
          throw Unreadable(std::string(f.name) + *job.error);
        const std::int64_t id = list.ids[c];
        const int named = references.at(id);
        reusable[c] = job.exact && !job.nodes.empty() && named == 1 && id < kLargestChunkId;
        const bool sole =
            reusable[c] && job.nodes.size() == 1 && job.body.size() + 1 >= kChunkBytes;
        if (!reusable[c])
          info.dirty = true;
        empty[c] = job.nodes.empty();
        info.rows.push_back(
            Row{id, sole ? job.nodes.front().get() : nullptr, named > ownReferences[id]});
        chunkNodes.push_back(std::move(job.nodes));
      }
      f.setChunks(state, chunkNodes);
      // The collection leaves out empty rows; their rows are dropped at the list's next write.
      std::size_t chunk = 0;
      for (std::size_t c = 0; c < list.ids.size(); ++c) {
        info.chunks.push_back(
            ChunkRows{reusable[c] ? f.chunkIdentity(state, chunk) : nullptr, c, 1});
        if (!empty[c])
          ++chunk;
      }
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

void DocumentPersister::writeList(std::size_t index, const AppState& state, const FieldInfo& old,
                                  DocumentChanges& changes, FieldInfo& next) {
  const PersistedField& f = persistedFields()[index];
  const std::size_t count = f.chunkCount(state);
  next.dirty = false;
  next.chunks.reserve(count);
  next.rows.reserve(old.rows.size() + 1);

  // Old chunks are met in order but for the few a change made or removed, so the next one or the
  // one after is tried first. A chunk matching neither is a new one when the chunk after it does
  // match; only when the list has moved on further are the old chunks looked up by identity.
  std::vector<bool> kept(old.chunks.size(), false);
  std::size_t cursor = 0;
  std::unordered_map<const void*, std::size_t> byIdentity;
  bool byIdentityMade = false;
  auto nearCursor = [&](const void* identity, std::size_t span) -> std::optional<std::size_t> {
    for (std::size_t o = cursor; o < old.chunks.size() && o < cursor + span; ++o)
      if (old.chunks[o].identity == identity && !kept[o])
        return o;
    return std::nullopt;
  };
  auto findOld = [&](std::size_t c, const void* identity) -> std::optional<std::size_t> {
    std::optional<std::size_t> hit = nearCursor(identity, 2);
    if (!hit && !byIdentityMade) {
      if (c + 1 == count || nearCursor(f.chunkIdentity(state, c + 1), 3))
        return std::nullopt;
      for (std::size_t o = 0; o < old.chunks.size(); ++o)
        if (old.chunks[o].identity)
          byIdentity.emplace(old.chunks[o].identity, o);
      byIdentityMade = true;
    }
    if (!hit) {
      auto found = byIdentity.find(identity);
      if (found == byIdentity.end() || kept[found->second])
        return std::nullopt;
      hit = found->second;
    }
    cursor = *hit + 1;
    return hit;
  };

  // A large record keeps its row of its own when a neighbour in its chunk changes.
  std::unordered_map<const RecordNode*, std::size_t> soleRows;
  bool soleRowsMade = false;
  std::vector<std::size_t> soleKept;
  auto oldSoleRow = [&](const RecordNode* node) -> std::optional<std::size_t> {
    if (!soleRowsMade) {
      for (std::size_t r = 0; r < old.rows.size(); ++r)
        if (old.rows[r].sole)
          soleRows.emplace(old.rows[r].sole, r);
      soleRowsMade = true;
    }
    auto hit = soleRows.find(node);
    if (hit == soleRows.end() ||
        std::find(soleKept.begin(), soleKept.end(), hit->second) != soleKept.end())
      return std::nullopt;
    soleKept.push_back(hit->second);
    return hit->second;
  };

  for (std::size_t c = 0; c < count; ++c) {
    const void* identity = f.chunkIdentity(state, c);
    const std::size_t first = next.rows.size();
    if (auto o = findOld(c, identity)) {
      kept[*o] = true;
      const ChunkRows& rows = old.chunks[*o];
      next.rows.insert(next.rows.end(), old.rows.begin() + static_cast<std::ptrdiff_t>(rows.first),
                       old.rows.begin() + static_cast<std::ptrdiff_t>(rows.first + rows.count));
      next.chunks.push_back(ChunkRows{identity, first, rows.count});
      continue;
    }
    std::string text;
    std::size_t records = 0;
    auto flush = [&] {
      if (records == 0)
        return;
      const std::int64_t id = nextChunkId_++;
      next.rows.push_back(Row{id, nullptr, false});
      changes.newChunks.emplace_back(id, std::move(text));
      text.clear();
      records = 0;
    };
    for (std::size_t k = 0, n = f.chunkSize(state, c); k < n; ++k) {
      const RecordNode& node = f.chunkNode(state, c, k);
      const std::string& recordText = node.jsonText();
      if (recordText.size() + 1 >= kChunkBytes) {
        flush();
        if (auto row = oldSoleRow(&node)) {
          next.rows.push_back(old.rows[*row]);
          continue;
        }
        const std::int64_t id = nextChunkId_++;
        next.rows.push_back(Row{id, &node, false});
        changes.newChunks.emplace_back(id, recordText);
        continue;
      }
      if (records > 0)
        text.push_back(',');
      text += recordText;
      ++records;
      if (text.size() >= kChunkBytes)
        flush();
    }
    flush();
    next.chunks.push_back(ChunkRows{identity, first, next.rows.size() - first});
  }

  for (std::size_t o = 0; o < old.chunks.size(); ++o) {
    if (kept[o])
      continue;
    for (std::size_t r = old.chunks[o].first; r < old.chunks[o].first + old.chunks[o].count; ++r)
      if (!old.rows[r].shared && std::find(soleKept.begin(), soleKept.end(), r) == soleKept.end())
        changes.droppedChunks.push_back(old.rows[r].id);
  }
  std::vector<std::int64_t> ids;
  ids.reserve(next.rows.size());
  for (const Row& row : next.rows)
    ids.push_back(row.id);
  changes.listFields.emplace_back(std::string(f.name), chunkIdsText(ids));
}

void DocumentPersister::write(const AppState& state) {
  DocumentChanges changes;
  changes.replaceAll = replaceAll_;
  std::optional<std::string> asideKey;
  if (asideText_) {
    asideKey = std::string(kDocumentKey) + ".unreadable." + dates::isoTimestamp(clock_.now());
    changes.texts.emplace_back(*asideKey, *asideText_);
  }

  std::vector<FieldInfo> next(fields_.size());
  std::vector<bool> written(fields_.size(), false);
  const auto all = persistedFields();
  const FieldInfo none;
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
      // Replacing everything, no old row is kept or dropped.
      writeList(k, state, replaceAll_ ? none : fields_[k], changes, next[k]);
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
    if (all[k].kind == PersistedField::Kind::List)
      fields_[k] = std::move(next[k]);
    else
      fields_[k].dirty = false;
  }
  // Unchanged lists keep their rows: the same chunks hold the same records.
  last_ = state;
  replaceAll_ = false;
  asideText_.reset();
  if (asideKey)
    keptAsideKey_ = asideKey;
}

} // namespace tavelo
