#pragma once

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace tavelo::fuzz {

// A broken property is a crash to libFuzzer: it then keeps the input that caused it.
inline void check(bool ok, const char* what, std::string_view detail = {},
                  std::string_view other = {}) {
  if (ok)
    return;
  std::fprintf(stderr, "FUZZ CHECK FAILED: %s\n", what);
  for (std::string_view text : {detail, other})
    if (!text.empty())
      std::fprintf(stderr, "  %.*s\n", static_cast<int>(text.size() < 4000 ? text.size() : 4000),
                   text.data());
  std::abort();
}

} // namespace tavelo::fuzz
