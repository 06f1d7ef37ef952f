#pragma once

#include "app_state.h"
#include "document_persister.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace tavelo {

class Clock;
class IdGenerator;

// A listener (a view following the state) failed. Every other listener has still been told of the
// change, and the change stands and is written; the message is the first failure's.
struct ListenerFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The single application state and its persistence. Every change replaces the state, notifies the
// listeners (in the order they registered, with the new and the previous state) and then writes
// what changed before returning. A failed write leaves the change in memory and is thrown out of
// the action as StoreWriteError; the next successful write saves it too.
class AppStore {
public:
  using Listener = std::function<void(const AppState& next, const AppState& previous)>;
  using Unsubscribe = std::function<void()>;

  // Without a local store the state lives in memory only.
  AppStore(const Clock& clock, IdGenerator& ids, LocalStore* store = nullptr);
  AppStore(const AppStore&) = delete;
  AppStore& operator=(const AppStore&) = delete;

  // How loading went (once, at construction).
  const LoadOutcome::Kind& loadKind() const { return loadKind_; }
  const std::string& loadProblem() const { return loadProblem_; }
  bool persistent() const { return persister_ != nullptr; }

  const AppState& state() const { return state_; }
  Unsubscribe observe(Listener listener);

  void change(const std::function<AppState(const AppState&)>& fn);
  void replace(AppState next);

  const Clock& clock() const { return clock_; }
  std::string newId();
  std::string nowTimestamp() const;
  LocalStore* localStore() const { return store_; }
  // Expires when the store goes (a reload builds a new one): what answers later, from the system
  // bus or a timer, checks it before touching the store.
  std::weak_ptr<const int> lifetime() const { return alive_; }

private:
  void notify(const AppState& next, const AppState& previous);

  const Clock& clock_;
  IdGenerator& ids_;
  LocalStore* store_;
  std::unique_ptr<DocumentPersister> persister_;
  AppState state_;
  LoadOutcome::Kind loadKind_ = LoadOutcome::Kind::Empty;
  std::string loadProblem_;
  struct Entry {
    std::uint64_t id;
    std::shared_ptr<Listener> fn;
  };
  std::vector<Entry> listeners_;
  std::uint64_t nextListener_ = 1;
  // Lets an unsubscribe that outlives the store do nothing instead of touching freed memory.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

// Removes its listener when it goes away (for views).
class Observation {
public:
  Observation() = default;
  explicit Observation(AppStore::Unsubscribe off) : off_(std::move(off)) {}
  Observation(Observation&& o) noexcept : off_(std::exchange(o.off_, nullptr)) {}
  Observation& operator=(Observation&& o) noexcept {
    reset();
    off_ = std::exchange(o.off_, nullptr);
    return *this;
  }
  ~Observation() { reset(); }
  void reset() {
    if (off_)
      std::exchange(off_, nullptr)();
  }

private:
  AppStore::Unsubscribe off_;
};

} // namespace tavelo
