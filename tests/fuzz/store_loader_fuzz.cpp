// The store document loader on arbitrary rows. The input is read as lines:
//   v<text>          the version row
//   f<name> <text>   a field row's JSON text
//   l<name> <ids>    a field row's chunk ids
//   n<name>          a field row with neither
//   c<id> <text>     a chunk
//   a<digit>         which action follows the load (else the first)
//   x                that action's write fails
// Whatever the rows hold, loading must not crash, the action must leave rows whose assembled text
// is the full serialisation of the state, a damaged document must be kept aside, and a reload must
// read back the same document.
#include "core/clock.h"
#include "core/ids.h"
#include "fuzz_check.h"
#include "store/actions.h"
#include "store/app_store.h"
#include "store/document_persister.h"
#include "store/local_store.h"
#include "store/state_fields.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

using namespace tavelo;
using tavelo::fuzz::check;

namespace {

struct Input {
  DocumentRows rows;
  int action = 0;
  bool failWrite = false;
};

Input readInput(std::string_view text) {
  Input in;
  while (!text.empty()) {
    const std::size_t eol = text.find('\n');
    std::string_view line = text.substr(0, eol);
    text = eol == std::string_view::npos ? std::string_view() : text.substr(eol + 1);
    if (line.empty())
      continue;
    const char kind = line[0];
    line.remove_prefix(1);
    const std::size_t space = line.find(' ');
    const std::string_view head = line.substr(0, space);
    const std::string_view rest =
        space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
    switch (kind) {
    case 'v':
      in.rows.version = std::string(line);
      break;
    case 'f':
      in.rows.fields[std::string(head)].json = std::string(rest);
      break;
    case 'l':
      in.rows.fields[std::string(head)].chunks = std::string(rest);
      break;
    case 'n':
      in.rows.fields[std::string(head)];
      break;
    case 'c': {
      std::int64_t id = 0;
      const auto [ptr, ec] = std::from_chars(head.data(), head.data() + head.size(), id);
      if (ec == std::errc() && ptr == head.data() + head.size())
        in.rows.chunks[id] = std::string(rest);
      break;
    }
    case 'a':
      if (!line.empty() && line[0] >= '0' && line[0] <= '9')
        in.action = line[0] - '0';
      break;
    case 'x':
      in.failWrite = true;
      break;
    default:
      break;
    }
  }
  return in;
}

// Rebuilds a list with its middle record taken out or replaced, keeping the other nodes.
AppState editMiddleTemplate(const AppState& s, bool replace) {
  AppState next = s;
  Collection<JsonRecord>::List nodes = s.templates.nodes();
  if (nodes.empty())
    return next;
  const auto middle = nodes.begin() + static_cast<std::ptrdiff_t>(nodes.size() / 2);
  if (replace)
    *middle = std::make_shared<const Node<JsonRecord>>(
        json::Object{{"id", "edited"}, {"text", "é \"q\" \n"}});
  else
    nodes.erase(middle);
  next.templates = Collection<JsonRecord>(std::move(nodes));
  return next;
}

// Every action is one change of the store, even where it finds nothing to do.
void act(AppStore& store, int action) {
  switch (action) {
  case 0:
    setTheme(store, store.state().theme == "light" ? "dark" : "light");
    break;
  case 1:
    addTag(store, "fuzz", "#123456");
    break;
  case 2:
    deleteTag(store, store.state().tags.empty() ? "none" : store.state().tags[0].id);
    break;
  case 3:
    store.change([](const AppState& s) {
      AppState next = s;
      next.templates = s.templates.prepended(json::Object{{"id", "new"}, {"n", 1.5}});
      return next;
    });
    break;
  case 4:
    store.change([](const AppState& s) { return editMiddleTemplate(s, false); });
    break;
  case 5:
    store.change([](const AppState& s) { return editMiddleTemplate(s, true); });
    break;
  case 6:
    setPage(store, "notes"); // nothing persisted changes
    break;
  case 7:
    touchToday(store);
    break;
  case 8:
    setFeatureOrder(store, {"money.loans", "health.sleep"});
    break;
  default:
    updatePerson(store, store.state().people.empty() ? "self" : store.state().people[0].id,
                 [](Person& p) { p.name += "!"; });
    break;
  }
}

bool sameFields(const DocumentRows& a, const DocumentRows& b) {
  return std::equal(a.fields.begin(), a.fields.end(), b.fields.begin(), b.fields.end(),
                    [](const auto& x, const auto& y) {
                      return x.first == y.first && x.second.json == y.second.json &&
                             x.second.chunks == y.second.chunks;
                    });
}

DocumentRows knownRows(const DocumentRows& rows, bool known) {
  DocumentRows out = rows;
  std::erase_if(out.fields,
                [&](const auto& f) { return (findPersistedField(f.first) != nullptr) != known; });
  return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Input in = readInput(std::string_view(reinterpret_cast<const char*>(data), size));
  const std::string storedText = assembleDocumentText(in.rows);

  FixedClock clock(1773135000000);
  SequentialIdGenerator ids;
  MemoryLocalStore local;
  local.rows() = in.rows;
  AppStore store(clock, ids, &local);
  const LoadOutcome::Kind kind = store.loadKind();
  check(kind != LoadOutcome::Kind::Unavailable, "a memory store is never unavailable");
  check(local.documentWrites() == 0 && local.texts().empty(), "loading wrote something");

  if (in.failWrite) {
    local.failNextWrites(1);
    try {
      act(store, in.action);
    } catch (const StoreWriteError&) {
    }
    local.failNextWrites(0);
    // The next change catches up with everything.
    store.change([](const AppState& s) {
      AppState next = s;
      next.eyeRestIntervalMin = s.eyeRestIntervalMin == 33 ? 34 : 33;
      return next;
    });
  } else {
    act(store, in.action);
  }

  const std::string expected = serializeDocument(store.state(), true);
  check(serializeDocument(store.state(), false) == expected,
        "a record's cached text is not its fresh text", expected);
  check(assembleDocumentText(knownRows(local.rows(), true)) == expected,
        "the rows do not assemble to the state's document", assembleDocumentText(local.rows()),
        expected);

  const bool keptAside =
      kind == LoadOutcome::Kind::Unreadable || kind == LoadOutcome::Kind::OtherVersion;
  const DocumentRows unknownBefore = knownRows(in.rows, false);
  const DocumentRows unknownAfter = knownRows(local.rows(), false);
  if (keptAside) {
    check(unknownAfter.fields.empty(), "rows of a document kept aside remain");
    bool found = false;
    for (const auto& [key, text] : local.texts())
      found = found ||
              (key.starts_with(std::string(DocumentPersister::kDocumentKey) + ".unreadable.") &&
               text == storedText);
    check(found, "the damaged document was not kept aside", storedText);
  } else {
    check(sameFields(unknownAfter, unknownBefore), "rows of unknown fields were altered");
  }

  AppStore reloaded(clock, ids, &local);
  check(reloaded.loadKind() == LoadOutcome::Kind::Loaded, "the written document does not load",
        reloaded.loadProblem());
  check(serializeDocument(reloaded.state(), true) == expected,
        "a reload reads back another document", serializeDocument(reloaded.state(), true),
        expected);
  check(serializeDocument(reloaded.state(), false) == expected,
        "a reloaded record's cached text is not its fresh text");
  return 0;
}
