#pragma once

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

namespace tavelo::testing {

// For helpers that hand back what the test goes on to use: a missing one fails the test and ends
// it there (GoogleTest reports the exception) rather than crashing on a null pointer.
template <class T> T& require(T* found, const std::string& what) {
  if (!found) {
    ADD_FAILURE() << "missing: " << what;
    throw std::runtime_error("missing: " + what);
  }
  return *found;
}

} // namespace tavelo::testing
