// The backup importer on arbitrary files. The first byte says how the rest is read:
//   'e'   a backup file as the restore dialog opens it (an envelope is opened with kPassphrase)
//   'b'   base64 text
//   else  the whole input is a plain backup document
// A file that is refused leaves the store exactly as it was and writes nothing; one that is
// accepted is written whole, reads back the same, and exports a backup that imports to the same
// backup again.
#include "core/clock.h"
#include "core/ids.h"
#include "fuzz_check.h"
#include "store/actions.h"
#include "store/app_store.h"
#include "store/backup.h"
#include "store/document_persister.h"
#include "store/envelope.h"
#include "store/local_store.h"
#include "store/state_fields.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

using namespace tavelo;
using tavelo::fuzz::check;

namespace {

// The passphrase of the envelope seeds.
constexpr std::string_view kPassphrase = "Søren's 🔐 key";
constexpr dates::Millis kNow = 1773135000000;

void checkBase64(std::string_view text) {
  const std::optional<envelope::Bytes> bytes = envelope::base64Decode(text);
  if (!bytes)
    return;
  const std::string again = envelope::base64Encode(bytes->data(), bytes->size());
  const std::optional<envelope::Bytes> back = envelope::base64Decode(again);
  check(back && *back == *bytes, "base64 bytes do not survive encoding again", again);
}

// Something in the store, so that "left as it was" means something.
void fillStore(AppStore& store) {
  addTag(store, "home");
  updateProfile(store, [](Profile& p) { p.name = "Asha"; });
  store.change([](const AppState& s) {
    AppState next = s;
    Note kept;
    kept.id = "n1";
    kept.title = "kept";
    next.notes = s.notes.prepended(kept);
    return next;
  });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  const char mode = text.empty() ? 'p' : text[0];
  if (mode == 'b') {
    checkBase64(text.substr(1));
    return 0;
  }
  if (mode == 'e')
    text.remove_prefix(1);

  FixedClock clock(kNow);
  SequentialIdGenerator ids;
  MemoryLocalStore local;
  AppStore store(clock, ids, &local);
  fillStore(store);
  const AppState before = store.state();
  const std::string beforeRows = assembleDocumentText(local.rows());
  const int writesBefore = local.documentWrites();

  const ImportResult result =
      mode == 'e' ? restoreBackupFile(store, text, kPassphrase) : importBackup(store, text);
  if (!result.ok) {
    check(!result.error.empty(), "a refused file gives no message");
    check(sameState(store.state(), before), "a refused file changed the state", result.error);
    check(local.documentWrites() == writesBefore &&
              assembleDocumentText(local.rows()) == beforeRows,
          "a refused file was written", result.error);
    return 0;
  }

  const std::string expected = serializeDocument(store.state(), true);
  check(serializeDocument(store.state(), false) == expected,
        "an imported record's cached text is not its fresh text", expected);
  check(assembleDocumentText(local.rows()) == expected,
        "the imported state is not what the rows hold", assembleDocumentText(local.rows()),
        expected);
  AppStore reloaded(clock, ids, &local);
  check(reloaded.loadKind() == LoadOutcome::Kind::Loaded &&
            serializeDocument(reloaded.state(), true) == expected,
        "the imported state does not read back", reloaded.loadProblem());

  // What was imported exports a backup that imports to the same backup.
  const std::string exported = exportBackup(store.state(), clock);
  MemoryLocalStore otherLocal;
  AppStore other(clock, ids, &otherLocal);
  const ImportResult again = importBackup(other, exported);
  check(again.ok, "an exported backup is refused", again.error);
  check(exportBackup(other.state(), clock) == exported,
        "an exported backup imports to another backup", exported,
        exportBackup(other.state(), clock));
  return 0;
}
