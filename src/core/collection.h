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

// A set of ids that may answer "maybe" for an id it lacks, never "no" for one it holds: 512 bits,
// three of them set for each id. With a chunk's 64 ids about one lookup in thirty reads a chunk
// that does not hold the id.
class IdFilter {
public:
  // An id's bits, worked out once for a lookup that asks every chunk.
  using Probe = std::array<unsigned, 3>;
  static Probe probe(std::string_view id) {
    const std::size_t h = std::hash<std::string_view>{}(id);
    return {static_cast<unsigned>(h & 511), static_cast<unsigned>((h >> 9) & 511),
            static_cast<unsigned>((h >> 18) & 511)};
  }

  void add(std::string_view id) {
    for (unsigned bit : probe(id))
      words_[bit / 64] |= std::uint64_t{1} << (bit % 64);
  }
  bool mayHold(const Probe& bits) const {
    for (unsigned bit : bits)
      if (!(words_[bit / 64] >> (bit % 64) & 1))
        return false;
    return true;
  }

private:
  std::array<std::uint64_t, 8> words_{};
};

// An immutable list of immutable records. Every change returns a new Collection that shares the
// untouched records, so a view can tell what changed by identity alone.
//
// The records sit in chunks of up to kChunkRecords, themselves shared between versions: adding,
// changing or removing a record copies only its chunk (and the list of chunk pointers), and the
// persister rewrites only the chunks that are not the identical ones it wrote before.
template <class T> class Collection {
public:
  using NodePtr = std::shared_ptr<const Node<T>>;
  using List = std::vector<NodePtr>;
  static constexpr std::size_t kChunkRecords = 64;

private:
  // The records of one chunk, with a filter of their ids: a lookup by id reads only the chunks
  // that may hold it, so it does not grow with the list.
  struct Chunk {
    explicit Chunk(List n) : nodes(std::move(n)) {
      for (const NodePtr& node : nodes)
        ids.add(recordId(node->value));
    }
    List nodes;
    IdFilter ids;
  };
  using ChunkPtr = std::shared_ptr<const Chunk>;
  static ChunkPtr makeChunk(List nodes) { return std::make_shared<const Chunk>(std::move(nodes)); }

  struct Body {
    std::vector<ChunkPtr> chunks;  // none empty
    std::vector<std::size_t> ends; // ends[c]: the index just past chunk c's last record

    std::size_t size() const { return ends.empty() ? 0 : ends.back(); }
    void push(ChunkPtr chunk) {
      ends.push_back(size() + chunk->nodes.size());
      chunks.push_back(std::move(chunk));
    }
    void pushNodes(List nodes) {
      if (nodes.size() <= kChunkRecords) {
        if (!nodes.empty())
          push(makeChunk(std::move(nodes)));
        return;
      }
      for (std::size_t i = 0; i < nodes.size(); i += kChunkRecords) {
        const std::size_t end = std::min(nodes.size(), i + kChunkRecords);
        push(makeChunk(List(std::make_move_iterator(nodes.begin() + i),
                            std::make_move_iterator(nodes.begin() + end))));
      }
    }
    // The chunk holding record i, and i's place in it.
    std::pair<std::size_t, std::size_t> locate(std::size_t i) const {
      const std::size_t c = std::upper_bound(ends.begin(), ends.end(), i) - ends.begin();
      return {c, i - (c ? ends[c - 1] : 0)};
    }
  };

public:
  Collection() : body_(std::make_shared<const Body>()) {}
  explicit Collection(List nodes) {
    auto body = std::make_shared<Body>();
    body->pushNodes(std::move(nodes));
    body_ = std::move(body);
  }
  Collection(std::initializer_list<T> records) {
    List nodes;
    for (const T& r : records)
      nodes.push_back(std::make_shared<const Node<T>>(r));
    *this = Collection(std::move(nodes));
  }
  // Chunks as given (none empty); the loader keeps each stored chunk as one.
  static Collection fromChunks(std::vector<List> chunks) {
    auto body = std::make_shared<Body>();
    body->chunks.reserve(chunks.size());
    body->ends.reserve(chunks.size());
    for (List& chunk : chunks)
      if (!chunk.empty())
        body->push(makeChunk(std::move(chunk)));
    return Collection(std::move(body));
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
      const auto [c, k] = body_->locate(index_);
      const List& chunk = body_->chunks[c]->nodes;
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
  bool empty() const { return body_->chunks.empty(); }
  const NodePtr& node(std::size_t i) const {
    const auto [c, k] = body_->locate(i);
    return body_->chunks[c]->nodes[k];
  }
  const T& operator[](std::size_t i) const { return node(i)->value; }
  // Every record's node, in order (a copy of the pointers: O(n)).
  List nodes() const {
    List all;
    all.reserve(size());
    for (const ChunkPtr& chunk : body_->chunks)
      all.insert(all.end(), chunk->nodes.begin(), chunk->nodes.end());
    return all;
  }

  std::size_t chunkCount() const { return body_->chunks.size(); }
  const List& chunk(std::size_t c) const { return body_->chunks[c]->nodes; }
  // The same chunk in two versions of a list holds the same records, in the same order.
  const void* chunkIdentity(std::size_t c) const { return body_->chunks[c].get(); }

  // Same list (identity, not contents).
  bool sameAs(const Collection& other) const { return body_ == other.body_; }
  const void* identity() const { return body_.get(); }

  const T* findById(std::string_view id) const {
    const IdFilter::Probe bits = IdFilter::probe(id);
    for (const ChunkPtr& chunk : body_->chunks)
      if (chunk->ids.mayHold(bits))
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
    const auto& old = body_->chunks;
    auto body = std::make_shared<Body>();
    body->chunks.reserve(old.size() + 1 + front.size() / kChunkRecords);
    body->ends.reserve(body->chunks.capacity());
    std::size_t from = 0;
    if (!old.empty() && front.size() + old.front()->nodes.size() <= kChunkRecords) {
      front.insert(front.end(), old.front()->nodes.begin(), old.front()->nodes.end());
      from = 1;
    }
    body->pushNodes(std::move(front));
    for (std::size_t c = from; c < old.size(); ++c)
      body->push(old[c]);
    return Collection(std::move(body));
  }
  Collection appendedNodes(List back) const {
    const auto& old = body_->chunks;
    auto body = std::make_shared<Body>();
    body->chunks.reserve(old.size() + 1 + back.size() / kChunkRecords);
    body->ends.reserve(body->chunks.capacity());
    std::size_t to = old.size();
    if (!old.empty() && back.size() + old.back()->nodes.size() <= kChunkRecords) {
      List joined = old.back()->nodes;
      joined.insert(joined.end(), std::make_move_iterator(back.begin()),
                    std::make_move_iterator(back.end()));
      back = std::move(joined);
      to = old.size() - 1;
    }
    for (std::size_t c = 0; c < to; ++c)
      body->push(old[c]);
    body->pushNodes(std::move(back));
    return Collection(std::move(body));
  }

  // Rebuilds every record for which `fn` returns a new value; the others, and the chunks with no
  // such record, stay shared. The list is always a new one, even when nothing matched.
  template <class Fn> Collection mapped(Fn&& fn) const {
    return rebuilt([](const Chunk&) { return true; }, fn);
  }

  // Applies `edit` to a copy of every record with that id.
  template <class Edit> Collection updatedById(std::string_view id, Edit&& edit) const {
    const IdFilter::Probe bits = IdFilter::probe(id);
    return rebuilt([&](const Chunk& c) { return c.ids.mayHold(bits); },
                   [&](const T& r) -> std::optional<T> {
                     if (recordId(r) != id)
                       return std::nullopt;
                     T copy = r;
                     edit(copy);
                     return copy;
                   });
  }

  template <class Pred> Collection removedIf(Pred&& pred) const {
    return without([](const Chunk&) { return true; }, pred);
  }

  Collection removedById(std::string_view id) const {
    const IdFilter::Probe bits = IdFilter::probe(id);
    return without([&](const Chunk& c) { return c.ids.mayHold(bits); },
                   [&](const T& r) { return recordId(r) == id; });
  }

private:
  explicit Collection(std::shared_ptr<const Body> body) : body_(std::move(body)) {}

  // `fn` on the records of the chunks `look` lets through; a chunk with no new record is shared.
  template <class Look, class Fn> Collection rebuilt(Look&& look, Fn&& fn) const {
    auto body = std::make_shared<Body>();
    body->chunks.reserve(body_->chunks.size());
    body->ends.reserve(body_->chunks.size());
    for (const ChunkPtr& chunk : body_->chunks) {
      std::optional<List> copy;
      if (look(*chunk))
        for (std::size_t k = 0; k < chunk->nodes.size(); ++k) {
          std::optional<T> changed = fn(chunk->nodes[k]->value);
          if (!changed)
            continue;
          if (!copy)
            copy.emplace(chunk->nodes);
          (*copy)[k] = std::make_shared<const Node<T>>(std::move(*changed));
        }
      body->push(copy ? makeChunk(std::move(*copy)) : chunk);
    }
    return Collection(std::move(body));
  }

  // The list without the records `drop` names, in the chunks `look` lets through.
  template <class Look, class Pred> Collection without(Look&& look, Pred&& drop) const {
    auto body = std::make_shared<Body>();
    body->chunks.reserve(body_->chunks.size());
    body->ends.reserve(body_->chunks.size());
    for (const ChunkPtr& chunk : body_->chunks) {
      std::optional<List> kept;
      if (look(*chunk))
        for (std::size_t k = 0; k < chunk->nodes.size(); ++k) {
          const bool dropped = drop(chunk->nodes[k]->value);
          if (dropped && !kept)
            kept.emplace(chunk->nodes.begin(),
                         chunk->nodes.begin() + static_cast<std::ptrdiff_t>(k));
          else if (!dropped && kept)
            kept->push_back(chunk->nodes[k]);
        }
      if (!kept)
        body->push(chunk);
      else if (!kept->empty())
        body->push(makeChunk(std::move(*kept)));
    }
    return Collection(std::move(body));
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
