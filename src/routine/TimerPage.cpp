/*
 * Shows countdown and pomodoro timers as cards and keeps them running while the page is open. The
 * state in the store leads: buttons call store functions, and the resulting change comes back to
 * onChange, which sounds alarms, refreshes the widgets and sets the next tick. A tick itself is
 * such a store change, so the one-second loop goes through the store too. Cards are updated in
 * place while the listed ids stay the same and are rebuilt otherwise, with long lists filled in
 * over several turns of the event loop. Leaving the page stops it all.
 */
#include "TimerPage.h"

#include "host/platform.h"
#include "shell/navigation.h"
#include "shell/sound_cues.h"
#include "shell/theme.h"
#include "shell/ui/charts.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace tavelo {

using ui::column;
using ui::qs;
using ui::row;

namespace {

constexpr int kRingSize = 96;
constexpr std::size_t kFirstCards = 6;
constexpr std::size_t kLaterCards = 6;
constexpr int kFinishedTintAlpha = 0x14;
// QColor counts alpha from 0 to 255, so 0x26, which is 38, gives about 15 percent.
constexpr int kBadgeTintAlpha = 0x26;

bool onTimerPage(const AppState& state) {
  return viewIdFor(state.page) == "timer";
}

// The timers a tab lists, in list order.
std::vector<const Timer*> timersOf(const AppState& state, const QString& tab) {
  // The pointers lead into the caller's state and hold only while that state lives unchanged.
  std::vector<const Timer*> out;
  for (const Timer& t : state.activeTimers)
    if (isPomodoro(t) == (tab == "pomodoro"))
      out.push_back(&t);
  return out;
}

// The caller gets the card's layout back through column, to add its own rows. An empty title adds
// no label.
QFrame* sectionCard(const QString& title, QVBoxLayout*& column, QWidget* parent) {
  QFrame* card = ui::frame("card", parent);
  card->setAccessibleName(title);
  column = new QVBoxLayout(card);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(10);
  if (!title.isEmpty())
    column->addWidget(ui::label(title, "font-semibold", card));
  return card;
}

} // namespace

// --- Card -----------------------------------------------------------------------------------

TimerCard::TimerCard(const Timer& timer, QWidget* parent) : QFrame(parent), id_(timer.id) {
  setStyleClass(this, "card");
  auto* r = new QHBoxLayout(this);
  r->setContentsMargins(0, 0, 0, 0); // the card's style gives the padding
  r->setSpacing(16);

  ring_ = new ui::ProgressRing("Time remaining", this);
  ring_->setFixedSize(kRingSize, kRingSize);
  r->addWidget(ring_, 0, Qt::AlignVCenter);

  auto* text = column(6);
  auto* top = row(8);
  label_ = ui::label({}, "font-semibold", this);
  paused_ = ui::badge("Paused", "amber", this);
  phase_ = ui::badge({}, "cyan", this);
  session_ = ui::label({}, "text-sm text-3", this);
  done_ = ui::badge("Done!", "red", this);
  for (QWidget* w : std::initializer_list<QWidget*>{label_, paused_, phase_, session_, done_})
    top->addWidget(w);
  top->addStretch(1);
  text->addLayout(top);
  time_ = ui::label({}, "text-xl font-bold", this);
  text->addWidget(time_);
  bar_ = new ui::ProgressBar(this);
  bar_->setAccessibleName("Time remaining");
  text->addWidget(bar_);
  total_ = ui::label({}, "text-sm text-3", this);
  text->addWidget(total_);
  r->addLayout(text, 1);

  auto* actions = row(6);
  pause_ = ui::button("⏸ Pause", "btn btn-outline btn-sm", this);
  resume_ = ui::button("▶ Resume", "btn btn-primary btn-sm", this);
  // The text is chosen once, so a card counts on its timer staying of one kind, pomodoro or not.
  finish_ =
      ui::button(isPomodoro(timer) ? "→ Next Phase" : "Dismiss", "btn btn-primary btn-sm", this);
  cancel_ = ui::button("✕ Cancel", "btn btn-danger btn-sm", this);
  for (QPushButton* b : {pause_, resume_, finish_, cancel_})
    actions->addWidget(b);
  r->addLayout(actions);
  r->setAlignment(actions, Qt::AlignVCenter);

  blink_ = new ui::Blink(this);
  display(timer);
}

// Runs in the constructor and again for each change while the card is kept, so it sets both sides
// of a choice, shown and hidden, rather than only turning things on.
void TimerCard::display(const Timer& t) {
  const bool finished = isFinished(t);
  const bool paused = isPaused(t);
  const bool running = !finished && !paused;
  const QString label = qs(t.label);
  const QString colour = qs(timerColour(t));
  const int percent = remainingPercent(t);
  setAccessibleName(label);

  ring_->setValue(percent / 100.0);
  ring_->setPaint(finished ? ui::Paint(ui::Tone::Red) : ui::Paint(QColor(colour)));
  ring_->setCentre(finished ? QStringLiteral("✓") : QStringLiteral("%1%").arg(percent));
  bar_->setValue(percent / 100.0);
  bar_->setFill(finished ? ui::Paint(ui::Tone::Red) : ui::Paint(QColor(colour)));

  label_->setText(label);
  paused_->setVisible(paused);
  const bool pomodoro = isPomodoro(t);
  phase_->setVisible(pomodoro);
  session_->setVisible(pomodoro);
  if (pomodoro) {
    phase_->setText(qs(phaseBadge(t.pomodoroPhase)));
    // A session number of 0 is shown as #1.
    session_->setText(QStringLiteral("Session #%1").arg(t.pomodoroSession ? t.pomodoroSession : 1));
  }
  done_->setVisible(finished);
  time_->setText(qs(timeText(finished ? 0 : t.remainingSeconds)));
  // Restyling makes Qt polish the card anew: only when the look changes, not at every tick.
  const QString look = (finished ? QStringLiteral("finished ") : QString()) + colour;
  // An unfinished timer's look is its colour alone; finished, it has "finished " in front. So
  // finishing, leaving that state and a new colour each count as a change, while pausing does not.
  if (look != look_) {
    // Read before look_ is overwritten, as it decides whether a tint and blink have to be undone.
    const bool wasFinished = look_.startsWith("finished");
    look_ = look;
    if (pomodoro) {
      // The colours are data: the phase badge is tinted like a colour badge.
      QColor faint(colour);
      faint.setAlpha(kBadgeTintAlpha);
      phase_->setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; }")
                                .arg(cssColor(faint), cssColor(QColor(colour))));
    }
    time_->setStyleSheet(
        finished ? QString()
                 : QStringLiteral("QLabel { color: %1; }").arg(cssColor(QColor(colour))));
    setStyleClass(time_, finished ? "text-xl font-bold text-red" : "text-xl font-bold");
    if (finished) {
      ui::tint(this, currentTokens().red.name(), kFinishedTintAlpha, true);
      blink_->start();
    } else if (wasFinished) {
      // Reached when a finished timer goes on under the same id and so keeps its card.
      ui::tint(this, {}, 0);
      blink_->stop();
    }
  }
  total_->setText(qs(timeText(t.totalSeconds)) + " total");

  // A button about to hide hands the keyboard to the one that takes its place.
  QWidget* focused = QApplication::focusWidget();
  // Noted before the buttons change, because Qt moves the focus away from a widget that is hidden.
  // Cancel is left out since it is never hidden.
  const bool hadFocus = focused == pause_ || focused == resume_ || focused == finish_;
  pause_->setVisible(running);
  resume_->setVisible(paused);
  finish_->setVisible(finished);
  // isVisibleTo(this) asks whether the button would show within the card, so the answer holds even
  // while the page itself is not on screen.
  if (hadFocus && !focused->isVisibleTo(this)) {
    for (QPushButton* b : {pause_, resume_, finish_})
      if (b->isVisibleTo(this))
        b->setFocus(Qt::OtherFocusReason);
  }
}

// --- Page -----------------------------------------------------------------------------------

TimerPage::TimerPage(PageContext& context, QWidget* parent)
    : Page("Timer", {}, parent), store_(context.store), platform_(context.platform) {
  // elapsed() has a defined value only once the clock runs, and the alarms below already read it.
  clock_.start();
  // One shot per wait: tickTimers changes the store, and onChange then calls scheduleTick, which
  // starts the next wait.
  tick_.setSingleShot(true);
  tick_.setInterval(kTickMs);
  connect(&tick_, &QTimer::timeout, this, [this] { tickTimers(store_); });
  alarmWake_.setSingleShot(true);
  connect(&alarmWake_, &QTimer::timeout, this, [this] { soundDueAlarms(); });

  QVBoxLayout* c = body();
  tabs_ = new ui::Segmented({{"countdown", "Countdown Timer"}, {"pomodoro", qs("🍅 Pomodoro")}},
                            ui::Segmented::Look::Tabs, this);
  // Set before the signal is connected, since the handler uses controls that are built further
  // down.
  tabs_->setCurrent(tab_);
  connect(tabs_, &ui::Segmented::selected, this, [this](const QString& key) {
    tab_ = key;
    const AppState state = store_.state();
    countdownControls_->setVisible(tab_ == "countdown");
    pomodoroControls_->setVisible(tab_ == "pomodoro");
    // Another tab lists other timers: always a new list, even an empty one for an empty one.
    setContent(buildList(timersOf(state, tab_)), tabs_->buttonFor(tab_));
  });
  c->addWidget(tabs_, 0, Qt::AlignLeft);
  countdownControls_ = buildCountdownControls();
  c->addWidget(countdownControls_);
  pomodoroControls_ = buildPomodoroControls();
  pomodoroControls_->hide();
  c->addWidget(pomodoroControls_);

  const AppState state = store_.state();
  // Timers already at 0 were finished while the page was away: no alarm for them.
  alarms_.observe(state.activeTimers, elapsed());
  refreshPomodoro(state);
  showTimers(state);
  scheduleTick(state);

  // Comes last, so that onChange finds the widgets built and the alarms already primed with the
  // present timers.
  observation_ = Observation(store_.observe(
      [this](const AppState& next, const AppState& previous) { onChange(next, previous); }));
}

QWidget* TimerPage::buildCountdownControls() {
  auto* box = new QWidget(this);
  auto* c = column(12);
  box->setLayout(c);

  QVBoxLayout* quick = nullptr;
  QFrame* quickCard = sectionCard("Quick Start", quick, box);
  auto* presets = new QGridLayout();
  presets->setSpacing(8);
  for (std::size_t i = 0; i < kTimerPresets.size(); ++i) {
    const TimerPreset& p = kTimerPresets[i];
    QPushButton* b = ui::button(qs(p.label), "btn btn-outline", quickCard);
    connect(b, &QPushButton::clicked, this, [this, p] {
      // The namespace is spelled out because QObject has a startTimer of its own, which would be
      // found first here.
      tavelo::startTimer(store_, std::string(p.label), p.seconds, std::string(p.colour));
    });
    // Four to a row: preset 5 goes to row 1, column 1, all counted from 0.
    presets->addWidget(b, static_cast<int>(i / 4), static_cast<int>(i % 4));
  }
  quick->addLayout(presets);
  c->addWidget(quickCard);

  QVBoxLayout* custom = nullptr;
  QFrame* customCard = sectionCard("Custom Timer", custom, box);
  auto* r = row(8);
  customLabel_ = new QLineEdit(customCard);
  customLabel_->setPlaceholderText("Label (optional)");
  customLabel_->setAccessibleName("Label (optional)");
  customMinutes_ = new QLineEdit(customCard);
  customMinutes_->setPlaceholderText("Minutes");
  customMinutes_->setAccessibleName("Minutes");
  customMinutes_->setMaximumWidth(120);
  customStart_ = ui::button("Start", "btn btn-primary", customCard);
  customStart_->setEnabled(false);
  // Replaces the typed text with what customMinutesText keeps of it, and allows Start only while
  // something is left.
  connect(customMinutes_, &QLineEdit::textChanged, this, [this](const QString& typed) {
    const QString kept = qs(customMinutesText(typed.toStdString()));
    if (kept != typed) {
      // Without the blocker, setText would send textChanged and enter this handler again.
      const QSignalBlocker quiet(customMinutes_);
      customMinutes_->setText(kept);
    }
    customStart_->setEnabled(!kept.isEmpty());
  });
  connect(customMinutes_, &QLineEdit::returnPressed, this, [this] { startCustom(); });
  connect(customStart_, &QPushButton::clicked, this, [this] { startCustom(); });
  r->addWidget(customLabel_, 1);
  r->addWidget(customMinutes_);
  r->addWidget(customStart_);
  custom->addLayout(r);
  c->addWidget(customCard);
  return box;
}

// The heading is centred and built by hand, so sectionCard gets no title, and the accessible name
// has to be set separately.
QWidget* TimerPage::buildPomodoroControls() {
  QVBoxLayout* c = nullptr;
  QFrame* card = sectionCard({}, c, this);
  card->setAccessibleName("Pomodoro Technique");
  QLabel* icon = ui::label(qs("🍅"), "text-xl", card);
  icon->setAlignment(Qt::AlignCenter);
  c->addWidget(icon);
  QLabel* title = ui::label("Pomodoro Technique", "text-lg font-bold", card);
  title->setAlignment(Qt::AlignCenter);
  c->addWidget(title);
  pomodoroSummary_ = ui::label({}, "text-sm text-3", card);
  pomodoroSummary_->setAlignment(Qt::AlignCenter);
  c->addWidget(pomodoroSummary_);
  startPomodoro_ = ui::button(qs("🍅 Start Pomodoro"), "btn btn-primary", card);
  connect(startPomodoro_, &QPushButton::clicked, this, [this] { startPomodoro(store_); });
  c->addWidget(startPomodoro_, 0, Qt::AlignHCenter);
  pomodoroRunning_ = ui::label(qs("Session running below ↓"), "text-sm text-2", card);
  pomodoroRunning_->setAlignment(Qt::AlignCenter);
  c->addWidget(pomodoroRunning_);
  return card;
}

void TimerPage::refreshPomodoro(const AppState& state) {
  pomodoroSummary_->setText(qs(pomodoroSummary(*state.pomodoroConfig)));
  // Paused and finished pomodoro timers count too, since only the kind is tested; the start button
  // returns once none is left in the list.
  const bool running =
      std::any_of(state.activeTimers.begin(), state.activeTimers.end(), isPomodoro);
  if (startPomodoro_->hasFocus() && running)
    tabs_->buttonFor(tab_)->setFocus(Qt::OtherFocusReason);
  startPomodoro_->setVisible(!running);
  pomodoroRunning_->setVisible(running);
}

void TimerPage::onChange(const AppState& next, const AppState& previous) {
  if (left_)
    return;
  if (!onTimerPage(next)) {
    leave();
    return;
  }
  if (!next.pomodoroConfig.sameAs(previous.pomodoroConfig))
    pomodoroSummary_->setText(qs(pomodoroSummary(*next.pomodoroConfig)));
  // Going on regardless would restart the tick's wait at each unrelated change, and frequent ones
  // could hold the countdown back.
  if (next.activeTimers.sameAs(previous.activeTimers))
    return;
  for (const std::string& id : alarms_.observe(next.activeTimers, elapsed())) {
    (void)id;
    playTimerCue(platform_, TimerCue::Done);
  }
  // Comes after observe, as the new timers can move the next due time.
  armAlarm();
  refreshPomodoro(next);
  showTimers(next);
  scheduleTick(next);
}

void TimerPage::showTimers(const AppState& state) {
  header()->setSub(qs(timerCountsLine(state.activeTimers)));
  const std::vector<const Timer*> shown = timersOf(state, tab_);
  // Without the content() test, an empty list would match the empty listed_ on the first call and
  // no content would be set. The sizes are compared first because this form of std::equal reads as
  // many elements from shown as listed_ has.
  const bool same = content() && listed_.size() == shown.size() &&
                    std::equal(listed_.begin(), listed_.end(), shown.begin(),
                               [](const std::string& id, const Timer* t) { return id == t->id; });
  if (same) {
    // Runs over cards_, not shown: cards still to come read the current timer from the store when
    // they are built.
    for (std::size_t i = 0; i < cards_.size(); ++i)
      cards_[i]->display(*shown[i]);
    return;
  }
  setContent(buildList(shown), tabs_->buttonFor(tab_));
}

QWidget* TimerPage::buildList(const std::vector<const Timer*>& timers) {
  cards_.clear();
  listed_.clear();
  for (const Timer* t : timers)
    listed_.push_back(t->id);
  auto* content = new QWidget();
  auto* c = column(10);
  content->setLayout(c);
  if (tab_ == "countdown") {
    c->addWidget(ui::sectionTitle(QStringLiteral("Active (%1)").arg(timers.size()), content));
    if (timers.empty()) {
      QFrame* card = ui::frame("card", content);
      auto* box = new QVBoxLayout(card);
      box->setContentsMargins(0, 0, 0, 0);
      box->addWidget(new ui::EmptyState("⏱", "No active timers",
                                        "Pick a preset or enter custom minutes", card));
      c->addWidget(card);
    }
  }
  // Cards cost a few milliseconds each: a screenful now, the rest in later turns of the loop.
  addCards(content, kFirstCards);
  // The added turn runs only after the caller has passed content to setContent, so addLater's
  // check finds it in place.
  if (cards_.size() < listed_.size())
    addLater(content);
  return content;
}

// cards_.size() doubles as the index of the next id in listed_, so each call goes on where the
// last one ended.
void TimerPage::addCards(QWidget* content, std::size_t count) {
  const AppState& state = store_.state();
  // With 14 timers the calls end at 6, 12 and 14 cards.
  const std::size_t end = std::min(listed_.size(), cards_.size() + count);
  while (cards_.size() < end) {
    // Looked up again by id, because pointers from the time the list was built may no longer hold.
    const Timer* t = state.activeTimers.findById(listed_[cards_.size()]);
    if (!t)
      return; // the list changed meanwhile; the change rebuilds it
    auto* card = new TimerCard(*t, content);
    connectCard(card);
    cards_.push_back(card);
    content->layout()->addWidget(card);
    card->show();
  }
}

void TimerPage::addLater(QWidget* content) {
  // With content as the context object, Qt drops the call if content is deleted first.
  QTimer::singleShot(0, content, [this, content] {
    // cards_ and listed_ belong to the newest content by now, so older content must not take cards
    // from them.
    if (content != this->content())
      return;
    addCards(content, kLaterCards);
    if (cards_.size() < listed_.size())
      addLater(content);
  });
}

void TimerPage::connectCard(TimerCard* card) {
  const std::string id = card->timerId();
  connect(card->pauseButton(), &QPushButton::clicked, this, [this, id] { pauseTimer(store_, id); });
  connect(card->resumeButton(), &QPushButton::clicked, this,
          [this, id] { resumeTimer(store_, id); });
  connect(card->finishButton(), &QPushButton::clicked, this, [this, id] { finish(id); });
  connect(card->cancelButton(), &QPushButton::clicked, this,
          [this, id] { cancelTimer(store_, id); });
}

std::vector<TimerCard*> TimerPage::cards() const {
  return cards_;
}

// The fields are emptied only after a successful start, so refused input stays for correction.
// Clearing the minutes also runs the textChanged handler, which sets Start anew.
void TimerPage::startCustom() {
  if (startCustomTimer(store_, customLabel_->text().toStdString(),
                       customMinutes_->text().toStdString())) {
    customLabel_->clear();
    customMinutes_->clear();
  }
}

void TimerPage::finish(const std::string& id) {
  const Timer* timer = store_.state().activeTimers.findById(id);
  if (!timer || !isFinished(*timer))
    return;
  // Silences this timer and sets the wake-up for the alarms that are left, before the store
  // changes.
  alarms_.dismiss(id);
  armAlarm();
  if (isPomodoro(*timer)) {
    playTimerCue(platform_, TimerCue::Phase);
    advancePomodoroPhase(store_, id);
  } else {
    cancelTimer(store_, id);
  }
}

// A single running timer keeps the tick going for the whole list.
void TimerPage::scheduleTick(const AppState& state) {
  const bool running = std::any_of(state.activeTimers.begin(), state.activeTimers.end(),
                                   [](const Timer& t) { return t.isRunning; });
  if (running)
    tick_.start(); // a change restarts the wait: the tick comes a second after it
  else
    tick_.stop();
}

void TimerPage::armAlarm() {
  const std::optional<dates::Millis> next = alarms_.nextDue();
  if (!next) {
    alarmWake_.stop();
    return;
  }
  // Due times are on the page's own clock. With 5000 due and 4000 elapsed the wait is 1000 ms;
  // with 5200 elapsed, max turns -200 into 0 and the timer fires in the next turn of the loop.
  alarmWake_.start(static_cast<int>(std::max<dates::Millis>(0, *next - elapsed())));
}

// Plays one cue for each alarm due now, then arms the wake-up again, since it is single shot.
void TimerPage::soundDueAlarms() {
  for (std::size_t n = alarms_.due(elapsed()).size(); n > 0; --n)
    playTimerCue(platform_, TimerCue::Done);
  armAlarm();
}

// left_ is set for good: onChange returns at once from here on, so a late change cannot start the
// tick again.
void TimerPage::leave() {
  left_ = true;
  tick_.stop();
  alarmWake_.stop();
  alarms_.clear();
  observation_.reset();
}

} // namespace tavelo
