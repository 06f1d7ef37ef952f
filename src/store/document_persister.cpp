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

using Runs = std::vector<std::pair<std::int64_t, std::int64_t>>;

// Adds the ids first..last to runs of consecutive ids, joined to the last run when they meet.
void addRun(Runs& runs, std::int64_t first, std::int64_t last) {
  if (!runs.empty() && runs.back().second < kLargestChunkId && runs.back().second + 1 == first)
    runs.back().second = last;
  else
    runs.emplace_back(first, last);
}

// The row naming the ids of `runs` in order, a run written as "first-last".
std::string chunkIdsText(const Runs& runs) {
  std::string text;
  text.reserve(runs.size() * 16);
  auto put = [&](std::int64_t id) {
    char digits[24];
    text.append(digits, std::to_chars(digits, digits + sizeof digits, id).ptr);
  };
  for (const auto& [first, last] : runs) {
    if (!text.empty())
      text.push_back(',');
    put(first);
    if (last != first) {
      text.push_back('-');
      put(last);
    }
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
      // Told from the parsed value, not by writing the record: that would cost as much again as
      // reading it. The text is not kept either: most records read at start are never written
      // again, and their texts would double the memory the store takes.
      exact = exact && e.canonical && f.writesBack(e.value);
      job.nodes.push_back(f.makeNode(e));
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
      // rows by the chunk's identity, and the rows of each group of chunks by the group's.
      std::vector<std::vector<std::shared_ptr<const RecordNode>>> chunkNodes;
      chunkNodes.reserve(list.ids.size());
      std::vector<Row> rows;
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
        rows.push_back(
            Row{id, sole ? job.nodes.front().get() : nullptr, named > ownReferences[id]});
        chunkNodes.push_back(std::move(job.nodes));
      }
      f.setChunks(state, chunkNodes);
      // The collection leaves out empty rows; they go with the group before them (or after, at
      // the start) and are dropped at the list's next write.
      const std::size_t groupCount = f.groupCount(state);
      std::size_t chunk = 0;
      std::size_t group = 0;
      auto rowsOfGroup = std::make_shared<GroupRows>();
      bool exactGroup = true;
      auto closeGroup = [&] {
        if (rowsOfGroup->rows.empty())
          return;
        rowsOfGroup->identity =
            exactGroup && group < groupCount ? f.groupIdentity(state, group) : nullptr;
        info.groups.push_back(std::move(rowsOfGroup));
        rowsOfGroup = std::make_shared<GroupRows>();
        exactGroup = true;
      };
      for (std::size_t c = 0; c < list.ids.size(); ++c) {
        const void* identity = nullptr;
        if (!empty[c]) {
          if (chunk >= f.groupEnd(state, group)) {
            closeGroup();
            ++group;
          }
          identity = reusable[c] ? f.chunkIdentity(state, chunk) : nullptr;
          ++chunk;
        }
        exactGroup = exactGroup && reusable[c];
        rowsOfGroup->chunks.push_back(ChunkRows{identity, rowsOfGroup->rows.size(), 1});
        rowsOfGroup->rows.push_back(rows[c]);
        addRun(rowsOfGroup->runs, rows[c].id, rows[c].id);
      }
      closeGroup();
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
  const std::size_t groups = f.groupCount(state);
  next.dirty = false;
  next.groups.assign(groups, nullptr);

  // Groups written before keep their rows as they are: one pointer each, whatever they hold.
  std::vector<bool> keptGroup(old.groups.size(), false);
  std::unordered_map<const void*, std::size_t> oldGroups;
  oldGroups.reserve(old.groups.size());
  for (std::size_t o = 0; o < old.groups.size(); ++o)
    if (old.groups[o]->identity)
      oldGroups.emplace(old.groups[o]->identity, o);
  bool anyNew = false;
  for (std::size_t g = 0; g < groups; ++g) {
    auto hit = oldGroups.find(f.groupIdentity(state, g));
    if (hit != oldGroups.end() && !keptGroup[hit->second]) {
      keptGroup[hit->second] = true;
      next.groups[g] = old.groups[hit->second];
    } else {
      anyNew = true;
    }
  }

  // The other groups' chunks, for the new groups to take up: only these can hold a chunk that a
  // new group shares with the old list.
  struct OldChunk {
    std::size_t group, chunk;
  };
  std::unordered_map<const void*, OldChunk> oldChunks;
  std::vector<std::vector<bool>> keptChunk(old.groups.size());
  std::unordered_map<const RecordNode*, std::pair<std::size_t, std::size_t>> soleRows;
  std::vector<std::pair<std::size_t, std::size_t>> soleKept; // (group, row)
  for (std::size_t o = 0; o < old.groups.size(); ++o) {
    if (keptGroup[o])
      continue;
    const GroupRows& rows = *old.groups[o];
    keptChunk[o].assign(rows.chunks.size(), false);
    if (!anyNew)
      continue;
    for (std::size_t k = 0; k < rows.chunks.size(); ++k)
      if (rows.chunks[k].identity)
        oldChunks.emplace(rows.chunks[k].identity, OldChunk{o, k});
    // A large record keeps its row of its own when a neighbour in its chunk changes.
    for (std::size_t r = 0; r < rows.rows.size(); ++r)
      if (rows.rows[r].sole)
        soleRows.emplace(rows.rows[r].sole, std::pair{o, r});
  }
  auto isSoleKept = [&](std::size_t o, std::size_t r) {
    return std::find(soleKept.begin(), soleKept.end(), std::pair{o, r}) != soleKept.end();
  };

  for (std::size_t g = 0; g < groups; ++g) {
    if (next.groups[g])
      continue;
    auto made = std::make_shared<GroupRows>();
    made->identity = f.groupIdentity(state, g);
    GroupRows& rows = *made;
    for (std::size_t c = g ? f.groupEnd(state, g - 1) : 0, end = f.groupEnd(state, g); c < end;
         ++c) {
      const void* identity = f.chunkIdentity(state, c);
      const std::size_t first = rows.rows.size();
      if (auto hit = oldChunks.find(identity);
          hit != oldChunks.end() && !keptChunk[hit->second.group][hit->second.chunk]) {
        const auto [o, k] = hit->second;
        keptChunk[o][k] = true;
        const GroupRows& from = *old.groups[o];
        const ChunkRows& chunk = from.chunks[k];
        rows.rows.insert(
            rows.rows.end(), from.rows.begin() + static_cast<std::ptrdiff_t>(chunk.first),
            from.rows.begin() + static_cast<std::ptrdiff_t>(chunk.first + chunk.count));
        rows.chunks.push_back(ChunkRows{identity, first, chunk.count});
        continue;
      }
      std::string text;
      std::size_t records = 0;
      auto flush = [&] {
        if (records == 0)
          return;
        const std::int64_t id = nextChunkId_++;
        rows.rows.push_back(Row{id, nullptr, false});
        changes.newChunks.emplace_back(id, std::move(text));
        text.clear();
        records = 0;
      };
      for (std::size_t k = 0, n = f.chunkSize(state, c); k < n; ++k) {
        const RecordNode& node = f.chunkNode(state, c, k);
        const std::string& recordText = node.jsonText();
        if (recordText.size() + 1 >= kChunkBytes) {
          flush();
          if (auto sole = soleRows.find(&node);
              sole != soleRows.end() && !isSoleKept(sole->second.first, sole->second.second)) {
            soleKept.push_back(sole->second);
            rows.rows.push_back(old.groups[sole->second.first]->rows[sole->second.second]);
            continue;
          }
          const std::int64_t id = nextChunkId_++;
          rows.rows.push_back(Row{id, &node, false});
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
      rows.chunks.push_back(ChunkRows{identity, first, rows.rows.size() - first});
    }
    for (const Row& row : rows.rows)
      addRun(rows.runs, row.id, row.id);
    next.groups[g] = std::move(made);
  }

  for (std::size_t o = 0; o < old.groups.size(); ++o) {
    if (keptGroup[o])
      continue;
    const GroupRows& rows = *old.groups[o];
    for (std::size_t k = 0; k < rows.chunks.size(); ++k) {
      if (keptChunk[o][k])
        continue;
      const ChunkRows& chunk = rows.chunks[k];
      for (std::size_t r = chunk.first; r < chunk.first + chunk.count; ++r)
        if (!rows.rows[r].shared && !isSoleKept(o, r))
          changes.droppedChunks.push_back(rows.rows[r].id);
    }
  }
  Runs all;
  for (const auto& group : next.groups)
    for (const auto& [first, last] : group->runs)
      addRun(all, first, last);
  changes.listFields.emplace_back(std::string(f.name), chunkIdsText(all));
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
