#pragma once

#include "codec.h"
#include "json.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavelo {

// A stored record, with its JSON text once it has been written: records never change, so neither
// does their text. The text is kept only for records the persister has written (their chunk may
// be written again); one pointer a record, since a large store holds hundreds of thousands.
class RecordNode {
public:
  RecordNode() = default;
  RecordNode(const RecordNode&) = delete;
  RecordNode& operator=(const RecordNode&) = delete;
  virtual ~RecordNode() { delete text_.load(std::memory_order_relaxed); }

  // The text, made and kept at the first call. Safe on several threads at once.
  const std::string& jsonText() const {
    if (const std::string* kept = text_.load(std::memory_order_acquire))
      return *kept;
    auto made = std::make_unique<std::string>();
    writeJson(*made);
    const std::string* expected = nullptr;
    if (text_.compare_exchange_strong(expected, made.get(), std::memory_order_acq_rel))
      return *made.release();
    return *expected; // another thread kept its text first
  }
  // Appends the text, the kept one when there is one, without keeping it otherwise.
  void appendJsonText(std::string& out) const {
    if (const std::string* kept = text_.load(std::memory_order_acquire))
      out += *kept;
    else
      writeJson(out);
  }
  bool keepsJsonText() const { return text_.load(std::memory_order_acquire) != nullptr; }
  // Bypasses the kept text; tests compare the two.
  std::string freshJsonText() const {
    std::string out;
    writeJson(out);
    return out;
  }

protected:
  virtual void writeJson(std::string& out) const = 0;

private:
  mutable std::atomic<const std::string*> text_{nullptr};
};

// Records not yet given a type of their own are kept as the JSON objects they were read as.
using JsonRecord = json::Value;

inline std::string_view recordId(const JsonRecord& r) {
  const json::Value* id = r.find("id");
  return id ? std::string_view(id->asString()) : std::string_view();
}
template <class T>
requires requires(const T& t) {
  t.id;
}
std::string_view recordId(const T& r) {
  return r.id;
}

template <class T> class Node final : public RecordNode {
public:
  explicit Node(T v) : value(std::move(v)) {}
  const T value;

protected:
  void writeJson(std::string& out) const override {
    if constexpr (std::is_same_v<T, JsonRecord>)
      json::write(value, out);
    else
      codec::writeValue(value, out);
  }
};

// Where an id falls in the filters below, worked out once for a lookup that asks many of them.
struct IdProbe {
  explicit IdProbe(std::string_view id) {
    const std::uint64_t h = std::hash<std::string_view>{}(id);
    chunkBits = {static_cast<unsigned>(h & 511), static_cast<unsigned>((h >> 9) & 511),
                 static_cast<unsigned>((h >> 18) & 511)};
    const std::uint64_t g = h * 0x9E3779B97F4A7C15u; // other bits for the other filter
    groupBits = {static_cast<std::uint16_t>(g >> 16), static_cast<std::uint16_t>(g >> 32),
                 static_cast<std::uint16_t>(g >> 48)};
  }
  std::array<unsigned, 3> chunkBits;
  std::array<std::uint16_t, 3> groupBits;
};

// A set of ids that may answer "maybe" for an id it lacks, never "no" for one it holds, three bits
// set for each id: 512 bits for a chunk's 64 ids (about one lookup in thirty reads a chunk that
// does not hold the id), 65,536 for a group's 4,096 (about one in two hundred).
template <std::size_t Bits> class BitFilter {
public:
  template <class Index> void add(const std::array<Index, 3>& bits) {
    for (auto bit : bits)
      words_[bit / 64] |= std::uint64_t{1} << (bit % 64);
  }
  template <class Index> bool mayHold(const std::array<Index, 3>& bits) const {
    for (auto bit : bits)
      if (!(words_[bit / 64] >> (bit % 64) & 1))
        return false;
    return true;
  }

private:
  static_assert(Bits % 64 == 0);
  std::array<std::uint64_t, Bits / 64> words_{};
};

// An immutable list of immutable records. Every change returns a new Collection that shares the
// untouched records, so a view can tell what changed by identity alone.
//
// The records sit in chunks of up to kChunkRecords and the chunks in groups of up to kGroupChunks,
// both shared between versions: adding, changing or removing a record copies its chunk, that
// chunk's group and the list of groups (one pointer per 4,096 records), and the persister passes
// over every group it wrote before and rewrites only the new chunks of the others.
template <class T> class Collection {
public:
  using NodePtr = std::shared_ptr<const Node<T>>;
  using List = std::vector<NodePtr>;
  static constexpr std::size_t kChunkRecords = 64;
  static constexpr std::size_t kGroupChunks = 64;

private:
  // The records of one chunk, with a filter of their ids: a lookup by id reads only the chunks
  // that may hold it. The ids' bits in a group's filter are kept too, for the groups it goes in.
  struct Chunk {
    explicit Chunk(List n) : nodes(std::move(n)) {
      groupBits.reserve(nodes.size());
      for (const NodePtr& node : nodes) {
        const IdProbe probe(recordId(node->value));
        ids.add(probe.chunkBits);
        groupBits.push_back(probe.groupBits);
      }
    }
    List nodes;
    BitFilter<512> ids;
    std::vector<std::array<std::uint16_t, 3>> groupBits;
  };
  using ChunkPtr = std::shared_ptr<const Chunk>;
  static ChunkPtr makeChunk(List nodes) { return std::make_shared<const Chunk>(std::move(nodes)); }

  struct Group {
    std::vector<ChunkPtr> chunks; // none empty
    std::vector<std::size_t>
        ends; // ends[c]: the index in the group just past chunk c's last record
    // Of the group's ids, once it has more chunks than are quicker to ask one by one.
    std::unique_ptr<const BitFilter<65536>> ids;

    std::size_t size() const { return ends.empty() ? 0 : ends.back(); }
    void push(ChunkPtr chunk) {
      ends.push_back(size() + chunk->nodes.size());
      chunks.push_back(std::move(chunk));
    }
    void makeFilter() {
      if (chunks.size() < 8)
        return;
      auto filter = std::make_unique<BitFilter<65536>>();
      for (const ChunkPtr& chunk : chunks)
        for (const auto& bits : chunk->groupBits)
          filter->add(bits);
      ids = std::move(filter);
    }
    bool mayHold(const IdProbe& probe) const { return !ids || ids->mayHold(probe.groupBits); }
    // The chunk holding the group's record i, and i's place in it.
    std::pair<std::size_t, std::size_t> locate(std::size_t i) const {
      const std::size_t c = std::upper_bound(ends.begin(), ends.end(), i) - ends.begin();
      return {c, i - (c ? ends[c - 1] : 0)};
    }
  };
  using GroupPtr = std::shared_ptr<const Group>;

  struct Body {
    std::vector<GroupPtr> groups;       // none empty
    std::vector<std::size_t> ends;      // ends[g]: the index just past group g's last record
    std::vector<std::size_t> chunkEnds; // chunkEnds[g]: the chunks up to group g's end

    std::size_t size() const { return ends.empty() ? 0 : ends.back(); }
    std::size_t chunkCount() const { return chunkEnds.empty() ? 0 : chunkEnds.back(); }
    void push(GroupPtr group) {
      ends.push_back(size() + group->size());
      chunkEnds.push_back(chunkCount() + group->chunks.size());
      groups.push_back(std::move(group));
    }
    // The group holding record i, and i's place in it.
    std::pair<std::size_t, std::size_t> locate(std::size_t i) const {
      const std::size_t g = std::upper_bound(ends.begin(), ends.end(), i) - ends.begin();
      return {g, i - (g ? ends[g - 1] : 0)};
    }
    const ChunkPtr& chunk(std::size_t c) const {
      const std::size_t g =
          std::upper_bound(chunkEnds.begin(), chunkEnds.end(), c) - chunkEnds.begin();
      return groups[g]->chunks[c - (g ? chunkEnds[g - 1] : 0)];
    }
  };

  // Lays out a new list, in order: new chunks fill a group of their own until it is full; an old
  // group is taken as it is unless a group being filled has room for its chunks.
  class Builder {
  public:
    explicit Builder(std::size_t groups) {
      body_->groups.reserve(groups);
      body_->ends.reserve(groups);
      body_->chunkEnds.reserve(groups);
    }
    void chunk(ChunkPtr chunk) {
      if (open_ && open_->chunks.size() == kGroupChunks)
        close();
      if (!open_)
        open_ = std::make_shared<Group>();
      open_->push(std::move(chunk));
    }
    void nodes(List nodes) {
      if (nodes.size() <= kChunkRecords) {
        if (!nodes.empty())
          chunk(makeChunk(std::move(nodes)));
        return;
      }
      for (std::size_t i = 0; i < nodes.size(); i += kChunkRecords) {
        const std::size_t end = std::min(nodes.size(), i + kChunkRecords);
        chunk(makeChunk(List(std::make_move_iterator(nodes.begin() + i),
                             std::make_move_iterator(nodes.begin() + end))));
      }
    }
    void group(const GroupPtr& group) {
      if (open_ && open_->chunks.size() + group->chunks.size() <= kGroupChunks) {
        for (const ChunkPtr& c : group->chunks)
          open_->push(c);
        return;
      }
      close();
      body_->push(group);
    }
    // Chunks [from, to) of `group`, to be followed by more: the group is filled further unless it
    // is full already.
    void extend(const GroupPtr& group, std::size_t from, std::size_t to) {
      if (from == 0 && to == kGroupChunks) {
        this->group(group);
        return;
      }
      for (std::size_t c = from; c < to; ++c)
        chunk(group->chunks[c]);
    }
    std::shared_ptr<const Body> done() {
      close();
      return std::move(body_);
    }

  private:
    void close() {
      if (open_ && !open_->chunks.empty()) {
        open_->makeFilter();
        body_->push(std::move(open_));
      }
      open_.reset();
    }
    std::shared_ptr<Body> body_ = std::make_shared<Body>();
    std::shared_ptr<Group> open_;
  };

public:
  Collection() : body_(std::make_shared<const Body>()) {}
  explicit Collection(List nodes) {
    Builder b(nodes.size() / (kChunkRecords * kGroupChunks) + 1);
    b.nodes(std::move(nodes));
    body_ = b.done();
  }
  Collection(std::initializer_list<T> records) {
    List nodes;
    for (const T& r : records)
      nodes.push_back(std::make_shared<const Node<T>>(r));
    *this = Collection(std::move(nodes));
  }
  // Chunks as given (none empty); the loader keeps each stored chunk as one.
  static Collection fromChunks(std::vector<List> chunks) {
    Builder b(chunks.size() / kGroupChunks + 1);
    for (List& chunk : chunks)
      if (!chunk.empty())
        b.chunk(makeChunk(std::move(chunk)));
    return Collection(b.done());
  }

  class const_iterator {
  public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = const T*;
    using reference = const T&;

    const_iterator() = default;
    const_iterator(const Body* body, std::size_t index) : body_(body), index_(index) { seek(); }
    reference operator*() const { return (*at_)->value; }
    pointer operator->() const { return &(*at_)->value; }
    const_iterator& operator++() {
      ++index_;
      if (++at_ == chunkEnd_)
        seek();
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator before = *this;
      ++*this;
      return before;
    }
    const_iterator& operator--() { return *this += -1; }
    const_iterator& operator+=(difference_type n) {
      index_ = static_cast<std::size_t>(static_cast<difference_type>(index_) + n);
      seek();
      return *this;
    }
    const_iterator operator+(difference_type n) const {
      const_iterator moved = *this;
      return moved += n;
    }
    difference_type operator-(const const_iterator& o) const {
      return static_cast<difference_type>(index_) - static_cast<difference_type>(o.index_);
    }
    reference operator[](difference_type n) const { return *(*this + n); }
    friend bool operator==(const const_iterator& a, const const_iterator& b) {
      return a.index_ == b.index_;
    }
    friend auto operator<=>(const const_iterator& a, const const_iterator& b) {
      return a.index_ <=> b.index_;
    }

  private:
    void seek() {
      if (!body_ || index_ >= body_->size()) {
        at_ = chunkEnd_ = nullptr;
        return;
      }
      const auto [g, i] = body_->locate(index_);
      const Group& group = *body_->groups[g];
      const auto [c, k] = group.locate(i);
      const List& chunk = group.chunks[c]->nodes;
      at_ = chunk.data() + k;
      chunkEnd_ = chunk.data() + chunk.size();
    }

    const Body* body_ = nullptr;
    std::size_t index_ = 0;
    const NodePtr* at_ = nullptr;
    const NodePtr* chunkEnd_ = nullptr;
  };

  const_iterator begin() const { return const_iterator(body_.get(), 0); }
  const_iterator end() const { return const_iterator(body_.get(), size()); }
  std::size_t size() const { return body_->size(); }
  bool empty() const { return body_->groups.empty(); }
  const NodePtr& node(std::size_t i) const {
    const auto [g, r] = body_->locate(i);
    const Group& group = *body_->groups[g];
    const auto [c, k] = group.locate(r);
    return group.chunks[c]->nodes[k];
  }
  const T& operator[](std::size_t i) const { return node(i)->value; }
  // Every record's node, in order (a copy of the pointers: O(n)).
  List nodes() const {
    List all;
    all.reserve(size());
    for (const GroupPtr& group : body_->groups)
      for (const ChunkPtr& chunk : group->chunks)
        all.insert(all.end(), chunk->nodes.begin(), chunk->nodes.end());
    return all;
  }

  std::size_t chunkCount() const { return body_->chunkCount(); }
  const List& chunk(std::size_t c) const { return body_->chunk(c)->nodes; }
  // The same chunk in two versions of a list holds the same records, in the same order.
  const void* chunkIdentity(std::size_t c) const { return body_->chunk(c).get(); }
  // Groups of consecutive chunks; the same group in two versions holds the same chunks.
  std::size_t groupCount() const { return body_->groups.size(); }
  const void* groupIdentity(std::size_t g) const { return body_->groups[g].get(); }
  // The index just past group g's last chunk.
  std::size_t groupEnd(std::size_t g) const { return body_->chunkEnds[g]; }

  // Same list (identity, not contents).
  bool sameAs(const Collection& other) const { return body_ == other.body_; }
  const void* identity() const { return body_.get(); }

  const T* findById(std::string_view id) const {
    const IdProbe probe(id);
    for (const GroupPtr& group : body_->groups)
      if (group->mayHold(probe))
        for (const ChunkPtr& chunk : group->chunks)
          if (chunk->ids.mayHold(probe.chunkBits))
            for (const NodePtr& n : chunk->nodes)
              if (recordId(n->value) == id)
                return &n->value;
    return nullptr;
  }

  Collection prepended(T record) const {
    List one{std::make_shared<const Node<T>>(std::move(record))};
    return prependedNodes(std::move(one));
  }
  Collection appended(T record) const {
    List one{std::make_shared<const Node<T>>(std::move(record))};
    return appendedNodes(std::move(one));
  }

  // These nodes, in order, before (or after) the records; the records' chunks stay shared, but
  // for the first (last) one, which takes in the new nodes while it has room.
  Collection prependedNodes(List front) const {
    const auto& groups = body_->groups;
    Builder b(groups.size() + 1);
    std::size_t skip = 0; // the old first chunk, taken into the new one
    if (!groups.empty() && front.size() + groups[0]->chunks[0]->nodes.size() <= kChunkRecords) {
      const List& first = groups[0]->chunks[0]->nodes;
      front.insert(front.end(), first.begin(), first.end());
      skip = 1;
    }
    b.nodes(std::move(front));
    for (std::size_t g = 0; g < groups.size(); ++g)
      if (g == 0 && skip)
        b.extend(groups[0], skip, groups[0]->chunks.size());
      else
        b.group(groups[g]);
    return Collection(b.done());
  }
  Collection appendedNodes(List back) const {
    const auto& groups = body_->groups;
    Builder b(groups.size() + 1);
    for (std::size_t g = 0; g + 1 < groups.size(); ++g)
      b.group(groups[g]);
    if (!groups.empty()) {
      const GroupPtr& last = groups.back();
      std::size_t keep = last->chunks.size();
      if (back.size() + last->chunks.back()->nodes.size() <= kChunkRecords) {
        List joined = last->chunks.back()->nodes;
        joined.insert(joined.end(), std::make_move_iterator(back.begin()),
                      std::make_move_iterator(back.end()));
        back = std::move(joined);
        --keep;
      }
      b.extend(last, 0, keep);
    }
    b.nodes(std::move(back));
    return Collection(b.done());
  }

  // Rebuilds every record for which `fn` returns a new value; the others, and the chunks with no
  // such record, stay shared. The list is always a new one, even when nothing matched.
  template <class Fn> Collection mapped(Fn&& fn) const { return rebuilt(nullptr, fn); }

  // Applies `edit` to a copy of every record with that id.
  template <class Edit> Collection updatedById(std::string_view id, Edit&& edit) const {
    const IdProbe probe(id);
    return rebuilt(&probe, [&](const T& r) -> std::optional<T> {
      if (recordId(r) != id)
        return std::nullopt;
      T copy = r;
      edit(copy);
      return copy;
    });
  }

  template <class Pred> Collection removedIf(Pred&& pred) const { return without(nullptr, pred); }

  Collection removedById(std::string_view id) const {
    const IdProbe probe(id);
    return without(&probe, [&](const T& r) { return recordId(r) == id; });
  }

private:
  explicit Collection(std::shared_ptr<const Body> body) : body_(std::move(body)) {}

  // Each group again: shared when `change` left all its chunks as they were (nullopt), else made of
  // the chunks it gives (null: the chunk is gone). With a probe, only the groups and chunks that
  // may hold its id are looked at.
  template <class Change> Collection regrouped(const IdProbe* probe, Change&& change) const {
    Builder b(body_->groups.size());
    for (const GroupPtr& group : body_->groups) {
      if (probe && !group->mayHold(*probe)) {
        b.group(group);
        continue;
      }
      std::optional<std::vector<ChunkPtr>> changed;
      for (std::size_t k = 0; k < group->chunks.size(); ++k) {
        const ChunkPtr& chunk = group->chunks[k];
        std::optional<ChunkPtr> next;
        if (!probe || chunk->ids.mayHold(probe->chunkBits))
          next = change(*chunk);
        if (next && !changed)
          changed.emplace(group->chunks.begin(),
                          group->chunks.begin() + static_cast<std::ptrdiff_t>(k));
        if (changed && (!next || *next))
          changed->push_back(next ? std::move(*next) : chunk);
      }
      if (!changed)
        b.group(group);
      else
        for (ChunkPtr& chunk : *changed)
          b.chunk(std::move(chunk));
    }
    return Collection(b.done());
  }

  // `fn` on the records (those that may have the probe's id); a chunk with no new record is shared.
  template <class Fn> Collection rebuilt(const IdProbe* probe, Fn&& fn) const {
    return regrouped(probe, [&](const Chunk& chunk) -> std::optional<ChunkPtr> {
      std::optional<List> copy;
      for (std::size_t k = 0; k < chunk.nodes.size(); ++k) {
        std::optional<T> changed = fn(chunk.nodes[k]->value);
        if (!changed)
          continue;
        if (!copy)
          copy.emplace(chunk.nodes);
        (*copy)[k] = std::make_shared<const Node<T>>(std::move(*changed));
      }
      if (!copy)
        return std::nullopt;
      return makeChunk(std::move(*copy));
    });
  }

  // The list without the records `drop` names (among those that may have the probe's id).
  template <class Pred> Collection without(const IdProbe* probe, Pred&& drop) const {
    return regrouped(probe, [&](const Chunk& chunk) -> std::optional<ChunkPtr> {
      std::optional<List> kept;
      for (std::size_t k = 0; k < chunk.nodes.size(); ++k) {
        const bool dropped = drop(chunk.nodes[k]->value);
        if (dropped && !kept)
          kept.emplace(chunk.nodes.begin(), chunk.nodes.begin() + static_cast<std::ptrdiff_t>(k));
        else if (!dropped && kept)
          kept->push_back(chunk.nodes[k]);
      }
      if (!kept)
        return std::nullopt;
      return kept->empty() ? ChunkPtr() : makeChunk(std::move(*kept));
    });
  }

  std::shared_ptr<const Body> body_;
};

// One immutable object of the state (settings, profile, …), shared between states until changed.
template <class T> class Shared {
public:
  Shared() : ptr_(std::make_shared<const T>()) {}
  Shared(T value) : ptr_(std::make_shared<const T>(std::move(value))) {}

  const T& operator*() const { return *ptr_; }
  const T* operator->() const { return ptr_.get(); }
  const T& get() const { return *ptr_; }
  bool sameAs(const Shared& other) const { return ptr_ == other.ptr_; }
  const void* identity() const { return ptr_.get(); }

  template <class Edit> Shared with(Edit&& edit) const {
    T copy = *ptr_;
    edit(copy);
    return Shared(std::move(copy));
  }

private:
  std::shared_ptr<const T> ptr_;
};

} // namespace tavelo
