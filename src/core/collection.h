#pragma once

#include "codec.h"
#include "json.h"

#include <cstddef>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavelo {

// A stored record together with its JSON text, made once and reused by every later write: records
// never change, so neither does their text.
class RecordNode {
public:
  RecordNode() = default;
  RecordNode(const RecordNode&) = delete;
  RecordNode& operator=(const RecordNode&) = delete;
  virtual ~RecordNode() = default;

  const std::string& jsonText() const {
    if (!cached_) {
      text_.clear();
      writeJson(text_);
      cached_ = true;
    }
    return text_;
  }
  // Bypasses the cache; tests compare the two.
  std::string freshJsonText() const {
    std::string out;
    writeJson(out);
    return out;
  }
  // For a record read from a text known to be exactly what writeJson gives.
  void primeJsonText(std::string_view text) const {
    text_.assign(text);
    cached_ = true;
  }

protected:
  virtual void writeJson(std::string& out) const = 0;

private:
  mutable std::string text_;
  mutable bool cached_ = false;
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

// An immutable list of immutable records. Every change returns a new Collection that shares the
// untouched records, so a view can tell what changed by identity alone.
template <class T> class Collection {
public:
  using NodePtr = std::shared_ptr<const Node<T>>;
  using List = std::vector<NodePtr>;

  Collection() : list_(std::make_shared<const List>()) {}
  explicit Collection(List nodes) : list_(std::make_shared<const List>(std::move(nodes))) {}
  Collection(std::initializer_list<T> records) {
    List nodes;
    for (const T& r : records)
      nodes.push_back(std::make_shared<const Node<T>>(r));
    list_ = std::make_shared<const List>(std::move(nodes));
  }

  class const_iterator {
  public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = const T*;
    using reference = const T&;

    const_iterator() = default;
    explicit const_iterator(typename List::const_iterator it) : it_(it) {}
    reference operator*() const { return (*it_)->value; }
    pointer operator->() const { return &(*it_)->value; }
    const_iterator& operator++() {
      ++it_;
      return *this;
    }
    const_iterator operator++(int) { return const_iterator(it_++); }
    const_iterator& operator--() {
      --it_;
      return *this;
    }
    const_iterator& operator+=(difference_type n) {
      it_ += n;
      return *this;
    }
    const_iterator operator+(difference_type n) const { return const_iterator(it_ + n); }
    difference_type operator-(const const_iterator& o) const { return it_ - o.it_; }
    reference operator[](difference_type n) const { return it_[n]->value; }
    friend bool operator==(const const_iterator&, const const_iterator&) = default;
    friend auto operator<=>(const const_iterator& a, const const_iterator& b) {
      return a.it_ <=> b.it_;
    }

  private:
    typename List::const_iterator it_;
  };

  const_iterator begin() const { return const_iterator(list_->begin()); }
  const_iterator end() const { return const_iterator(list_->end()); }
  std::size_t size() const { return list_->size(); }
  bool empty() const { return list_->empty(); }
  const T& operator[](std::size_t i) const { return (*list_)[i]->value; }
  const List& nodes() const { return *list_; }

  // Same list (identity, not contents).
  bool sameAs(const Collection& other) const { return list_ == other.list_; }
  const void* identity() const { return list_.get(); }

  const T* findById(std::string_view id) const {
    for (const NodePtr& n : *list_)
      if (recordId(n->value) == id)
        return &n->value;
    return nullptr;
  }

  Collection prepended(T record) const {
    List nodes;
    nodes.reserve(list_->size() + 1);
    nodes.push_back(std::make_shared<const Node<T>>(std::move(record)));
    nodes.insert(nodes.end(), list_->begin(), list_->end());
    return Collection(std::move(nodes));
  }

  Collection appended(T record) const {
    List nodes;
    nodes.reserve(list_->size() + 1);
    nodes.insert(nodes.end(), list_->begin(), list_->end());
    nodes.push_back(std::make_shared<const Node<T>>(std::move(record)));
    return Collection(std::move(nodes));
  }

  // Rebuilds every record for which `fn` returns a new value; the others stay shared. The list is
  // always a new one, even when nothing matched.
  template <class Fn> Collection mapped(Fn&& fn) const {
    List nodes;
    nodes.reserve(list_->size());
    for (const NodePtr& n : *list_) {
      std::optional<T> changed = fn(n->value);
      if (changed)
        nodes.push_back(std::make_shared<const Node<T>>(std::move(*changed)));
      else
        nodes.push_back(n);
    }
    return Collection(std::move(nodes));
  }

  // Applies `edit` to a copy of every record with that id.
  template <class Edit> Collection updatedById(std::string_view id, Edit&& edit) const {
    return mapped([&](const T& r) -> std::optional<T> {
      if (recordId(r) != id)
        return std::nullopt;
      T copy = r;
      edit(copy);
      return copy;
    });
  }

  template <class Pred> Collection removedIf(Pred&& pred) const {
    List nodes;
    nodes.reserve(list_->size());
    for (const NodePtr& n : *list_)
      if (!pred(n->value))
        nodes.push_back(n);
    return Collection(std::move(nodes));
  }

  Collection removedById(std::string_view id) const {
    return removedIf([&](const T& r) { return recordId(r) == id; });
  }

private:
  std::shared_ptr<const List> list_;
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
