// Search palette benchmark: one keystroke in the palette, from the changed text to the painted
// results, over a heavy household's store. A keystroke should stay within a frame (16 ms).
#include "app/application_views.h"
#include "core/clock.h"
#include "core/dates.h"
#include "core/ids.h"
#include "host/qt_platform.h"
#include "household.h"
#include "overlays/SearchPalette.h"
#include "shell/app_shell.h"
#include "shell/theme.h"
#include "store/app_store.h"

#include <QApplication>
#include <QLineEdit>
#include <benchmark/benchmark.h>
#include <memory>
#include <string>

namespace tavelo {
namespace {

constexpr const char* kNow = "2026-03-10T09:30:00Z";

struct Window {
  Window() {
    store.replace(bench::household(dates::utcDateKey(clock.now())));
    shell.resize(1200, 800);
    shell.show();
    shell.setSearchOpen(true);
    QApplication::processEvents();
    palette = qobject_cast<SearchPalette*>(shell.searchView());
  }

  FixedClock clock{dates::parseIsoTimestamp(kNow).value()};
  SequentialIdGenerator ids;
  AppStore store{clock, ids};
  QtPlatform platform{nullptr, [] {}};
  AppShell shell{store, platform};
  SearchPalette* palette = nullptr;
};

std::unique_ptr<Window> shared;
Window& window() {
  if (!shared)
    shared = std::make_unique<Window>();
  return *shared;
}

// Types `typed` one key at a time, over and over; each iteration is one key.
void typeKeys(benchmark::State& state, const std::string& typed) {
  Window& w = window();
  if (!w.palette) {
    state.SkipWithError("the search palette did not open");
    return;
  }
  QLineEdit* field = w.palette->field();
  field->clear();
  std::size_t at = 0;
  for (auto _ : state) {
    if (at == typed.size()) {
      state.PauseTiming();
      field->clear();
      at = 0;
      state.ResumeTiming();
    }
    field->insert(QString(QChar(typed[at++])));
    w.palette->repaint();
  }
  state.counters["results"] = static_cast<double>(w.palette->shown().size());
}

} // namespace
} // namespace tavelo

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  tavelo::applyTheme(false);
  tavelo::registerApplicationViews();
  // A text that matches many records (the search stops at each kind's cap), and one that matches
  // none (every record of every kind is read).
  const std::pair<const char*, const char*> texts[] = {{"Matching", "purchase number 4"},
                                                       {"Nothing", "qzxv wkjy"}};
  for (const auto& [name, typed] : texts)
    benchmark::RegisterBenchmark(
        (std::string("BM_SearchKeystroke/") + name).c_str(),
        [typed = std::string(typed)](benchmark::State& s) { tavelo::typeKeys(s, typed); })
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(5);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  tavelo::shared.reset();
  return 0;
}
