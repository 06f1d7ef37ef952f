// Page benchmark: every page of the application opened on a heavy household's store, as the shell
// opens it (built, laid out at a common window size and painted once). Add each new page here.
#include "app/application_views.h"
#include "core/clock.h"
#include "core/dates.h"
#include "core/ids.h"
#include "host/qt_platform.h"
#include "household.h"
#include "money/ReportsPage.h"
#include "shell/app_shell.h"
#include "shell/page_registry.h"
#include "shell/theme.h"
#include "shell/ui/widgets.h"
#include "store/app_store.h"

#include <QApplication>
#include <QPushButton>
#include <QScrollArea>
#include <benchmark/benchmark.h>
#include <memory>
#include <string>

namespace tavelo {
namespace {

// Page id → the view the shell builds for it.
const char* const kPages[] = {
    "medications", "sleep",      "weight",       "money",   "subscriptions", "reminders",
    "goals",       "journal",    "reflect",      "notes",   "habits",        "timer",
    "settings",    "finance",    "baby",         "calm",    "emergency",     "diet",
    "workouts",    "move",       "travel",       "events",  "calendar",      "repeats",
    "my-day",      "vehicle",    "wealth",       "owed",    "net-worth",     "forecast",
    "outflows",    "alerts",     "vault",        "reports", "health-home",   "body",
    "care",        "money-home", "routine-home",
};

constexpr const char* kNow = "2026-03-10T09:30:00Z";

struct Window {
  Window() {
    store.replace(bench::household(dates::utcDateKey(clock.now())));
    area.setWidgetResizable(true);
    area.resize(1200, 800);
    area.show();
  }
  void open(const PageFactory& factory) {
    // Built where it is shown, as the shell builds it.
    const ui::PageHostScope host(area.viewport());
    area.setWidget(factory(context));
    area.viewport()->repaint();
  }
  // Between two pages the shell's event loop runs: whatever the page posted (layout and update
  // requests, deferred deletes, zero timers) is dealt with before the next one opens, instead of
  // piling up for the rest of the run.
  void close() {
    delete area.takeWidget();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
  }

  FixedClock clock{dates::parseIsoTimestamp(kNow).value()};
  SequentialIdGenerator ids;
  AppStore store{clock, ids};
  QtPlatform platform{nullptr, [] {}};
  AppShell shell{store, platform};
  PageContext context{store, platform, shell};
  QScrollArea area;
};

// Made on first use and gone before the application object is (see main).
std::unique_ptr<Window> shared;
Window& window() {
  if (!shared)
    shared = std::make_unique<Window>();
  return *shared;
}

void openPage(benchmark::State& state, const std::string& pageId) {
  const PageFactory* factory = findPageView(pageId);
  if (!factory) {
    state.SkipWithError(("no view for " + pageId).c_str());
    return;
  }
  Window& w = window();
  for (auto _ : state) {
    w.open(*factory);
    state.PauseTiming();
    w.close();
    state.ResumeTiming();
  }
}

// The reports page opened and shown on each of its tabs: every figure it has, drawn.
void openReportTabs(benchmark::State& state) {
  const PageFactory* factory = findPageView("reports");
  if (!factory) {
    state.SkipWithError("no view for reports");
    return;
  }
  Window& w = window();
  for (auto _ : state) {
    w.open(*factory);
    auto* page = qobject_cast<ReportsPage*>(w.area.widget());
    for (const char* tab : {"routine", "health"}) {
      page->tabs()->buttonFor(tab)->click();
      w.area.viewport()->repaint();
    }
    state.PauseTiming();
    w.close();
    state.ResumeTiming();
  }
}

} // namespace
} // namespace tavelo

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  tavelo::applyTheme(false);
  tavelo::registerApplicationViews();
  for (const char* page : tavelo::kPages)
    benchmark::RegisterBenchmark((std::string("BM_OpenPage/") + page).c_str(),
                                 [page](benchmark::State& s) { tavelo::openPage(s, page); })
        ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_OpenPage/reports-all-tabs", tavelo::openReportTabs)
      ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  tavelo::shared.reset();
  return 0;
}
