/*
 * Runs a meditation countdown in a dialog, shows a page of calm cards with reminder settings, and
 * raises desktop notifications for those reminders. The page writes settings to the store and
 * redraws from it when they change, while the reminder object observes the same store on its own
 * and polls a schedule with a timer. A sitting lives in run_ from start until stop or finish, and
 * only finish records it. The recorded session then reaches the page's figures through the store's
 * observer.
 */
#include "CalmPage.h"

#include "core/clock.h"
#include "host/platform.h"
#include "shell/sound_cues.h"
#include "shell/theme.h"
#include "shell/ui/fields.h"
#include "shell/ui/widgets.h"
#include "store/actions.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tavelo {

using ui::column;
using ui::qs;
using ui::row;

namespace {

constexpr int kTickMs = 1000;
constexpr int kDisplayPx = 56;
constexpr int kCardPadding = 14;
constexpr int kIconTileAlpha = 0x26;
constexpr ui::NumberRule kMinutesRule{3, 0};

// Integer division drops a part minute: 90 seconds read "1 min".
QString minutesText(std::int64_t seconds) {
  return QString::number(seconds / 60) + " min";
}

} // namespace

// --- Meditation timer -----------------------------------------------------------------------

MeditationTimer::MeditationTimer(QWidget* anywhere, AppStore& store, Platform& platform)
    : Dialog(anywhere, "🧘 Meditate"), store_(store), platform_(platform) {
  std::vector<ui::Segmented::Item> lengths;
  for (std::int64_t m : kMeditationChoices)
    lengths.push_back({QString::number(m), QString::number(m) + " min"});
  lengths.push_back({"custom", "Custom"});
  lengths_ = new ui::Segmented(std::move(lengths), ui::Segmented::Look::Chips, this);
  lengths_->setAccessibleName("Length");
  lengths_->setCurrent(length_);
  body()->addWidget(lengths_);

  custom_ = ui::numberField({}, "Minutes (1–180)", kMinutesRule);
  custom_->setParent(this);
  custom_->setAccessibleName("Custom minutes");
  custom_->setVisible(false);
  body()->addWidget(custom_);
  connect(lengths_, &ui::Segmented::selected, this, [this](const QString& key) {
    length_ = key;
    custom_->setVisible(key == "custom");
    if (key == "custom")
      custom_->setFocus();
    showIdle();
  });
  connect(custom_, &QLineEdit::textChanged, this, [this] { showIdle(); });

  display_ = ui::label({}, "font-bold", this);
  display_->setStyleSheet(QStringLiteral("QLabel { font-size: %1px; }").arg(kDisplayPx));
  display_->setAlignment(Qt::AlignCenter);
  display_->setAccessibleName("Time left");
  body()->addWidget(display_);
  status_ = ui::label({}, "text-2", this);
  status_->setAlignment(Qt::AlignCenter);
  status_->setWordWrap(true);
  body()->addWidget(status_);

  QPushButton* close = ui::button("Close", "btn btn-outline", this);
  connect(close, &QPushButton::clicked, this, &Dialog::close);
  startStop_ = ui::button("Start", "btn btn-primary", this);
  connect(startStop_, &QPushButton::clicked, this, [this] { running() ? stop() : start(); });
  footer()->addWidget(close);
  footer()->addWidget(startStop_);

  ticker_.setInterval(kTickMs);
  connect(&ticker_, &QTimer::timeout, this, &MeditationTimer::tick);
  showIdle();
}

// Segment keys are either "custom" or the minutes as digits, so a key of "10" converts straight to
// 10. An empty result means there is no usable length.
std::optional<std::int64_t> MeditationTimer::chosenMinutes() const {
  if (length_ == "custom")
    return meditationMinutes(custom_->text().toStdString());
  return length_.toLongLong();
}

// The early return keeps the idle text from overwriting a countdown. Without a usable length the
// clock shows zero and Start is disabled.
void MeditationTimer::showIdle() {
  if (running())
    return;
  const std::optional<std::int64_t> minutes = chosenMinutes();
  display_->setText(qs(clockText(minutes.value_or(0) * 60)));
  startStop_->setEnabled(minutes.has_value());
}

void MeditationTimer::start() {
  const std::optional<std::int64_t> minutes = chosenMinutes();
  if (!minutes) {
    status_->setText("Enter a whole number of minutes from 1 to 180.");
    return;
  }
  // Keeps the start time and the length in seconds, so 10 minutes become 600. Ticks compare the
  // clock with this rather than counting down, so a late tick doesn't stretch the sitting.
  run_ = MeditationRun{store_.clock().now(), *minutes * 60};
  lengths_->setEnabled(false);
  custom_->setEnabled(false);
  startStop_->setText("Stop");
  setClosesOnOutsideClick(false); // a stray click must not end a sitting
  status_->setText("Breathe in 4 · hold 7 · out 8 — or just sit.");
  ticker_.start();
  tick();
}

void MeditationTimer::tick() {
  if (!run_)
    return;
  const dates::Millis now = store_.clock().now();
  const std::int64_t left = run_->remainingSeconds(now);
  display_->setText(qs(clockText(left)));
  // Returns before the breathing line is set, which would otherwise replace the message written by
  // finish.
  if (left == 0) {
    finish();
    return;
  }
  // Clock times are in milliseconds: 61000 ms after the start gives second 61.
  status_->setText(qs(breathingPhase((now - run_->startedAt) / 1000)));
}

// Serves both a manual stop and the end of a full sitting. run_ is cleared before showIdle is
// called, because showIdle does nothing while a sitting is running.
void MeditationTimer::stop() {
  run_.reset();
  ticker_.stop();
  lengths_->setEnabled(true);
  custom_->setEnabled(true);
  startStop_->setText("Start");
  setClosesOnOutsideClick(true);
  status_->setText("Stopped — nothing recorded.");
  showIdle();
}

// The order matters: the session is recorded while run_ still has a value, as stop clears it, and
// the final message comes after stop, which writes "nothing recorded" to the same label.
void MeditationTimer::finish() {
  const MeditationSession session = recordMeditation(store_, *run_);
  playTimerCue(platform_, TimerCue::Done);
  stop();
  status_->setText("Done — " + minutesText(session.durationSeconds) + " recorded.");
}

// --- Page -----------------------------------------------------------------------------------

CalmPage::CalmPage(PageContext& context, QWidget* parent)
    : Page("🧘 Calm", {}, parent), store_(context.store), platform_(context.platform) {
  QVBoxLayout* c = body();

  QPushButton* meditate =
      hubCard(qs(kMeditateCard.emoji), qs(kMeditateCard.title), qs(kMeditateCard.colour), nullptr);
  // setPage can already lead to openTimer through onChange. The direct call covers a click while
  // this page is current, when no page change is seen; a timer that is already there is only
  // raised.
  connect(meditate, &QPushButton::clicked, this, [this] {
    setPage(store_, std::string(kMeditateCard.pageId));
    openTimer();
  });
  c->addWidget(meditate);

  QPushButton* eye =
      hubCard(qs(kEyeRestCard.emoji), qs(kEyeRestCard.title), qs(kEyeRestCard.colour), &eyeSub_);
  connect(eye, &QPushButton::clicked, this, [this] {
    setPage(store_, std::string(kEyeRestCard.pageId));
    eyeToggle_->setFocus();
  });
  c->addWidget(eye);

  QPushButton* posture = hubCard(qs(kPostureCard.emoji), qs(kPostureCard.title),
                                 qs(kPostureCard.colour), &postureSub_);
  connect(posture, &QPushButton::clicked, this, [this] {
    setPage(store_, std::string(kPostureCard.pageId));
    postureToggle_->setFocus();
  });
  c->addWidget(posture);

  QFrame* reminders = ui::frame("card", this);
  auto* rc = new QVBoxLayout(reminders);
  rc->setContentsMargins(0, 0, 0, 0);
  rc->setSpacing(12);
  rc->addWidget(ui::sectionTitle("Reminders", reminders));
  rc->addWidget(ui::label("Shown as desktop notifications while Tavelo is open.", "text-sm text-3",
                          reminders));
  rc->addWidget(reminderRow("Eye-rest reminder", &eyeToggle_, &eyeInterval_, 120));
  rc->addWidget(reminderRow("Posture check", &postureToggle_, &postureInterval_, 180));
  connect(eyeToggle_, &QAbstractButton::toggled, this,
          [this](bool on) { setEyeRestEnabled(store_, on); });
  connect(postureToggle_, &QAbstractButton::toggled, this,
          [this](bool on) { setPostureEnabled(store_, on); });
  // Connected after reminderRow has set the range: setRange moves a new spin box from 0 to 5 and
  // emits valueChanged, which would otherwise store 5 as the interval.
  connect(eyeInterval_, &QSpinBox::valueChanged, this,
          [this](int minutes) { setEyeRestIntervalMin(store_, minutes); });
  connect(postureInterval_, &QSpinBox::valueChanged, this,
          [this](int minutes) { setPostureIntervalMin(store_, minutes); });
  c->addWidget(reminders);

  QFrame* why = ui::frame("card", this);
  auto* wc = new QVBoxLayout(why);
  wc->setContentsMargins(0, 0, 0, 0);
  // The label is rich text for the bold lead, so the rest is escaped to show characters such as an
  // ampersand literally.
  QLabel* whyText =
      ui::label("<b>Why this matters:</b>" + qs(kCalmWhy).toHtmlEscaped(), "text-sm text-2", why);
  whyText->setTextFormat(Qt::RichText);
  whyText->setWordWrap(true);
  wc->addWidget(whyText);
  c->addWidget(why);
  c->addStretch(1);

  observation_ = Observation(store_.observe(
      [this](const AppState& next, const AppState& previous) { onChange(next, previous); }));
  refresh();
  // When the page is built with meditation already current, onChange sees no page change. The zero
  // timer opens the dialog from the event loop, after the constructor has returned.
  if (store_.state().page == kMeditateCard.pageId)
    QTimer::singleShot(0, this, [this] { openTimer(); });
}

// With sub null the card's second line is the fixed meditation text. Otherwise the line starts
// empty and its label is handed out through sub for refresh to fill.
QPushButton* CalmPage::hubCard(const QString& emoji, const QString& title, const QString& colour,
                               QLabel** sub) {
  auto* card = new QPushButton(this);
  setStyleClass(card, "card");
  card->setObjectName("calm-card");
  card->setAccessibleName(title);
  card->setCursor(Qt::PointingHandCursor);
  card->setStyleSheet("QPushButton#calm-card { border-left: 4px solid " + colour +
                      "; text-align: left; }");
  auto* r = new QHBoxLayout(card);
  r->setContentsMargins(kCardPadding, kCardPadding, kCardPadding, kCardPadding);
  r->setSpacing(16);
  QLabel* icon = ui::label(emoji, "sub-icon-box", card);
  icon->setAlignment(Qt::AlignCenter);
  ui::tint(icon, colour, kIconTileAlpha);
  r->addWidget(icon);
  auto* text = column(3);
  text->addWidget(ui::label(title, "font-semibold text-lg", card));
  QLabel* line = ui::label(sub ? QString() : qs(kMeditateLine), "text-sm text-3", card);
  if (sub)
    *sub = line;
  text->addWidget(line);
  r->addLayout(text, 1);
  QLabel* open = ui::label("Open →", "font-semibold", card);
  ui::colourText(open, colour);
  r->addWidget(open);
  // Lets clicks on the labels fall through to the button beneath them.
  for (QLabel* l : card->findChildren<QLabel*>())
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
  return card;
}

// Hands the new toggle and spin box back through the pointers for the caller to connect. The
// caller gives the upper limit, 120 or 180 minutes; the lower one is fixed at 5.
QWidget* CalmPage::reminderRow(const QString& name, ui::CheckBox** toggle, QSpinBox** interval,
                               int most) {
  auto* line = new QWidget(this);
  auto* r = row(10);
  line->setLayout(r);
  *toggle = new ui::CheckBox(name, line);
  r->addWidget(*toggle);
  QLabel* label = ui::label(name, "font-semibold", line);
  r->addWidget(label, 1);
  r->addWidget(ui::label("every", "text-sm text-3", line));
  *interval = new QSpinBox(line);
  (*interval)->setRange(5, most);
  (*interval)->setSuffix(" min");
  (*interval)->setKeyboardTracking(false); // stored once typed, not at every digit
  (*interval)->setAccessibleName(name + " interval");
  r->addWidget(*interval);
  return line;
}

// An existing timer is raised rather than replaced, so a running sitting survives a second
// request.
void CalmPage::openTimer() {
  if (timer_) {
    timer_->raise();
    return;
  }
  timer_ = new MeditationTimer(this, store_, platform_);
  timer_->open();
}

void CalmPage::onChange(const AppState& next, const AppState& previous) {
  // Opens the timer only on arrival at the meditation page, so later store changes there don't
  // bring back a dialog the user has closed.
  if (next.page != previous.page && next.page == kMeditateCard.pageId)
    openTimer();
  if (!next.meditationSessions.sameAs(previous.meditationSessions) ||
      next.eyeRestEnabled != previous.eyeRestEnabled ||
      next.postureEnabled != previous.postureEnabled ||
      next.eyeRestIntervalMin != previous.eyeRestIntervalMin ||
      next.postureIntervalMin != previous.postureIntervalMin)
    refresh();
}

void CalmPage::refresh() {
  const AppState state = store_.state();
  const CalmFigures figures = calmFigures(state, store_.clock().now());
  header()->setSub(QStringLiteral("Today: %1 min calm · 7d: %2 sessions")
                       .arg(figures.todayMinutes)
                       .arg(figures.weekSessions));
  eyeSub_->setText(qs(eyeRestLine(state)));
  postureSub_->setText(qs(postureLine(state)));
  // Without the blockers, showing a stored value would emit toggled or valueChanged and write back
  // to the store. An interval outside the spin box's range, such as 3, therefore shows as 5 while
  // the store keeps 3.
  const QSignalBlocker a(eyeToggle_), b(postureToggle_), c(eyeInterval_), d(postureInterval_);
  eyeToggle_->setChecked(state.eyeRestEnabled);
  postureToggle_->setChecked(state.postureEnabled);
  eyeInterval_->setValue(static_cast<int>(state.eyeRestIntervalMin));
  postureInterval_->setValue(static_cast<int>(state.postureIntervalMin));
}

// --- Reminders ------------------------------------------------------------------------------

CalmReminders::CalmReminders(AppStore& store, Platform& platform, QObject* parent, int tickMs)
    : QObject(parent), store_(store), platform_(platform) {
  timer_.setInterval(tickMs);
  connect(&timer_, &QTimer::timeout, this, &CalmReminders::check);
  observation_ = Observation(store_.observe([this](const AppState& next, const AppState& previous) {
    // Permission is asked for when a reminder goes from off to on, not at each interval change.
    // The answer is ignored, and check runs without waiting for it.
    const bool switchedOn = (next.eyeRestEnabled && !previous.eyeRestEnabled) ||
                            (next.postureEnabled && !previous.postureEnabled);
    if (switchedOn)
      platform_.askNotificationPermission([](const std::string&) {});
    if (switchedOn || next.eyeRestEnabled != previous.eyeRestEnabled ||
        next.postureEnabled != previous.postureEnabled ||
        next.eyeRestIntervalMin != previous.eyeRestIntervalMin ||
        next.postureIntervalMin != previous.postureIntervalMin)
      check();
  }));
  // A reminder that is already on at this point gives the observer no off-to-on change, so
  // permission is asked for here.
  if (store_.state().eyeRestEnabled || store_.state().postureEnabled)
    platform_.askNotificationPermission([](const std::string&) {});
  check();
}

// Shows what is due, then keeps the timer running only while the schedule has a next due time,
// which avoids idle wake-ups. Starting a running timer restarts its interval, so a settings change
// puts the next tick a full interval away.
void CalmReminders::check() {
  for (const Nudge& n : schedule_.poll(store_.state(), store_.clock().now()))
    platform_.showNotification(n.title, n.body);
  if (schedule_.nextDue())
    timer_.start();
  else
    timer_.stop();
}

} // namespace tavelo
