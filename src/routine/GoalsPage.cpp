/*
 * Shows goals as cards filtered by status and category, and keeps the built cards in cards_ so
 * that a change remakes only those it touches. rebuild() is the centre: the selectors, the
 * progress field and the store's observer all lead to it, and it lays out the cards in order,
 * making a few per turn of the event loop. goalCard() makes one card and also records the progress
 * field or update button that rebuild() then focuses. progressId_ names the single goal whose
 * progress is being edited, and is empty when there is none.
 */
#include "GoalsPage.h"

#include "core/clock.h"
#include "core/dates.h"
#include "host/platform.h"
#include "shell/theme.h"
#include "shell/ui/charts.h"
#include "shell/ui/fields.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace tavelo {

using ui::column;
using ui::qs;
using ui::row;

namespace {

constexpr int kRingSide = 72;
// Cards built per turn of the event loop: enough to fill the window at once.
constexpr int kCardsPerPass = 6;
// 0x99 is 153 of 255, an opacity of 60 percent.
constexpr int kAchievedBorderAlpha = 0x99;

QString number(double value) {
  return qs(json::numberText(value));
}

QString rgba(const QString& colour, int alpha) {
  QColor c(colour);
  c.setAlpha(alpha);
  return cssColor(c);
}

const char* daysLeftStyle(DaysLeft::Look look) {
  switch (look) {
  case DaysLeft::Look::Overdue:
    return "text-sm text-red";
  case DaysLeft::Look::Today:
  case DaysLeft::Look::Soon:
    return "text-sm text-amber";
  default:
    return "text-sm text-3";
  }
}

// Escape in the progress field closes it without saving.
class EscapeFilter : public QObject {
public:
  // The parent owns the filter: given the field itself as parent, it is deleted together with the
  // field.
  EscapeFilter(QObject* parent, std::function<void()> onEscape)
      : QObject(parent), onEscape_(std::move(onEscape)) {}

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
      // The callback runs while the key is still being delivered, so it must not delete the
      // watched field at once. Returning true stops the key here, and the field does not handle
      // Escape as well.
      onEscape_();
      return true;
    }
    return QObject::eventFilter(watched, event);
  }

private:
  std::function<void()> onEscape_;
};

// The place of the focused widget among the card's controls, or -1.
std::vector<QWidget*> controlsOf(QWidget* card) {
  // Starts after the card in the window's tab order and stops at the first widget outside it, so
  // the controls come out in tab order. The test against the card ends the walk when the circular
  // chain comes back round.
  std::vector<QWidget*> out;
  for (QWidget* w = card->nextInFocusChain(); w && w != card; w = w->nextInFocusChain()) {
    if (!card->isAncestorOf(w))
      break;
    // Only enabled widgets that Tab can reach count, which leaves out labels and widgets that take
    // focus by click alone.
    if (w->focusPolicy() & Qt::TabFocus && w->isEnabled())
      out.push_back(w);
  }
  return out;
}

int focusIndexIn(QWidget* card) {
  // The position, unlike the widget pointer, still means something after the card has been
  // replaced by a new one.
  const std::vector<QWidget*> controls = controlsOf(card);
  auto it = std::find(controls.begin(), controls.end(), QApplication::focusWidget());
  return it == controls.end() ? -1 : static_cast<int>(it - controls.begin());
}

void focusAt(QWidget* card, int index) {
  const std::vector<QWidget*> controls = controlsOf(card);
  // A place past the end becomes the last control: 3 in a card with three controls gives 2. The
  // index must not be negative, because the cast would turn -1 into a huge number and so into the
  // last control; rebuild() checks this first.
  if (!controls.empty())
    controls[std::min<std::size_t>(static_cast<std::size_t>(index), controls.size() - 1)]->setFocus(
        Qt::OtherFocusReason);
}

} // namespace

GoalsPage::GoalsPage(PageContext& context, QWidget* parent)
    : Page("Goals", {}, parent), store_(context.store), platform_(context.platform) {
  connect(addHeaderButton("+ Add Goal"), &QPushButton::clicked, this, [this] { openDialog(); });

  QVBoxLayout* c = body();
  statusTabs_ = new ui::Segmented({{"all", "All"}, {"active", "In Progress"}, {"done", "Achieved"}},
                                  ui::Segmented::Look::Tabs, this);
  statusTabs_->setAccessibleName("Status");
  connect(statusTabs_, &ui::Segmented::selected, this, [this](const QString& key) {
    status_ = key;
    rebuild();
  });
  c->addWidget(statusTabs_, 0, Qt::AlignLeft);
  c->addSpacing(10);

  std::vector<ui::Segmented::Item> categories{{"all", "All"}};
  for (std::string_view category : kGoalCategories)
    categories.push_back({qs(category), qs(category)});
  categoryTabs_ = new ui::Segmented(std::move(categories), ui::Segmented::Look::Chips, this);
  categoryTabs_->setAccessibleName("Category");
  connect(categoryTabs_, &ui::Segmented::selected, this, [this](const QString& key) {
    category_ = key;
    rebuild();
  });
  c->addWidget(categoryTabs_);
  c->addSpacing(12);

  auto* content = new QWidget(this);
  auto* stack = column(0);
  content->setLayout(stack);
  empty_ = emptyState();
  stack->addWidget(empty_);
  list_ = new QWidget(content);
  column_ = column(12);
  list_->setLayout(column_);
  stack->addWidget(list_);
  setContent(content);

  // The cards show days left, so the day counts as well as the goals: the first store change on a
  // new UTC day rebuilds even if no goal has changed.
  observation_ = Observation(store_.observe([this](const AppState& next, const AppState& prev) {
    if (!next.goals.sameAs(prev.goals) || cardsDay_ != dates::utcDateKey(store_.clock().now()))
      rebuild();
  }));
  rebuild();
}

void GoalsPage::rebuild() {
  // Cleared first, so a pass still waiting in the event loop does nothing if this one finishes the
  // work.
  passQueued_ = false;
  const AppState state = store_.state();
  const GoalCounts counts = goalCounts(state);
  header()->setSub(
      QStringLiteral("%1 active · %2 achieved").arg(counts.active).arg(counts.achieved));
  // Editing ends by itself when the goal has been deleted or achieved, since an achieved goal's
  // card has no progress field.
  if (const Goal* editing = state.goals.findById(progressId_); !editing || achieved(*editing))
    progressId_.clear();
  // While editing goes on the pointer is kept, because a card that is reused does not pass through
  // goalCard() to set it again. updateButton_ matters for one pass only and is reset each time.
  if (progressId_.empty())
    progressField_ = nullptr;
  updateButton_ = nullptr;

  const std::vector<const Goal*> shown =
      shownGoals(state, status_.toStdString(), category_.toStdString());
  empty_->setVisible(shown.empty());
  list_->setVisible(!shown.empty());

  // Finds the shared node that holds a goal by the goal's address. This works only because the
  // shown pointers and the nodes come from the same state copy.
  std::unordered_map<const Goal*, std::shared_ptr<const Node<Goal>>> nodes;
  for (const auto& node : state.goals.nodes())
    nodes.emplace(&node->value, node);
  const dates::Millis now = store_.clock().now();
  const std::string day = dates::utcDateKey(now);
  cardsDay_ = day;

  // Deleting a layout item does not delete its widget. The cards stay alive and are added again
  // below in the order now wanted.
  while (QLayoutItem* item = column_->takeAt(0))
    delete item;
  std::unordered_map<std::string, bool> laidOut;
  bool lostFocus = false;
  int built = 0;
  for (const Goal* g : shown) {
    const bool editing = progressId_ == g->id;
    auto it = cards_.find(g->id);
    // A card is reused only if it was made from the same node, on the same UTC day and in the same
    // form, with or without the progress field. Text typed into an open field therefore survives a
    // rebuild caused by another goal.
    const bool current = it != cards_.end() && it->second.goal.get() == nodes[g].get() &&
                         it->second.day == day && it->second.editing == editing;
    if (!current) {
      // Reused cards do not count towards the limit. Fourteen new goals take three passes of 6, 6
      // and 2; with exactly six the loop ends without queuing another.
      if (built == kCardsPerPass) {
        passQueued_ = true;
        break;
      }
      ++built;
      // The focus position is read before the old card is hidden, because hiding a focused widget
      // moves the focus elsewhere.
      int focusIndex = -1;
      if (it != cards_.end()) {
        focusIndex = focusIndexIn(it->second.widget);
        it->second.widget->hide();
        it->second.widget->deleteLater(); // one of its buttons may be what led here
      }
      QWidget* card = goalCard(*g, now);
      // The node is kept with the card, so its address cannot be given to another node while the
      // two are compared.
      cards_[g->id] = Card{nodes[g], day, editing, card};
      if (focusIndex >= 0) {
        card->show();
        focusAt(card, focusIndex);
      }
    }
    QWidget* card = cards_[g->id].widget;
    column_->addWidget(card);
    card->show();
    laidOut[g->id] = true;
  }
  // Cards of goals no longer shown go; those still to be reached wait, hidden.
  std::unordered_map<std::string, bool> wanted;
  for (const Goal* g : shown)
    wanted[g->id] = true;
  for (auto it = cards_.begin(); it != cards_.end();) {
    if (laidOut.count(it->first)) {
      ++it;
      continue;
    }
    // Must be asked before hide(), for the same reason as above. It covers both cards that go and
    // cards that wait for a later pass.
    lostFocus = lostFocus || it->second.widget->isAncestorOf(QApplication::focusWidget());
    it->second.widget->hide();
    if (wanted.count(it->first)) {
      ++it;
    } else {
      it->second.widget->deleteLater();
      it = cards_.erase(it);
    }
  }

  // One target wins, in this order: a progress field just opened, the update button of a field
  // just closed, then the status tab if a hidden card had the focus. focusProgress_ stays set
  // until there is a field to take it, so the request can outlast a pass that did not reach that
  // card.
  if (progressField_ && focusProgress_) {
    focusProgress_ = false;
    progressField_->setFocus(Qt::OtherFocusReason);
    progressField_->selectAll();
  } else if (updateButton_ && !focusUpdateOf_.empty()) {
    updateButton_->setFocus(Qt::OtherFocusReason);
  } else if (lostFocus) {
    statusTabs_->buttonFor(status_)->setFocus(Qt::OtherFocusReason);
  }
  // The request holds for one pass, so a later rebuild does not pull the focus back to the button.
  focusUpdateOf_.clear();
  if (passQueued_)
    QTimer::singleShot(0, this, [this] {
      if (passQueued_)
        rebuild();
    });
}

QWidget* GoalsPage::emptyState() {
  return ui::emptyCard("🚀", "No goals yet", "Set meaningful goals and track your progress",
                       "Set First Goal", [this] { openDialog(); });
}

// Call this from rebuild(), which resets progressField_ and updateButton_ beforehand and puts the
// card into the layout and into cards_.
QWidget* GoalsPage::goalCard(const Goal& g, dates::Millis now) {
  const bool done = achieved(g);
  const int percent = goalPercent(g);
  const QString colour = qs(g.color);
  const QString title = qs(g.title);

  QFrame* card = ui::frame("card");
  card->setAccessibleName(title);
  // A colour Qt cannot read leaves the card with its usual border.
  if (done && QColor(colour).isValid()) {
    card->setObjectName("goal-card");
    // The rule names the card by its object name because QLabel is a QFrame too: a plain QFrame
    // rule would draw the border round each label inside.
    card->setStyleSheet("QFrame#goal-card { border: 1px solid " +
                        rgba(colour, kAchievedBorderAlpha) + "; }");
  }
  auto* r = new QHBoxLayout(card);
  r->setContentsMargins(0, 0, 0, 0); // the card's style gives the padding
  r->setSpacing(16);

  auto* ring = new ui::ProgressRing(title + " progress", card);
  ring->setFixedSize(kRingSide, kRingSide);
  // Dividing by 100.0 keeps the fraction: 45 becomes 0.45, where whole-number division would give
  // 0.
  ring->setValue(percent / 100.0);
  if (done) {
    ring->setPaint(ui::Tone::Green);
    ring->setCentre("✓");
  } else {
    ring->setPaint(ui::Paint(QColor(colour)));
    ring->setCentre(QStringLiteral("%1%").arg(percent));
  }
  r->addWidget(ring, 0, Qt::AlignTop);

  auto* text = column(6);
  auto* top = row(8);
  top->addWidget(ui::label(title, "text-base font-semibold text-1", card));
  if (done)
    top->addWidget(ui::label("🏆 Achieved", "text-sm font-semibold text-green", card));
  top->addWidget(ui::colourBadge(qs(g.category), colour, card));
  top->addStretch(1);
  text->addLayout(top);
  if (!g.description.empty()) {
    QLabel* description = ui::label(qs(g.description), "text-sm text-2", card);
    description->setWordWrap(true);
    text->addWidget(description);
  }

  auto* figures = row(6);
  figures->addWidget(
      ui::label(number(g.currentValue) + " / " + number(g.targetValue) + " " + qs(g.unit),
                "text-sm font-semibold text-1", card));
  const DaysLeft left = daysLeftText(g, now);
  // With no text the separating dot is left out along with it.
  if (!left.text.empty()) {
    figures->addWidget(ui::label("·", "text-sm text-3", card));
    figures->addWidget(ui::label(qs(left.text), daysLeftStyle(left.look), card));
  }
  figures->addStretch(1);
  text->addLayout(figures);

  auto* bar = new ui::ProgressBar(card);
  bar->setAccessibleName(title + ": " + QString::number(percent) + "%");
  bar->setValue(percent / 100.0);
  bar->setFill(done ? ui::Paint(ui::Tone::Green) : ui::Paint(QColor(colour)));
  text->addWidget(bar);

  if (!g.milestones.empty()) {
    auto* chips = row(6);
    for (const Milestone& m : g.milestones) {
      QPushButton* chip = ui::chip((m.done ? "✓ " : "○ ") + qs(m.title),
                                   m.done ? "chip text-green line-through" : "chip", card);
      chip->setAccessibleName(qs(m.title) + (m.done ? ", done" : ", not done"));
      if (m.done) {
        QFont f = chip->font();
        f.setStrikeOut(true);
        chip->setFont(f);
      }
      // The ids are copied, as g refers into a state copy that may be gone when the chip is
      // clicked.
      connect(chip, &QPushButton::clicked, this,
              [this, goalId = g.id, id = m.id] { toggleMilestone(store_, goalId, id); });
      chips->addWidget(chip);
    }
    chips->addStretch(1);
    text->addLayout(chips);
  }
  r->addLayout(text, 1);

  auto* actions = row(6);
  const std::string id = g.id;
  // Edit and Delete are on each card. Before them comes the field with its save button, or the
  // button that opens it, or nothing once the goal is achieved.
  if (!done && progressId_ == id) {
    QLineEdit* field = ui::numberField(number(g.currentValue), "0");
    field->setParent(card);
    field->setAccessibleName("Progress of " + title);
    field->setFixedWidth(90);
    field->installEventFilter(new EscapeFilter(field, [this] {
      // After the key has been handled: closing rebuilds the card the field is in.
      QTimer::singleShot(0, this, [this] { closeProgress(false); });
    }));
    connect(field, &QLineEdit::returnPressed, this, [this] { closeProgress(true); });
    QPushButton* ok = ui::button("✓", "btn btn-primary btn-sm", card, "Save progress");
    connect(ok, &QPushButton::clicked, this, [this] { closeProgress(true); });
    actions->addWidget(field);
    actions->addWidget(ok);
    progressField_ = field;
  } else if (!done) {
    QPushButton* update = ui::button("Update Progress", "btn btn-outline btn-sm", card);
    // Set only for the goal whose field was just closed, so that keyboard focus returns to where
    // the editing began.
    if (focusUpdateOf_ == id)
      updateButton_ = update;
    update->setAccessibleName("Update Progress: " + title);
    connect(update, &QPushButton::clicked, this, [this, id] { openProgress(id); });
    actions->addWidget(update);
  }
  QPushButton* edit = ui::button("Edit", "btn btn-outline btn-sm", card);
  edit->setAccessibleName("Edit " + title);
  connect(edit, &QPushButton::clicked, this, [this, id] { openDialog(id); });
  QPushButton* remove = ui::button("Delete", "btn btn-danger btn-sm", card);
  remove->setAccessibleName("Delete " + title);
  connect(remove, &QPushButton::clicked, this, [this, id] { askDelete(id); });
  actions->addWidget(edit);
  actions->addWidget(remove);
  r->addLayout(actions);
  r->setAlignment(actions, Qt::AlignTop);
  return card;
}

void GoalsPage::openProgress(const std::string& id) {
  // Changing progressId_ makes rebuild() replace this goal's card, and also the card of a goal
  // that was being edited before; what was typed there is not saved.
  progressId_ = id;
  focusProgress_ = true;
  rebuild();
}

void GoalsPage::closeProgress(bool save) {
  // The id is taken and cleared before anything else, so a rebuild set off by the save already
  // sees editing as over. A second call finds it empty and cannot save again.
  const std::string id = std::exchange(progressId_, std::string());
  focusUpdateOf_ = id; // still offered unless the goal was achieved
  // On this path the rebuild comes through the store's observer; on the other the page is rebuilt
  // directly.
  if (save && !id.empty() && progressField_)
    updateGoalProgress(store_, id, numberOrZero(ui::numberText(progressField_).toStdString()));
  else
    rebuild();
}

void GoalsPage::askDelete(const std::string& id) {
  // Nothing is removed from the page here: the card goes when the observer sees the goals change.
  if (platform_.askYesNo("Delete goal?"))
    deleteGoal(store_, id);
}

void GoalsPage::openDialog(const std::string& editId) {
  if (dialog_)
    dialog_->close();
  const Goal* editing = editId.empty() ? nullptr : store_.state().goals.findById(editId);
  // An id with no goal behind it becomes empty, and the dialog then offers a new goal and saves it
  // as one.
  const std::string id = editing ? editId : std::string();
  const GoalForm values = editing ? formOf(*editing) : newGoalForm(store_.clock().now());
  dialog_ = new GoalDialog(this, id.empty() ? "New Goal" : "Edit Goal",
                           id.empty() ? "Set Goal" : "Update", values);
  GoalDialog* d = dialog_;
  d->addField("Title *", d->text(&GoalForm::title, "e.g. Save ₹1 lakh"));
  d->addFields("Target *", d->number(&GoalForm::target, "100"), "Unit",
               d->text(&GoalForm::unit, "kg, km, ₹…"));
  std::vector<ui::Choice> categories;
  for (std::string_view c : kGoalCategories)
    categories.push_back({qs(c), qs(c)});
  // Without this a goal whose category is not in kGoalCategories would have no matching entry in
  // the combo box.
  if (std::none_of(categories.begin(), categories.end(),
                   [&](const ui::Choice& c) { return c.key == qs(values.category); }))
    categories.push_back({qs(values.category), qs(values.category)}); // kept as stored
  d->addFields("Category", d->combo(&GoalForm::category, categories), "Deadline",
               d->date(&GoalForm::deadline));
  d->addField("Description", d->text(&GoalForm::description, "Why this goal matters…"));
  d->addField("Milestones (one per line)",
              d->multiline(&GoalForm::milestones, "Lose 2kg\nLose 5kg\nLose 10kg", 90));
  QStringList colours;
  for (std::string_view c : kGoalColors)
    colours << qs(c);
  d->addField("Color", d->colours(&GoalForm::color, colours));
  d->canSave([](const GoalForm& f) { return tavelo::canSave(f); });
  // The handler holds its own copy of id, as editId belongs to the caller and may not last until
  // the save.
  d->onSave([this, id](const GoalForm& f) {
    saveGoalForm(store_, id, f);
    return true;
  });
  d->open();
}

} // namespace tavelo
