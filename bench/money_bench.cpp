// Ledger benchmarks: what a user feels when changing the range or a filter of a long ledger.
#include "core/dates.h"
#include "money/TransactionsPage.h"
#include "money/transactions.h"
#include "shell/ui/card_list.h"

#include <QApplication>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <random>
#include <string>

namespace tavelo {
namespace {

constexpr int kTransactions = 100000;
const char* const kCategories[] = {"Food & Dining", "Transport", "Shopping", "Utilities",
                                   "Housing",       "Groceries", "Salary"};

// Two and a half years of entries, newest created first as the store keeps them; `shuffled`
// puts the creation stamps out of order, as imports can, so the list must be sorted.
Collection<Transaction> ledger(bool shuffled) {
  std::mt19937 rng(11);
  std::vector<int> order(kTransactions);
  for (int i = 0; i < kTransactions; ++i)
    order[static_cast<std::size_t>(i)] = kTransactions - i;
  if (shuffled)
    std::shuffle(order.begin(), order.end(), rng);
  Collection<Transaction>::List nodes;
  nodes.reserve(kTransactions);
  const dates::Millis start = dates::parseIsoTimestamp("2024-01-01T08:00:00Z").value();
  for (int i = 0; i < kTransactions; ++i) {
    const int n = order[static_cast<std::size_t>(i)];
    const dates::Millis created = start + static_cast<dates::Millis>(n) * 800'000;
    Transaction t;
    t.id = "t" + std::to_string(n);
    t.type = n % 9 ? "expense" : "income";
    t.amount = static_cast<double>(rng() % 500000) / 100;
    t.category = kCategories[n % 7];
    t.note = n % 4 ? "Purchase number " + std::to_string(n) : "";
    t.date = dates::utcDateKey(created - (n % 5) * dates::kDayMs);
    t.createdAt = dates::isoTimestamp(created);
    nodes.push_back(std::make_shared<const Node<Transaction>>(std::move(t)));
  }
  return Collection<Transaction>(std::move(nodes));
}

// The two ranges a user flips between: a month, then a whole year with one category.
LedgerFilter filterFor(std::int64_t i) {
  LedgerFilter f;
  if (i % 2 == 0) {
    f.range = dateRangeFor("custom", 0, "2025-06-01", "2025-06-30");
  } else {
    f.range = dateRangeFor("custom", 0, "2025-01-01", "2025-12-31");
    f.category = "Transport";
    f.type = "expense";
  }
  return f;
}

void filterAndTotals(benchmark::State& state, bool shuffled) {
  const Collection<Transaction> all = ledger(shuffled);
  std::int64_t i = 0;
  for (auto _ : state) {
    const LedgerFilter f = filterFor(i++);
    benchmark::DoNotOptimize(ledgerRows(all, f));
    benchmark::DoNotOptimize(ledgerTotals(all, f.range));
  }
}

void BM_FilterAndTotals(benchmark::State& state) {
  filterAndTotals(state, false);
}
BENCHMARK(BM_FilterAndTotals)->Unit(benchmark::kMillisecond);

void BM_FilterAndTotalsUnsortedStamps(benchmark::State& state) {
  filterAndTotals(state, true);
}
BENCHMARK(BM_FilterAndTotalsUnsortedStamps)->Unit(benchmark::kMillisecond);

void BM_Categories(benchmark::State& state) {
  const Collection<Transaction> all = ledger(false);
  for (auto _ : state)
    benchmark::DoNotOptimize(ledgerCategories(all));
}
BENCHMARK(BM_Categories)->Unit(benchmark::kMillisecond);

// The filter, then the list view taking the new rows and painting once.
void BM_FilterAndModelReset(benchmark::State& state) {
  const Collection<Transaction> all = ledger(false);
  ui::CardList list(kLedgerRowHeight);
  list.resize(900, kLedgerRowHeight * 10);
  list.show();
  std::int64_t i = 0;
  for (auto _ : state) {
    const LedgerFilter f = filterFor(i++);
    // A new identity each time: every round resets, as a changed filter does.
    list.cards()->update(ui::ListIdentity().add(i),
                         [&] { return ledgerCards(all, ledgerRows(all, f), "₹"); });
    list.viewport()->repaint();
  }
}
BENCHMARK(BM_FilterAndModelReset)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tavelo

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
