/*
 * Turns the stored emergency record into an edit form, labelled rows and a printable HTML card,
 * and writes form edits back. Saving goes from the form to a JSON patch, which is merged over the
 * whole record inside one state update. The reading side works on a record it is given and touches
 * no store. The printed card takes its lines from emergencyRows, so a changed label or fallback
 * text there changes the card too.
 */
#include "emergency.h"

#include "core/codec.h"
#include "store/actions.h"
#include "store/app_store.h"

namespace tavelo {

void setEmergencyInfo(AppStore& store, const json::Object& patch) {
  updateState(store, [&](AppState& s) {
    // The record makes a round trip through JSON, so a patch key must be the codec's name for a
    // member, such as "bloodGroup". Members the patch leaves out keep the values serialised here.
    json::Value value = codec::toJson(s.emergencyInfo.get());
    // A list is replaced outright: a patch with "contacts" swaps the entire list and does not
    // merge its elements.
    for (const auto& [key, member] : patch)
      value.set(key, member);
    s.emergencyInfo = codec::fromJson<EmergencyInfo>(value);
  });
}

EmergencyForm formOf(const EmergencyInfo& info) {
  // The initialisers follow the declaration order of EmergencyForm, and the three empty braces
  // hold the places of the contact's name, relation and phone. Reordering the strings in the
  // struct would put texts in the wrong fields without a compile error.
  EmergencyForm form{info.bloodGroup,
                     info.allergies,
                     info.conditions,
                     info.currentMedications,
                     info.doctorName,
                     info.doctorPhone,
                     {},
                     {},
                     {},
                     info.organDonor,
                     info.notes};
  // front() on an empty vector is undefined; without a contact the three fields stay empty
  // strings.
  if (!info.contacts.empty()) {
    form.contactName = info.contacts.front().name;
    form.contactRelation = info.contacts.front().relation;
    form.contactPhone = info.contacts.front().phone;
  }
  return form;
}

void saveEmergencyForm(AppStore& store, const EmergencyForm& form) {
  json::Array contacts;
  if (!form.contactName.empty() || !form.contactPhone.empty())
    contacts.push_back(json::Object{{"name", form.contactName},
                                    {"relation", form.contactRelation},
                                    {"phone", form.contactPhone}});
  // The patch names every field of the form, so a text the user clears is stored as empty instead
  // of keeping its old value.
  setEmergencyInfo(store, json::Object{{"bloodGroup", form.bloodGroup},
                                       {"allergies", form.allergies},
                                       {"conditions", form.conditions},
                                       {"currentMedications", form.currentMedications},
                                       {"contacts", std::move(contacts)},
                                       {"doctorName", form.doctorName},
                                       {"doctorPhone", form.doctorPhone},
                                       {"organDonor", form.organDonor},
                                       {"notes", form.notes}});
}

std::string contactLine(const EmergencyInfo& info) {
  // emergencyRows relies on this empty result to show "Not set".
  if (info.contacts.empty())
    return {};
  const EmergencyContact& c = info.contacts.front();
  return c.name + " (" + c.relation + ") · " + c.phone;
}

std::vector<EmergencyRow> emergencyRows(const EmergencyInfo& info) {
  auto orElse = [](const std::string& text, const char* fallback) {
    return text.empty() ? std::string(fallback) : text;
  };
  std::vector<EmergencyRow> rows{
      {"Blood group", orElse(info.bloodGroup, "Not set")},
      {"Allergies", orElse(info.allergies, "None recorded")},
      {"Conditions", orElse(info.conditions, "None recorded")},
      {"Current medications", orElse(info.currentMedications, "—")},
      {"Doctor", info.doctorName.empty() ? "Not set" : info.doctorName + " · " + info.doctorPhone},
      {"Emergency contact", orElse(contactLine(info), "Not set")},
      {"Organ donor", info.organDonor ? "Yes" : "No"},
  };
  if (!info.notes.empty())
    rows.push_back({"Notes", info.notes});
  return rows;
}

std::string emergencyCardHtml(const EmergencyInfo& info, std::string_view ownerName) {
  std::string html = "<html><body style=\"font-family: sans-serif; font-size: 7pt;\">";
  html += "<div style=\"font-size: 9pt; font-weight: bold; color: ";
  html += kSosRed;
  html += ";\">EMERGENCY CARD";
  if (!ownerName.empty())
    html += " · " + htmlText(ownerName);
  html += "</div><table cellspacing=\"0\" cellpadding=\"1\">";
  for (const EmergencyRow& row : emergencyRows(info)) {
    // Escaping is done here on the finished text because emergencyRows returns plain text;
    // escaping in both places would print the escape codes themselves.
    html += "<tr><td style=\"font-weight: bold; padding-right: 6px;\">" + htmlText(row.label) +
            "</td><td>" + htmlText(row.value) + "</td></tr>";
  }
  html += "</table></body></html>";
  return html;
}

} // namespace tavelo
