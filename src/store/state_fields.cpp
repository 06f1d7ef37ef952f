#include "state_fields.h"

#include <algorithm>
#include <array>

namespace tavelo {

namespace {

// Recovers the record type from a Collection. The primary template stays undefined, so passing a
// member of another type to list() fails to compile.
template <class T> struct MemberInfo;
template <class T> struct MemberInfo<Collection<T>> { using Record = T; };

// The member pointer is a template argument, so the lambdas capture nothing and convert to
// function pointers. The list pointers stay null from the value-initialisation, so callers must
// look at `kind` first.
template <auto Member> PersistedField plain(std::string_view name) {
  PersistedField f{};
  f.name = name;
  f.kind = PersistedField::Kind::Plain;
  f.same = [](const AppState& a, const AppState& b) {
    const auto& x = a.*Member;
    const auto& y = b.*Member;
    // A type with its own sameAs is compared through it, so an equal object that was rebuilt can
    // still count as changed.
    if constexpr (requires { x.sameAs(y); })
      return x.sameAs(y);
    else
      return x == y;
  };
  f.writePlain = [](const AppState& s, std::string& out) {
    const auto& v = s.*Member;
    // A wrapper with get() is written as the value it holds; the wrapper leaves no trace in the
    // JSON.
    if constexpr (requires { v.get(); })
      codec::writeValue(v.get(), out);
    else
      codec::writeValue(v, out);
  };
  f.readPlain = [](AppState& s, const json::Value& j) {
    auto& v = s.*Member;
    using Field = std::remove_reference_t<decltype(v)>;
    // The reverse of writePlain: decode the held type, then build a new wrapper around it.
    if constexpr (requires { v.get(); }) {
      using Inner = std::remove_cvref_t<decltype(v.get())>;
      v = Field(codec::fromJson<Inner>(j));
    } else {
      v = codec::fromJson<Field>(j);
    }
  };
  return f;
}

template <class Record> std::shared_ptr<const Node<Record>> madeNode(json::Element& e) {
  // No text is kept: most records read are never written again (see DocumentPersister::load).
  if constexpr (std::is_same_v<Record, JsonRecord>) {
    return std::make_shared<const Node<Record>>(std::move(e.value));
  } else {
    return std::make_shared<const Node<Record>>(codec::fromJson<Record>(e.value));
  }
}

template <auto Member> PersistedField list(std::string_view name) {
  PersistedField f{};
  f.name = name;
  f.kind = PersistedField::Kind::List;
  f.same = [](const AppState& a, const AppState& b) { return (a.*Member).sameAs(b.*Member); };
  f.count = [](const AppState& s) { return (s.*Member).size(); };
  f.nodeAt = [](const AppState& s, std::size_t i) -> const RecordNode& {
    return *(s.*Member).node(i);
  };
  f.chunkCount = [](const AppState& s) { return (s.*Member).chunkCount(); };
  f.chunkIdentity = [](const AppState& s, std::size_t c) { return (s.*Member).chunkIdentity(c); };
  f.chunkSize = [](const AppState& s, std::size_t c) { return (s.*Member).chunk(c).size(); };
  f.chunkNode = [](const AppState& s, std::size_t c, std::size_t k) -> const RecordNode& {
    return *(s.*Member).chunk(c)[k];
  };
  f.groupCount = [](const AppState& s) { return (s.*Member).groupCount(); };
  f.groupIdentity = [](const AppState& s, std::size_t g) { return (s.*Member).groupIdentity(g); };
  f.groupEnd = [](const AppState& s, std::size_t g) { return (s.*Member).groupEnd(g); };
  using Coll = std::remove_reference_t<decltype(std::declval<AppState&>().*Member)>;
  using Record = typename MemberInfo<Coll>::Record;
  f.readList = [](AppState& s, std::span<json::Element> elements) {
    typename Coll::List nodes;
    nodes.reserve(elements.size());
    for (json::Element& e : elements)
      nodes.push_back(madeNode<Record>(e));
    s.*Member = Coll(std::move(nodes));
  };
  f.makeNode = [](json::Element& e) -> std::shared_ptr<const RecordNode> {
    return madeNode<Record>(e);
  };
  f.writesBack = [](const json::Value& v) { return codec::writesBack<Record>(v); };
  f.setChunks = [](AppState& s, std::vector<std::vector<std::shared_ptr<const RecordNode>>>& made) {
    std::vector<typename Coll::List> chunks(made.size());
    for (std::size_t c = 0; c < made.size(); ++c) {
      chunks[c].reserve(made[c].size());
      for (auto& n : made[c])
        chunks[c].push_back(std::static_pointer_cast<const Node<Record>>(std::move(n)));
    }
    s.*Member = Coll::fromChunks(std::move(chunks));
  };
  f.copyList = [](AppState& to, const AppState& from) { to.*Member = from.*Member; };
  return f;
}

// Row order is the key order of the written document. A row beyond the array's size fails to
// compile, but a row too few would leave a last entry with an empty name and null pointers, so
// change the size together with the rows.
const std::array<PersistedField, 60>& fields() {
  static const std::array<PersistedField, 60> all{
      plain<&AppState::module>("module"),
      plain<&AppState::theme>("theme"),
      plain<&AppState::settings>("settings"),
      list<&AppState::tags>("tags"),
      list<&AppState::templates>("templates"),
      plain<&AppState::profile>("profile"),
      list<&AppState::people>("people"),
      plain<&AppState::pinEnabled>("pinEnabled"),
      plain<&AppState::pinHash>("pinHash"),
      plain<&AppState::lockOnMinimize>("lockOnMinimize"),
      list<&AppState::reminders>("reminders"),
      list<&AppState::medications>("medications"),
      list<&AppState::medicationLogs>("medicationLogs"),
      list<&AppState::transactions>("transactions"),
      list<&AppState::budgets>("budgets"),
      list<&AppState::habits>("habits"),
      plain<&AppState::pomodoroConfig>("pomodoroConfig"),
      list<&AppState::notes>("notes"),
      list<&AppState::subscriptions>("subscriptions"),
      list<&AppState::goals>("goals"),
      list<&AppState::bodyLogs>("bodyLogs"),
      list<&AppState::sleepLogs>("sleepLogs"),
      list<&AppState::loans>("loans"),
      list<&AppState::insurance>("insurance"),
      list<&AppState::chitFunds>("chitFunds"),
      list<&AppState::incomeSources>("incomeSources"),
      list<&AppState::incomeLogs>("incomeLogs"),
      list<&AppState::investments>("investments"),
      list<&AppState::investmentValueLogs>("investmentValueLogs"),
      list<&AppState::recurringExpenses>("recurringExpenses"),
      list<&AppState::babyProfiles>("babyProfiles"),
      list<&AppState::babyMeasurements>("babyMeasurements"),
      list<&AppState::babyVaccines>("babyVaccines"),
      list<&AppState::babyMilestones>("babyMilestones"),
      list<&AppState::dietMeals>("dietMeals"),
      list<&AppState::dietExercises>("dietExercises"),
      list<&AppState::vehicles>("vehicles"),
      list<&AppState::vehicleLogs>("vehicleLogs"),
      list<&AppState::vehicleDocuments>("vehicleDocuments"),
      list<&AppState::mealPlans>("mealPlans"),
      list<&AppState::travelTrips>("travelTrips"),
      list<&AppState::travelExpenses>("travelExpenses"),
      list<&AppState::events>("events"),
      list<&AppState::journalEntries>("journalEntries"),
      list<&AppState::chores>("chores"),
      list<&AppState::savingsGoals>("savingsGoals"),
      list<&AppState::lendBorrow>("lendBorrow"),
      list<&AppState::billSplits>("billSplits"),
      list<&AppState::workouts>("workouts"),
      list<&AppState::customFoods>("customFoods"),
      list<&AppState::meditationSessions>("meditationSessions"),
      list<&AppState::pregnancies>("pregnancies"),
      plain<&AppState::emergencyInfo>("emergencyInfo"),
      plain<&AppState::featureLayout>("featureLayout"),
      plain<&AppState::appLocale>("appLocale"),
      plain<&AppState::eyeRestEnabled>("eyeRestEnabled"),
      plain<&AppState::eyeRestIntervalMin>("eyeRestIntervalMin"),
      plain<&AppState::postureEnabled>("postureEnabled"),
      plain<&AppState::postureIntervalMin>("postureIntervalMin"),
      plain<&AppState::engagement>("engagement"),
  };
  return all;
}

} // namespace

std::span<const PersistedField> persistedFields() {
  return fields();
}

// Compares names exactly, one after another. The result points into the static table and stays
// valid; an unknown name gives null.
const PersistedField* findPersistedField(std::string_view name) {
  for (const PersistedField& f : fields())
    if (f.name == name)
      return &f;
  return nullptr;
}

void writeListRecords(const PersistedField& f, const AppState& state, std::string& out,
                      bool fresh) {
  bool first = true;
  for (std::size_t c = 0, chunks = f.chunkCount(state); c < chunks; ++c)
    for (std::size_t k = 0, n = f.chunkSize(state, c); k < n; ++k) {
      if (!first)
        out.push_back(',');
      first = false;
      const RecordNode& node = f.chunkNode(state, c, k);
      if (fresh)
        out += node.freshJsonText();
      else
        node.appendJsonText(out); // kept by none: a whole store's texts would double its memory
    }
}

std::string serializeDocument(const AppState& state, bool fresh) {
  std::string out = "{\"state\":{";
  bool first = true;
  for (const PersistedField& f : fields()) {
    if (!first)
      out.push_back(',');
    first = false;
    json::writeString(f.name, out);
    out.push_back(':');
    // `fresh` matters for lists alone; a plain value is written from the state on each call.
    if (f.kind == PersistedField::Kind::Plain) {
      f.writePlain(state, out);
    } else {
      out.push_back('[');
      writeListRecords(f, state, out, fresh);
      out.push_back(']');
    }
  }
  out += "},\"version\":0}";
  return out;
}

// The page and the active timers have no row in the table, so they are compared by hand here and
// are absent from the document. They come first, and the table is walked only when both agree.
bool sameState(const AppState& a, const AppState& b) {
  return a.page == b.page && a.activeTimers.sameAs(b.activeTimers) &&
         std::all_of(fields().begin(), fields().end(),
                     [&](const PersistedField& f) { return f.same(a, b); });
}

} // namespace tavelo
