/*
 * Holds the application state, swaps it as a whole and keeps the saved document in step. The
 * normal path is change(): it builds the next state, tells the listeners if anything differs, then
 * writes. replace() swaps and notifies without writing, which lets a failed restore be undone.
 * Both go through notify(), during which a listener may change the state again.
 */
#include "app_store.h"

#include "core/clock.h"
#include "core/dates.h"
#include "core/ids.h"
#include "crash_log.h"

#include <algorithm>
#include <exception>

namespace tavelo {

AppStore::AppStore(const Clock& clock, IdGenerator& ids, LocalStore* store)
    : clock_(clock), ids_(ids), store_(store) {
  const AppState defaults;
  state_ = defaults;
  if (!store_)
    return;
  persister_ = std::make_unique<DocumentPersister>(*store_, clock_);
  LoadOutcome outcome = persister_->load(defaults);
  loadKind_ = outcome.kind;
  loadProblem_ = outcome.problem;
  // Detaching here makes the session memory-only: persistent() turns false, nothing is written and
  // the defaults stay in place.
  if (outcome.kind == LoadOutcome::Kind::Unavailable) {
    persister_.reset();
    store_ = nullptr;
    return;
  }
  state_ = outcome.state;
}

std::string AppStore::newId() {
  return ids_.next(clock_.now());
}

std::string AppStore::nowTimestamp() const {
  return dates::isoTimestamp(clock_.now());
}

AppStore::Unsubscribe AppStore::observe(Listener listener) {
  const std::uint64_t id = nextListener_++;
  listeners_.push_back(Entry{id, std::make_shared<Listener>(std::move(listener))});
  return [this, id, alive = std::weak_ptr<int>(alive_)] {
    if (alive.expired())
      return;
    std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
  };
}

void AppStore::notify(const AppState& next, const AppState& previous) {
  // Listeners may subscribe or unsubscribe while being called; work on a copy.
  const std::vector<Entry> current = listeners_;
  std::string failure;
  bool failed = false;
  for (const Entry& e : current) {
    // The copy may hold a listener that an earlier one in this round has removed; it must not be
    // called any more.
    const bool stillThere = std::any_of(listeners_.begin(), listeners_.end(),
                                        [&](const Entry& l) { return l.id == e.id; });
    if (!stillThere)
      continue;
    // One view failing must not leave the ones after it showing the old state.
    try {
      (*e.fn)(next, previous);
    } catch (const std::exception& x) {
      if (!failed)
        failure = x.what();
      failed = true;
    } catch (...) {
      failed = true;
    }
  }
  if (failed)
    throw ListenerFailure(failure);
}

void AppStore::replace(AppState next) {
  const AppState previous = std::exchange(state_, std::move(next));
  const AppState now = state_;
  notify(now, previous);
}

void AppStore::change(const std::function<AppState(const AppState&)>& fn) {
  AppState next = fn(state_);
  const AppState previous = std::exchange(state_, std::move(next));
  // A copy, because a listener that calls change() itself swaps state_ while this round still
  // refers to the value.
  const AppState now = state_;
  std::exception_ptr listenerFailure;
  if (!sameState(now, previous)) {
    try {
      notify(now, previous);
    } catch (...) {
      // The change stands; it must reach the disk even if a view failed to redraw.
      listenerFailure = std::current_exception();
    }
  }
  if (persister_) {
    // Compared with the key after the write, so the crash entry is made once, by the write that
    // sets the old data aside.
    const bool firstWrite = persister_->keptAsideKey() == std::nullopt;
    // Runs even when nothing changed, which gives data left over from a failed write another try.
    // It takes state_ rather than now, so a change made by a listener is not overwritten with an
    // older value.
    persister_->write(state_);
    if (firstWrite && persister_->keptAsideKey()) {
      recordCrash(*store_, clock_,
                  CrashEntry{"sync",
                             "The saved data could not be read at start (" + loadProblem_ +
                                 "); it was kept aside under \"" + *persister_->keptAsideKey() +
                                 "\" and Tavelo started with its defaults.",
                             std::nullopt, std::nullopt, ""});
    }
  }
  // Reached only if the write did not throw; otherwise the caller gets the write error instead of
  // the listener's.
  if (listenerFailure)
    std::rethrow_exception(listenerFailure);
}

} // namespace tavelo
