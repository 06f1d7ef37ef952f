/*
 * Searches again on each change of the text and shows the results as cards under the field.
 * refresh does the central work: it refills results_, gives the list a copy and highlights the
 * first row. Clicks and Enter both end in choose, which looks the row up in results_ and opens its
 * page. Cards are known by their row number alone, so results_ and the list have to be replaced
 * together.
 */
#include "SearchPalette.h"

#include "shell/app_shell.h"
#include "shell/ui/card_list.h"
#include "shell/ui/widgets.h"
#include "store/actions.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace tavelo {

namespace {
constexpr int kRowHeight = 56;
// Whole-number division: 400 / 56 gives 7 rows, 392 pixels high.
constexpr int kMostVisibleRows = 400 / kRowHeight; // the list is at most 400 pixels high
} // namespace

using ui::qs;

SearchPalette::SearchPalette(PageContext& context)
    : ui::Dialog(&context.shell, "Search"), store_(context.store) {
  setHeaderShown(false);
  setFooterShown(false);
  setMaximumCardWidth(600);

  auto* top = ui::row(10);
  top->setContentsMargins(0, 10, 0, 6);
  top->addWidget(ui::label(qs("🔍"), "text-lg"));
  field_ = new QLineEdit();
  field_->setPlaceholderText(qs("Search everything…"));
  field_->setAccessibleName("Search");
  // The filter sees the keys before the field does, so Up, Down and Enter can drive the list while
  // the user goes on typing.
  field_->installEventFilter(this);
  top->addWidget(field_, 1);
  closeButton_ = ui::button(qs("⌘K"), "btn btn-ghost btn-xs", nullptr, "Close search");
  connect(closeButton_, &QPushButton::clicked, this, &Dialog::close);
  top->addWidget(closeButton_);
  body()->addLayout(top);

  emptyLine_ = ui::label({}, "text-sm text-3");
  emptyLine_->setTextFormat(Qt::PlainText);
  emptyLine_->setAlignment(Qt::AlignCenter);
  emptyLine_->setWordWrap(true);
  emptyLine_->setContentsMargins(0, 18, 0, 18);
  body()->addWidget(emptyLine_);

  list_ = new ui::CardList(kRowHeight);
  list_->setVisibleRows(kMostVisibleRows);
  list_->setAccessibleName("Search results");
  list_->setAccessibleDescription(
      "Up and Down choose a result in the search field; Enter opens it");
  body()->addWidget(list_);
  // The ids are the row numbers written in refresh, so std::stoi reads them back.
  connect(list_, &ui::CardList::rowActivated, this,
          [this](const std::string& id) { choose(std::stoi(id)); });

  connect(field_, &QLineEdit::textChanged, this, [this] { refresh(); });
  // Records that change while it is open (a reminder due, a sync) show at once.
  observation_ = Observation(store_.observe([this](const AppState&, const AppState&) {
    // Spaces alone count as empty here; a store change then leaves the palette as it is.
    if (!field_->text().trimmed().isEmpty())
      refresh();
  }));
  refresh();
  // The large lists' texts are lowered once, just after the palette shows and before a key can
  // be typed, so that no keystroke waits for it.
  QTimer::singleShot(0, this, [this] { cache_.warm(store_.state()); });
}

void SearchPalette::refresh() {
  const QString typed = field_->text();
  results_ = searchResults(store_.state(), typed.toStdString(), &cache_);
  const std::string empty = searchEmptyText(typed.toStdString(), results_.size());
  emptyLine_->setText(qs(empty));
  emptyLine_->setVisible(!empty.empty());
  list_->setVisible(!results_.empty());
  // The card functions capture this copy by value, so a card described later does not depend on
  // what results_ holds by then.
  const std::vector<SearchResult> rows = results_;
  // Row ids start again at "0" for each search and cannot tell two result lists apart; the rising
  // generation gives each one its own identity.
  list_->cards()->update(ui::ListIdentity().add(static_cast<std::int64_t>(++generation_)), [rows] {
    ui::CardSource source;
    source.count = static_cast<int>(rows.size());
    source.id = [](int row) { return std::to_string(row); };
    source.describe = [rows](int row) {
      const SearchResult& r = rows[static_cast<std::size_t>(row)];
      const QColor colour(qs(r.colour));
      ui::CardRow card;
      card.id = std::to_string(row);
      card.icon = qs(r.icon);
      card.iconColour = colour;
      card.title = qs(r.label);
      card.badges.emplace_back(qs(r.kind).toUpper(), colour, qs(r.kind));
      card.sub = qs(r.sub);
      return card;
    };
    return source;
  });
  // Each refresh puts the highlight back on the first row, also when a store change caused it. The
  // model has no row 0 without results.
  if (!results_.empty())
    list_->setCurrentIndex(list_->model()->index(0, 0));
  refit();
}

int SearchPalette::highlighted() const {
  return results_.empty() ? -1 : list_->currentIndex().row();
}

void SearchPalette::moveHighlight(int by) {
  if (results_.empty())
    return;
  // The return above keeps `last` at 0 or more, as std::clamp needs a lower bound no greater than
  // the upper. The highlight stops at the ends: with 3 results, Down on row 2 gives clamp(3, 0, 2)
  // = 2.
  const int last = static_cast<int>(results_.size()) - 1;
  const int row = std::clamp(highlighted() + by, 0, last);
  list_->setCurrentIndex(list_->model()->index(row, 0));
  list_->scrollTo(list_->currentIndex());
}

void SearchPalette::choose(int row) {
  // Enter without results arrives as -1 and ends here, with the palette still open.
  if (row < 0 || row >= static_cast<int>(results_.size()))
    return;
  // Copied, not referenced: setPage changes the store, and the observer can refill results_ while
  // the page is being set.
  const std::string page = results_[static_cast<std::size_t>(row)].page;
  close();
  setPage(store_, page);
}

bool SearchPalette::eventFilter(QObject* watched, QEvent* event) {
  if (watched == field_ && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Combinations with Ctrl, Alt or Meta are left to the usual handling. Shift is not among them,
    // so Shift+Enter still opens the result.
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
      return ui::Dialog::eventFilter(watched, event);
    switch (key->key()) {
    case Qt::Key_Down:
      moveHighlight(1);
      return true;
    case Qt::Key_Up:
      moveHighlight(-1);
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      choose(highlighted());
      // Returning true ends the key press here, so neither the field nor the dialog acts on it as
      // well.
      return true;
    default:
      break;
    }
  }
  return ui::Dialog::eventFilter(watched, event);
}

} // namespace tavelo
