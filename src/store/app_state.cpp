/*
 * Looks up and stores feature layout entries by linear search, builds the default self person and
 * maps a module name to its home page.
 */
#include "app_state.h"

namespace tavelo {

const FeatureLayoutEntry* FeatureLayout::find(std::string_view key) const {
  for (const auto& [k, entry] : entries)
    if (k == key)
      return &entry;
  return nullptr;
}

void FeatureLayout::put(const std::string& key, FeatureLayoutEntry entry) {
  for (auto& [k, e] : entries) {
    if (k == key) {
      // Overwriting in place keeps the key's position, so the stored order does not shift.
      e = std::move(entry);
      return;
    }
  }
  entries.emplace_back(key, std::move(entry));
}

Person selfPerson() {
  Person p;
  p.id = kSelfPersonId;
  p.name = "Me";
  p.avatar = "😊";
  p.color = "#06B6D4";
  p.relationship = "Self";
  return p;
}

std::string moduleHomePage(std::string_view module) {
  if (module == "health")
    return "health-home";
  if (module == "money")
    return "money-home";
  // An unknown name lands on the routine page too.
  return "routine-home";
}

} // namespace tavelo
