// A store whose disk is full: every change stays in memory and is thrown out as StoreWriteError,
// the file keeps the last document that was written whole, and the first write that succeeds
// again saves everything.
#include "change_stream.h"
#include "host/sqlite_local_store.h"
#include "store/actions.h"
#include "store/backup.h"
#include "store/crash_log.h"
#include "store/document_persister.h"
#include "store/state_fields.h"

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

namespace tavelo::reliability {
namespace {

constexpr dates::Millis kStart = 1773135000000; // 2026-03-10T09:30:00Z

// An SQLite VFS over the default one whose disk holds only `freeBytes` more bytes (-1: no limit).
// A write that would grow a file beyond that fails with SQLITE_FULL, as on a full disk; writes
// within a file's present size still succeed.
class FullDiskVfs {
public:
  // Shared by all files opened through this VFS, the database and its side files alike, as they
  // would share one disk. It is static so that the SQLite callbacks and the tests can reach it
  // without an object. It shrinks as files grow, and truncating a file gives nothing back.
  static inline std::int64_t freeBytes = -1;

  // Starts from a copy of the default VFS, so whatever is not replaced below behaves as usual. The
  // last argument of the register call makes this one the default, which is how stores opened by
  // plain path end up here; a connection opened earlier would keep the old VFS.
  FullDiskVfs() {
    base_ = sqlite3_vfs_find(nullptr);
    vfs_ = *base_;
    vfs_.zName = "tavelo-full-disk";
    // SQLite allocates this many bytes for each open file: our wrapper, with room right behind it
    // for the base VFS's own file object.
    vfs_.szOsFile = static_cast<int>(sizeof(File)) + base_->szOsFile;
    vfs_.pAppData = this;
    vfs_.xOpen = &open;
    sqlite3_vfs_register(&vfs_, 1);
    freeBytes = -1;
  }
  // SQLite holds a pointer to `vfs_`, so connections must be closed before this runs. The tests
  // declare the VFS as their first local, which makes it the last one destroyed.
  ~FullDiskVfs() {
    sqlite3_vfs_unregister(&vfs_);
    freeBytes = -1;
  }
  // A copy would carry a `pAppData` that still points at the first object, and SQLite knows that
  // one's address only.
  FullDiskVfs(const FullDiskVfs&) = delete;
  FullDiskVfs& operator=(const FullDiskVfs&) = delete;

private:
  // `base` has to be the first member: SQLite passes its address around as a plain
  // `sqlite3_file*`, and the casts here turn that back into a `File*`.
  struct File {
    sqlite3_file base;
    sqlite3_file* real;
  };

  static sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

  static int open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* out) {
    auto* self = static_cast<FullDiskVfs*>(vfs->pAppData);
    auto* f = reinterpret_cast<File*>(file);
    // The base file object lives in the bytes directly after the wrapper, reserved through
    // `szOsFile`. Nothing is allocated, so nothing needs freeing on close.
    f->real = reinterpret_cast<sqlite3_file*>(f + 1);
    // The base VFS is passed itself, not our copy, so that its open function finds its own
    // `pAppData` there.
    const int rc = self->base_->xOpen(self->base_, name, f->real, flags, out);
    // SQLite calls `xClose` after an open, even a failed one, if `pMethods` is set. Mirroring the
    // base file's choice keeps that call from reaching a file with no methods.
    f->base.pMethods = f->real->pMethods ? &kMethods : nullptr;
    return rc;
  }

  // Charges a write by how far it moves the end of the file. With 8192 bytes in the file, 4096
  // more at offset 8192 is a growth of 4096, refused if 2000 are free; the same write at offset
  // 4096 is a growth of 0 and passes. A refused write stores no part of its data and costs
  // nothing.
  static int write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    if (freeBytes >= 0) {
      sqlite3_int64 size = 0;
      if (const int rc = real(f)->pMethods->xFileSize(real(f), &size); rc != SQLITE_OK)
        return rc;
      const sqlite3_int64 growth = offset + amount - size;
      if (growth > freeBytes)
        return SQLITE_FULL;
      // Growth is negative for a write that ends inside the file; subtracting that would hand out
      // free space.
      if (growth > 0)
        freeBytes -= growth;
    }
    return real(f)->pMethods->xWrite(real(f), data, amount, offset);
  }

  // The entries are matched to SQLite's struct by position, so their order must not change.
  // Version 3 says that the shared memory and fetch functions are there too. All but `write`
  // simply pass the call on to the real file.
  static constexpr sqlite3_io_methods kMethods = {
      3,
      [](sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); },
      [](sqlite3_file* f, void* d, int n, sqlite3_int64 o) {
        return real(f)->pMethods->xRead(real(f), d, n, o);
      },
      &write,
      [](sqlite3_file* f, sqlite3_int64 n) { return real(f)->pMethods->xTruncate(real(f), n); },
      [](sqlite3_file* f, int flags) { return real(f)->pMethods->xSync(real(f), flags); },
      [](sqlite3_file* f, sqlite3_int64* n) { return real(f)->pMethods->xFileSize(real(f), n); },
      [](sqlite3_file* f, int l) { return real(f)->pMethods->xLock(real(f), l); },
      [](sqlite3_file* f, int l) { return real(f)->pMethods->xUnlock(real(f), l); },
      [](sqlite3_file* f, int* r) { return real(f)->pMethods->xCheckReservedLock(real(f), r); },
      [](sqlite3_file* f, int op, void* a) {
        return real(f)->pMethods->xFileControl(real(f), op, a);
      },
      [](sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); },
      [](sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); },
      [](sqlite3_file* f, int page, int size, int extend, void volatile** p) {
        return real(f)->pMethods->xShmMap(real(f), page, size, extend, p);
      },
      [](sqlite3_file* f, int offset, int n, int flags) {
        return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
      },
      [](sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); },
      [](sqlite3_file* f, int del) { return real(f)->pMethods->xShmUnmap(real(f), del); },
      [](sqlite3_file* f, sqlite3_int64 o, int n, void** p) {
        return real(f)->pMethods->xFetch(real(f), o, n, p);
      },
      [](sqlite3_file* f, sqlite3_int64 o, void* p) {
        return real(f)->pMethods->xUnfetch(real(f), o, p);
      },
  };

  // Belongs to SQLite and is not freed here.
  sqlite3_vfs* base_;
  sqlite3_vfs vfs_;
};

// About 65 bytes once written, so that 800 of them come to some 50 KB, more than the largest room
// the test below allows.
JsonRecord note(const std::string& id) {
  return json::Object{{"id", id}, {"title", "a note of some length " + id}, {"amount", 12.5}};
}

// Adds all records in one change, so they are saved together or not at all. Ids run from prefix0
// to prefix(count-1).
void appendTemplates(AppStore& store, const std::string& prefix, int count) {
  store.change([&](const AppState& s) {
    AppState next = s;
    for (int i = 0; i < count; ++i)
      next.templates = next.templates.appended(note(prefix + std::to_string(i)));
    return next;
  });
}

// `applied` is asked whether or not `change` threw, since a failed write must not take the change
// out of memory.
struct Step {
  const char* what;
  std::function<void(AppStore&)> change;
  std::function<bool(const AppState&)> applied; // the change is in memory
};

// The steps run in this order on one store and build on each other: 900 is the 100 records saved
// beforehand plus these 800, and "first7" is one of those 100. The large step comes first to use
// up the disk; the small ones then may or may not fit.
const std::vector<Step>& steps() {
  static const std::vector<Step> all = {
      {"800 new records", [](AppStore& s) { appendTemplates(s, "big", 800); },
       [](const AppState& s) { return s.templates.size() == 900; }},
      {"theme", [](AppStore& s) { setTheme(s, "light"); },
       [](const AppState& s) { return s.theme == "light"; }},
      {"remove a note",
       [](AppStore& s) {
         s.change([](const AppState& st) {
           AppState next = st;
           next.templates = st.templates.removedById("first7");
           return next;
         });
       },
       [](const AppState& s) { return s.templates.findById("first7") == nullptr; }},
      {"profile", [](AppStore& s) { updateProfile(s, [](Profile& p) { p.name = "Asha"; }); },
       [](const AppState& s) { return s.profile->name == "Asha"; }},
  };
  return all;
}

TEST(DiskFull, ChangesStayInMemoryUntilAWriteSucceedsWhereverTheDiskFillsUp) {
  FullDiskVfs vfs;
  // From no room at all to room for part of the large change, so that the disk fills up at
  // different points of a transaction.
  for (std::int64_t room : {0, 2000, 9000, 17000, 30000}) {
    SCOPED_TRACE("room " + std::to_string(room));
    // A new folder per room, so that the file's size and contents before the limit are the same in
    // each round.
    TempFolder folder("disk-full");
    const auto file = folder.path() / "tavelo.db";
    FixedClock clock(kStart);
    PrefixedIds ids("id");
    SqliteLocalStore local(file);
    AppStore store(clock, ids, &local);
    appendTemplates(store, "first", 100);
    // What the file must hold at any moment: the state as of the last write that did not throw.
    std::string durable = serializeDocument(store.state(), true);

    // Set after the first 100 records are saved, and not topped up between the steps.
    FullDiskVfs::freeBytes = room;
    int failures = 0;
    for (const Step& step : steps()) {
      SCOPED_TRACE(step.what);
      try {
        step.change(store);
        // Reached only if the write succeeded. The text is that of the whole state, so changes
        // from earlier failed steps must now be in the file as well.
        durable = serializeDocument(store.state(), true);
      } catch (const StoreWriteError&) {
        ++failures;
      }
      EXPECT_TRUE(step.applied(store.state()));
      ASSERT_EQ(firstDifference(storedDocumentText(file), durable), "");
    }
    EXPECT_GE(failures, 1) << "the disk never filled up, so nothing was tested";

    FullDiskVfs::freeBytes = -1;
    // Lifting the limit writes nothing by itself; it takes another change to bring the file up to
    // date.
    setModule(store, "money");
    const std::string expected = serializeDocument(store.state(), true);
    EXPECT_EQ(firstDifference(storedDocumentText(file), expected), "");
    EXPECT_EQ(integrityCheck(file), "ok");
    SqliteLocalStore again(file);
    AppStore reopened(clock, ids, &again);
    EXPECT_EQ(reopened.loadKind(), LoadOutcome::Kind::Loaded);
    EXPECT_EQ(firstDifference(serializeDocument(reopened.state(), true), expected), "");
  }
}

TEST(DiskFull, ADamagedDocumentIsKeptAsideByTheFirstWriteThatSucceeds) {
  FullDiskVfs vfs;
  TempFolder folder("disk-full-aside");
  const auto file = folder.path() / "tavelo.db";
  FixedClock clock(kStart);
  // The store is closed at the end of this block, before its file is edited through a plain SQLite
  // connection.
  PrefixedIds ids("id");
  {
    SqliteLocalStore local(file);
    AppStore store(clock, ids, &local);
    updateProfile(store, [](Profile& p) { p.name = "Asha"; });
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  // Cuts the profile's JSON off after `{"name":`, which no parser can complete, and leaves the
  // other rows alone.
  ASSERT_EQ(sqlite3_exec(db, "UPDATE doc_field SET json = '{\"name\":' WHERE name = 'profile'",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  const std::string damaged = storedDocumentText(file);

  SqliteLocalStore local(file);
  AppStore store(clock, ids, &local);
  ASSERT_EQ(store.loadKind(), LoadOutcome::Kind::Unreadable);
  FullDiskVfs::freeBytes = 0;
  EXPECT_THROW(setTheme(store, "light"), StoreWriteError);
  EXPECT_EQ(firstDifference(storedDocumentText(file), damaged), "")
      << "nothing replaced the damaged document yet";

  // The key read below ends in the start time plus this one second, 09:30:01.000Z. That shows the
  // damaged text was put aside by the write that succeeded, not at loading or by the failed
  // attempt.
  clock.advance(1000);
  FullDiskVfs::freeBytes = -1;
  setModule(store, "money");
  EXPECT_EQ(firstDifference(storedDocumentText(file), serializeDocument(store.state(), true)), "");
  EXPECT_EQ(local.readText("tavelo-store-v3.unreadable.2026-03-10T09:30:01.000Z"), damaged);
  const std::vector<CrashEntry> log = readCrashLog(local);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].kind, "sync");
}

// A restore replaces everything at once; if that cannot be written, keeping it in memory would let
// the user's next change write the backup over their data. It is undone instead.
TEST(DiskFull, ARestoreThatCannotBeWrittenLeavesTheDataAsItWas) {
  FullDiskVfs vfs;
  TempFolder folder("disk-full-restore");
  const auto file = folder.path() / "tavelo.db";
  FixedClock clock(kStart);
  PrefixedIds ids("id");
  // Has no local store behind it, so it lives in memory and serves just to produce the backup
  // text.
  AppStore other(clock, ids);
  updateProfile(other, [](Profile& p) { p.name = "From the backup"; });
  appendTemplates(other, "backup", 30);
  const std::string backup = exportBackup(other.state(), clock);

  SqliteLocalStore local(file);
  AppStore store(clock, ids, &local);
  updateProfile(store, [](Profile& p) { p.name = "Asha"; });
  appendTemplates(store, "mine", 5);
  const std::string mine = serializeDocument(store.state(), true);
  int told = 0;
  auto off = store.observe([&](const AppState&, const AppState&) { ++told; });

  FullDiskVfs::freeBytes = 0;
  EXPECT_THROW(importBackup(store, backup), StoreWriteError);
  EXPECT_EQ(firstDifference(serializeDocument(store.state(), true), mine), "");
  // Observers are told about the undoing as a change of its own, so a view that drew the restored
  // data draws the old data again.
  EXPECT_EQ(told, 2) << "views saw the restore and then its undoing";
  off();

  FullDiskVfs::freeBytes = -1;
  // This saves the whole state. Had the restore stayed in memory, the file would now hold the
  // backup's name and 30 records instead of "Asha" and 5.
  setTheme(store, "light"); // the user's next change
  EXPECT_EQ(store.state().profile->name, "Asha");
  EXPECT_EQ(store.state().templates.size(), 5u);
  EXPECT_EQ(firstDifference(storedDocumentText(file), serializeDocument(store.state(), true)), "");
  SqliteLocalStore again(file);
  AppStore reopened(clock, ids, &again);
  EXPECT_EQ(reopened.state().profile->name, "Asha");
  EXPECT_EQ(reopened.state().templates.size(), 5u);
}

// The same with the kernel refusing to grow the files (a file size limit in a child process), so
// that SQLite meets a real failing write() rather than a simulated one.
void fileSizeLimitScenario(const std::filesystem::path& folder) {
  auto fail = [](const std::string& what) {
    std::fprintf(stderr, "%s\n", what.c_str());
    std::fflush(stderr);
    _exit(1);
  };
  const auto file = folder / "tavelo.db";
  FixedClock clock(kStart);
  PrefixedIds ids("id");
  SqliteLocalStore local(file);
  AppStore store(clock, ids, &local);
  appendTemplates(store, "first", 100);
  const std::string saved = serializeDocument(store.state(), true);

  // The limit holds for each file separately, so it is set to the size of the largest one: none
  // can then grow beyond that.
  std::uintmax_t largest = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    largest = std::max(largest, entry.file_size());
  // By default this signal ends the process when a write passes the limit. Ignored, it lets
  // write() return an error that SQLite can handle.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  // Only the soft limit is changed. The hard one stays, so an ordinary process may raise the soft
  // one again afterwards.
  const rlim_t unlimited = limit.rlim_cur;
  limit.rlim_cur = static_cast<rlim_t>(largest);
  setrlimit(RLIMIT_FSIZE, &limit);
  bool threw = false;
  try {
    appendTemplates(store, "big", 400);
  } catch (const StoreWriteError&) {
    threw = true;
  }
  if (!threw)
    fail("a write past the file size limit did not throw StoreWriteError");
  if (store.state().templates.size() != 500)
    fail("the change is not kept in memory");
  if (storedDocumentText(file) != saved)
    fail("the failed write changed the stored document");

  limit.rlim_cur = unlimited;
  setrlimit(RLIMIT_FSIZE, &limit);
  setTheme(store, "light");
  if (storedDocumentText(file) != serializeDocument(store.state(), true))
    fail("the next write did not save everything");
  if (integrityCheck(file) != "ok")
    fail("the database is damaged");
  std::fprintf(stderr, "file size limit scenario passed\n");
  std::fflush(stderr);
  _exit(0);
}

// The lowered limit and the ignored signal end with the child. It leaves through _exit, which
// skips destructors, so the folder is still removed by the parent alone.
TEST(DiskFull, AFileSizeLimitFailsTheWriteAndTheNextWriteCatchesUp) {
  TempFolder folder("fsize");
  EXPECT_EXIT(fileSizeLimitScenario(folder.path()), ::testing::ExitedWithCode(0),
              "file size limit scenario passed");
}

} // namespace
} // namespace tavelo::reliability
