/*
 * Draws a digest of the journal and the goals from the store's state, under one of two tabs, and
 * leads on to the pages where they are kept. A choice of tab or a store change that matters here
 * ends in rebuild(), which sets the header's counts and hands a newly built widget tree to the
 * page. The two builders read the state they are given and write nothing to it; their buttons,
 * rows and cards just switch the page. shownDay_ ties this together: it picks today's entry and
 * tells a later store change whether the day has moved on.
 */
#include "ReflectPage.h"

#include "core/clock.h"
#include "core/dates.h"
#include "shell/theme.h"
#include "shell/ui/card_list.h"
#include "shell/ui/paint.h"
#include "store/actions.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavelo {

using ui::column;
using ui::qs;
using ui::row;

namespace {

constexpr int kRowHeight = 60;
constexpr int kCompletedShown = 5;
constexpr double kCompletedOpacity = 0.7;

QString number(double value) {
  return qs(json::numberText(value));
}

// The green edge of the card of today's entry, in the theme's green at paint time.
class Edge : public QWidget {
public:
  // Three pixels wide and as tall as the layout allows, so the edge runs along the whole text
  // beside it.
  explicit Edge(QWidget* parent) : QWidget(parent) {
    setFixedWidth(3);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), ui::Paint(ui::Tone::Green).colour(currentTokens()));
  }
};

// A card that opens something: by a click, or Enter / Space while it has the keyboard.
class LinkCard : public QFrame {
public:
  // `open` must hold a function: it is called without a test, and an empty std::function would
  // throw std::bad_function_call.
  LinkCard(const QString& name, std::function<void()> open, QWidget* parent = nullptr)
      : QFrame(parent), open_(std::move(open)) {
    setStyleClass(this, "card card-sm");
    setAccessibleName(name);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
  }

protected:
  void mouseReleaseEvent(QMouseEvent* event) override {
    QFrame::mouseReleaseEvent(event);
    // The widget that got the press also gets the release, even outside its area. The test lets
    // the user cancel by dragging off the card before letting go.
    if (rect().contains(event->position().toPoint()))
      open_();
  }
  // Other keys go to the base class, which leaves them unaccepted, so that they travel on to the
  // parent, for example to scroll.
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
        event->key() == Qt::Key_Space)
      open_();
    else
      QFrame::keyPressEvent(event);
  }

private:
  std::function<void()> open_;
};

QWidget* emptyCard(const QString& icon, const QString& title, const QString& sub) {
  QFrame* card = ui::frame("card");
  auto* box = new QVBoxLayout(card);
  box->setContentsMargins(0, 0, 0, 0);
  box->addWidget(new ui::EmptyState(icon, title, sub, card));
  return card;
}

// Adds one line for each part that has text and skips the empty ones: an entry with wins and
// gratitude but no lesson gives two lines. The pairs hold pointers, so the strings are not copied
// and `e` has to last just for the call.
void addEntryLines(QVBoxLayout* column, const JournalEntry& e, QWidget* parent) {
  const std::pair<const char*, const std::string*> lines[] = {
      {"Wins · ", &e.wins}, {"Lesson · ", &e.lesson}, {"Grateful · ", &e.gratitude}};
  for (const auto& [lead, text] : lines) {
    if (text->empty())
      continue;
    // The format is fixed to plain text because a QLabel otherwise guesses, and an entry
    // containing "<b>" could be taken for markup.
    QLabel* l = ui::label(lead + qs(*text), "text-sm text-2", parent);
    l->setWordWrap(true);
    l->setTextFormat(Qt::PlainText);
    column->addWidget(l);
  }
}

} // namespace

ReflectPage::ReflectPage(PageContext& context, QWidget* parent)
    : Page("📝 Reflect", {}, parent), store_(context.store) {
  // The keys become the value of pill_, so "goals" here has to match the comparison in rebuild().
  pills_ = new ui::Segmented({{"journal", "📔 Journal"}, {"goals", "🚀 Goals"}},
                             ui::Segmented::Look::Chips, this);
  pills_->setAccessibleName("Show");
  connect(pills_, &ui::Segmented::selected, this, [this](const QString& key) {
    pill_ = key;
    rebuild();
  });
  body()->addWidget(pills_);
  body()->addSpacing(12);
  observation_ = Observation(store_.observe(
      [this](const AppState& next, const AppState& previous) { onChange(next, previous); }));
  rebuild();
}

// Compares just the two collections drawn here, so other changes cost nothing on the same day. A
// page drawn on 4 March at 23:50 UTC is redrawn by the first store change after midnight, whatever
// that change was about.
void ReflectPage::onChange(const AppState& next, const AppState& previous) {
  if (!next.journalEntries.sameAs(previous.journalEntries) || !next.goals.sameAs(previous.goals) ||
      dates::utcDateKey(store_.clock().now()) != shownDay_)
    rebuild();
}

void ReflectPage::rebuild() {
  // Held by value for the whole rebuild, so that the header and the builder work from the same
  // snapshot.
  const AppState state = store_.state();
  // Has to be set before the content is built: buildJournal() looks up today's entry and the
  // recent week by this day.
  shownDay_ = dates::utcDateKey(store_.clock().now());
  const ReflectGoals goals = reflectGoals(state);
  header()->setSub(QStringLiteral("%1 journal entries · %2 active goals")
                       .arg(state.journalEntries.size())
                       .arg(goals.active.size()));
  // A key other than "goals" shows the journal. The button passed along belongs to pills_, which
  // stays in place while the content is replaced.
  setContent(pill_ == "goals" ? buildGoals(state) : buildJournal(state), pills_->buttonFor(pill_));
}

QWidget* ReflectPage::buildJournal(const AppState& state) {
  auto* content = new QWidget();
  auto* c = column(10);
  content->setLayout(c);

  // Null while nothing is written for shownDay_. This one pointer decides the heading, the green
  // edge, the text and the button's wording, so they cannot disagree.
  const JournalEntry* today = journalEntryOn(state, shownDay_);
  QFrame* card = ui::frame("card", content);
  card->setAccessibleName(today ? "Today's entry" : "Reflect on today");
  auto* edge = new QHBoxLayout(card);
  edge->setContentsMargins(0, 0, 0, 0); // the card's style gives the padding
  edge->setSpacing(14);
  if (today)
    edge->addWidget(new Edge(card));
  auto* text = column(6);
  text->addWidget(ui::label(today ? "Today's entry" : "Reflect on today",
                            "text-base font-semibold text-1", card));
  if (today) {
    addEntryLines(text, *today, card);
  } else {
    text->addWidget(ui::label("3 wins · 1 lesson · what you're grateful for. Takes 30 seconds.",
                              "text-sm text-3", card));
  }
  edge->addLayout(text, 1);
  QPushButton* go = ui::button(today ? "Edit →" : "Write today →", "btn btn-primary btn-sm", card);
  connect(go, &QPushButton::clicked, this, [this] { setPage(store_, "journal"); });
  edge->addWidget(go, 0, Qt::AlignTop);
  c->addWidget(card);
  c->addSpacing(8);

  c->addWidget(ui::sectionTitle("Recent week", content));
  const std::vector<const JournalEntry*> week = recentWeek(state, shownDay_);
  // Without entries the method ends here, with a card in place of the list.
  if (week.empty()) {
    c->addWidget(emptyCard("📔", "No entries yet", "Daily reflection compounds. Start with today."));
    return content;
  }
  QFrame* listCard = ui::frame("card", content);
  auto* listBox = column(0);
  listCard->setLayout(listBox);
  auto* list = new ui::CardList(kRowHeight, listCard);
  list->setAccessibleName("Recent week");
  list->setVisibleRows(0);
  // The inner lambda turns one entry into a row. It captures nothing, so it holds no reference to
  // this method's variables.
  list->cards()->update(ui::ListIdentity().addSource(state.journalEntries.identity()), [&] {
    return ui::recordCards(state.journalEntries, week, [](const JournalEntry& e) {
      ui::CardRow r;
      r.id = e.id;
      r.icon = qs(journalMoodEmoji(e.mood));
      r.title = qs(e.date);
      // Wins may run over several lines; simplified() makes each run of white space one space, so
      // that "ran 5 km", a line break and "slept well" fit in a single row.
      r.sub = qs(e.wins).simplified();
      return r;
    });
  });
  // The slot takes no id: whichever row is activated, the journal page opens, not that entry.
  connect(list, &ui::CardList::rowActivated, this, [this] { setPage(store_, "journal"); });
  listBox->addWidget(list);
  c->addWidget(listCard);
  return content;
}

// The active section keeps its heading at zero and shows an empty card below it; the completed
// section is left out when there is nothing in it.
QWidget* ReflectPage::buildGoals(const AppState& state) {
  auto* content = new QWidget();
  auto* c = column(10);
  content->setLayout(c);
  QPushButton* add = ui::button("＋ New goal", "btn btn-primary btn-sm", content);
  connect(add, &QPushButton::clicked, this, [this] { setPage(store_, "goals"); });
  c->addWidget(add, 0, Qt::AlignLeft);

  const ReflectGoals goals = reflectGoals(state);
  c->addWidget(ui::sectionTitle(QStringLiteral("Active (%1)").arg(goals.active.size()), content));
  if (goals.active.empty())
    c->addWidget(emptyCard("🚀", "No active goals", {}));
  for (const Goal* g : goals.active) {
    // One whole number feeds the label, the spoken names and the bar, so they agree: 45 gives
    // "45%" and a bar value of 0.45.
    const int percent = reflectPercent(*g);
    auto* card = new LinkCard(
        qs(g->title) + ", " + QString::number(percent) + "%", [this] { setPage(store_, "goals"); },
        content);
    auto* box = new QVBoxLayout(card);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(6);
    auto* top = row(8);
    top->addWidget(ui::label(qs(g->title), "text-base font-semibold text-1", card), 1);
    QLabel* share = ui::label(QStringLiteral("%1%").arg(percent), "text-sm font-bold", card);
    // The text is put into a style sheet, so it is used just when QColor can read it; otherwise
    // the label keeps the colour of its style classes. The bar below makes the same test and keeps
    // its default fill.
    if (QColor(qs(g->color)).isValid()) // a goal's colour is data
      share->setStyleSheet("QLabel { color: " + qs(g->color) + "; }");
    top->addWidget(share);
    box->addLayout(top);
    box->addWidget(
        ui::label(number(g->currentValue) + " / " + number(g->targetValue) + " " + qs(g->unit),
                  "text-sm text-3", card));
    auto* bar = new ui::ProgressBar(card);
    bar->setAccessibleName(qs(g->title) + ": " + QString::number(percent) + "%");
    bar->setValue(percent / 100.0);
    if (QColor(qs(g->color)).isValid())
      bar->setFill(ui::Paint(QColor(qs(g->color))));
    box->addWidget(bar);
    c->addWidget(card);
  }

  if (!goals.completed.empty()) {
    c->addSpacing(8);
    c->addWidget(
        ui::sectionTitle(QStringLiteral("Completed (%1)").arg(goals.completed.size()), content));
    // The heading counts all completed goals, but the cards stop at the limit: with 8 completed it
    // says 8 and five cards follow. The explicit type is needed because the two arguments differ
    // in type.
    const std::size_t shown = std::min<std::size_t>(goals.completed.size(), kCompletedShown);
    for (std::size_t i = 0; i < shown; ++i) {
      QFrame* card = ui::frame("card card-sm", content);
      auto* box = new QHBoxLayout(card);
      box->setContentsMargins(0, 0, 0, 0);
      box->addWidget(ui::label(qs(goals.completed[i]->title), "text-sm text-2 line-through", card));
      // The effect works on the card with its children, so frame and text fade together; the card
      // takes ownership of it.
      auto* dim = new QGraphicsOpacityEffect(card);
      dim->setOpacity(kCompletedOpacity);
      card->setGraphicsEffect(dim);
      c->addWidget(card);
    }
  }
  return content;
}

} // namespace tavelo
