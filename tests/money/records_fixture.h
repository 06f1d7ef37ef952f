#pragma once

#include "core/collection.h"
#include "core/dates.h"

#include <memory>
#include <vector>

namespace tavelo::testing {

inline dates::Millis at(const char* iso) {
  return dates::parseIsoTimestamp(iso).value();
}

// A collection holding exactly these records, in this order.
template <class T> Collection<T> collectionOf(std::vector<T> records) {
  typename Collection<T>::List nodes;
  for (T& r : records)
    nodes.push_back(std::make_shared<const Node<T>>(std::move(r)));
  return Collection<T>(std::move(nodes));
}

} // namespace tavelo::testing
