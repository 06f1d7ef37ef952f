// Reminder list benchmarks: opening the page with a long list, and ticking one reminder off.
#include "core/clock.h"
#include "core/dates.h"
#include "core/ids.h"
#include "host/qt_platform.h"
#include "routine/RemindersPage.h"
#include "routine/reminders.h"
#include "shell/app_shell.h"
#include "shell/theme.h"
#include "store/app_store.h"

#include <QApplication>
#include <QScrollArea>
#include <benchmark/benchmark.h>
#include <memory>
#include <string>

namespace tavelo {
namespace {

const char* const kCategories[] = {"personal", "family", "work",  "health",
                                   "finance",  "other",  "Chores"};
const char* const kTypes[] = {"event", "task", "birthday"};
const char* const kRecurrences[] = {"none", "none", "weekly", "monthly", "none", "yearly"};

// Reminders spread over two years around "now", a fifth of them done, some with a time, a
// recurrence or pictures (placeholders: the list only counts them).
Collection<Reminder> reminders(int count) {
  Collection<Reminder>::List nodes;
  nodes.reserve(static_cast<std::size_t>(count));
  const dates::Millis start = dates::parseIsoTimestamp("2025-03-01T08:00:00Z").value();
  for (int i = 0; i < count; ++i) {
    Reminder r;
    r.id = "r" + std::to_string(i);
    r.title = "Reminder number " + std::to_string(i);
    r.category = kCategories[i % 7];
    r.type = kTypes[i % 3];
    r.date = dates::utcDateKey(start + static_cast<dates::Millis>((i * 37) % 730) * dates::kDayMs);
    if (i % 4 == 0)
      r.time = "09:30";
    r.recurrence = kRecurrences[i % 6];
    r.isCompleted = i % 5 == 0;
    if (i % 50 == 0)
      r.images = {"data:image/jpeg;base64,AA", "data:image/jpeg;base64,AB"};
    r.createdAt = "2025-03-01T08:00:00.000Z";
    nodes.push_back(std::make_shared<const Node<Reminder>>(std::move(r)));
  }
  return Collection<Reminder>(std::move(nodes));
}

// A store holding `count` reminders, the window's shell and a scroll area as the shell gives a
// page, shown at a common window size.
struct Window {
  explicit Window(int count) {
    AppState s = store.state();
    s.reminders = reminders(count);
    store.replace(s);
    area.setWidgetResizable(true);
    area.resize(1100, 800);
    area.show();
  }
  void open() {
    area.setWidget(new RemindersPage(context));
    area.viewport()->repaint();
  }
  void close() {
    delete area.takeWidget();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  FixedClock clock{dates::parseIsoTimestamp("2026-03-10T09:30:00Z").value()};
  SequentialIdGenerator ids;
  AppStore store{clock, ids};
  QtPlatform platform{nullptr, [] {}};
  AppShell shell{store, platform};
  PageContext context{store, platform, shell};
  QScrollArea area;
};

void BM_OpenPage(benchmark::State& state) {
  Window window(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    window.open();
    state.PauseTiming();
    window.close();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenPage)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

// The store change, the page following it and the next paint.
void BM_ToggleOne(benchmark::State& state) {
  Window window(static_cast<int>(state.range(0)));
  window.open();
  const std::string id = "r" + std::to_string(state.range(0) / 2 + 1);
  for (auto _ : state) {
    toggleReminder(window.store, id);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    window.area.viewport()->repaint();
  }
  window.close();
}
BENCHMARK(BM_ToggleOne)->Arg(5000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tavelo

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  tavelo::applyTheme(false);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
