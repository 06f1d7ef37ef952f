#pragma once

#include "core/json.h"
#include "core/text.h"
#include "emergency_records.h"

#include <string>
#include <string_view>
#include <vector>

namespace tavelo {

class AppStore;

// Replaces the members the patch names (a shallow merge); the others stay as they are.
void setEmergencyInfo(AppStore& store, const json::Object& patch);

// What the edit form holds, as typed; one contact at most.
struct EmergencyForm {
  std::string bloodGroup;
  std::string allergies;
  std::string conditions;
  std::string currentMedications;
  std::string doctorName;
  std::string doctorPhone;
  std::string contactName;
  std::string contactRelation;
  std::string contactPhone;
  bool organDonor = false;
  std::string notes;
};
EmergencyForm formOf(const EmergencyInfo& info);
// Stores every field as typed (not trimmed). The contact list becomes the one contact when its
// name or phone is not empty (a relation alone is dropped), else empty; a longer list is replaced.
void saveEmergencyForm(AppStore& store, const EmergencyForm& form);

struct EmergencyRow {
  std::string label;
  std::string value;
};
// The view card's rows, in order; "Notes" only when there are notes.
std::vector<EmergencyRow> emergencyRows(const EmergencyInfo& info);
// "Asha (Sister) · 98450 12345", or empty without a contact.
std::string contactLine(const EmergencyInfo& info);

// The fixed colours of the SOS button and the big-text mode, the same in both themes: a responder
// must read them in any light.
inline constexpr std::string_view kSosRed = "#EF4444";
inline constexpr std::string_view kSosPink = "#FCA5A5";
inline constexpr std::string_view kSosBlack = "#000000";
inline constexpr std::string_view kSosWhite = "#FFFFFF";

// A wallet-sized card, as printed.
inline constexpr double kWalletCardWidthMm = 85.6;
inline constexpr double kWalletCardHeightMm = 54;
// The printed card as an HTML document; every typed text is escaped and shown as plain text.
std::string emergencyCardHtml(const EmergencyInfo& info, std::string_view ownerName);
using text::htmlText;

} // namespace tavelo
