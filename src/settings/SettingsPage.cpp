/*
 * Builds the settings page as one column of cards and keeps its controls in step with the store.
 * The constructor makes the cards first, subscribes to the store next, and then fills the controls
 * once through the refresh and rebuild functions. From then on an edit or click calls a store
 * action, and the resulting state change comes back through onChange, which updates the parts
 * whose slice of the state differs. The sample-data and crash-log buttons stand outside that loop,
 * so their handlers refresh them directly. Messages for the user share one banner at the top of
 * the column.
 */
#include "SettingsPage.h"

#include "PeopleCardPage.h"
#include "SyncPreviewPage.h"
#include "host/platform.h"
#include "sample_data.h"
#include "shell/backup_dialog.h"
#include "shell/pin_card.h"
#include "shell/sound_cues.h"
#include "shell/theme.h"
#include "shell/ui/fields.h"
#include "shell/ui/tiles.h"
#include "shell/ui/widgets.h"
#include "store/actions.h"
#include "store/backup.h"

#include <QApplication>
#include <QColor>
#include <QComboBox>
#include <QCursor>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

namespace tavelo {

using ui::qs;
using ui::row;

namespace settings_view {

// `card` must come without a layout, because Qt refuses to install a second one. The returned
// column already holds the heading, so callers append below it; they may also change its spacing,
// as the profile and Pomodoro cards do.
QVBoxLayout* makeSettingsCard(QFrame* card, const QString& title, const QString& line,
                              QWidget* action) {
  setStyleClass(card, "card");
  card->setAccessibleName(title);
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(0, 0, 0, 0); // the card style gives the padding
  column->setSpacing(12);
  auto* heading = new QHBoxLayout();
  // The stretch of 1 gives the title all the spare width, which pushes `action` to the right edge.
  heading->addWidget(ui::label(title, "text-lg font-bold", card), 1);
  if (action)
    heading->addWidget(action);
  column->addLayout(heading);
  if (!line.isEmpty()) {
    QLabel* text = ui::label(line, "text-sm text-3", card);
    text->setWordWrap(true);
    column->addWidget(text);
  }
  return column;
}

} // namespace settings_view

using settings_view::makeSettingsCard;

namespace {

// Out of 255, so the fill has about 13 % of the tag colour's strength.
constexpr int kTagBackgroundAlpha = 0x22;

// A tag in its own colour (text and border in it, the colour faintly behind) with its "×", drawn
// as one button: a page of tags would otherwise hold three widgets and a style sheet each. Only a
// click on the "×", or Space or Enter while the chip has focus, deletes it.
class TagChip : public QPushButton {
public:
  // The button's own text is never set, since paintEvent draws the name. The accessible name
  // therefore has to be given by hand.
  TagChip(const Tag& tag, QWidget* parent)
      : QPushButton(parent), name_(qs(tagChipText(tag))), colour_(qs(tag.color)) {
    // An empty or malformed colour string makes an invalid QColor; this fixed colour then serves
    // for text, border and fill alike.
    if (!colour_.isValid())
      colour_ = QColor(qs("#06B6D4"));
    setAccessibleName("Delete tag " + name_);
    setAccessibleDescription(name_);
    setToolTip("Delete tag " + name_);
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, move events arrive only while a mouse button is held, and neither the
    // cursor nor the highlight would follow a hovering pointer.
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  }
  const QString& name() const { return name_; }

  // The width is the name plus 33 pixels: 10 + name + 2 + 18 + 3, so a name 40 pixels wide gives a
  // chip of 73. The height stays at 24 until the font is taller than 18 pixels. A change to the
  // paddings has to agree with the drawing in paintEvent.
  QSize sizeHint() const override {
    const QFontMetrics name(nameFont());
    return {kPadLeft + name.horizontalAdvance(name_) + kSpace + kCross + kPadRight,
            std::max(kHeight, name.height() + 6)};
  }
  QSize minimumSizeHint() const override { return sizeHint(); }

protected:
  // Qt asks this for mouse presses and releases, so a press on the name does nothing. Space does
  // not pass through this test, which is why it works wherever the pointer is.
  bool hitButton(const QPoint& at) const override { return crossRect().contains(at); }
  void mouseMoveEvent(QMouseEvent* event) override {
    setCursor(crossRect().contains(event->position().toPoint()) ? Qt::PointingHandCursor
                                                                : Qt::ArrowCursor);
    QPushButton::mouseMoveEvent(event);
    // The highlight is not stored anywhere: paintEvent looks up the pointer's position itself, so
    // a move only has to ask for a repaint.
    update();
  }
  // No further move event comes once the pointer is outside, so the highlight would stay on the
  // "×" without this repaint.
  void leaveEvent(QEvent* event) override {
    QPushButton::leaveEvent(event);
    update();
  }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor faint = colour_;
    faint.setAlpha(kTagBackgroundAlpha);
    // The half-pixel inset centres the one-pixel pen on whole pixels, which keeps the border sharp
    // and inside the widget. A radius of half the height then makes the ends round.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(colour_, 1));
    p.setBrush(faint);
    p.drawRoundedRect(box, box.height() / 2, box.height() / 2);

    const QRect cross = crossRect();
    // Focus shows the same mark as hovering, so a keyboard user can see which chip Space would
    // delete.
    if (hasFocus() || (underMouse() && cross.contains(mapFromGlobal(QCursor::pos())))) {
      QColor mark = colour_;
      mark.setAlpha(kMarkAlpha);
      p.setPen(Qt::NoPen);
      p.setBrush(mark);
      p.drawEllipse(QRectF(cross).adjusted(1, 1, -1, -1));
    }
    p.setPen(colour_);
    p.setFont(nameFont());
    // The name gets exactly the width sizeHint measured for it: in a chip 73 wide the "×" starts
    // at 52, which leaves 52 - 2 - 10 = 40.
    p.drawText(QRect(kPadLeft, 0, cross.left() - kSpace - kPadLeft, height()),
               Qt::AlignLeft | Qt::AlignVCenter, name_);
    QFont sign = font();
    sign.setPixelSize(13);
    p.setFont(sign);
    p.drawText(cross, Qt::AlignCenter, QStringLiteral("×"));
  }

private:
  static constexpr int kHeight = 24, kPadLeft = 10, kPadRight = 3, kSpace = 2, kCross = 18;
  static constexpr int kMarkAlpha = 0x44;

  // Shared by sizeHint and paintEvent so that the measured and the drawn text agree. A size can be
  // asked for before the chip is first shown, when its style may not be applied yet, hence the
  // polishing first.
  QFont nameFont() const {
    ensurePolished(); // the theme's families
    QFont f = font();
    f.setPixelSize(12); // "text-sm font-semibold"
    f.setWeight(QFont::DemiBold);
    return f;
  }
  // Used for hit testing, the cursor and the drawing, so the three cannot drift apart. In a chip
  // 73 by 24 it is the square at (52, 3) with sides of 18.
  QRect crossRect() const {
    return {width() - kPadRight - kCross, (height() - kCross) / 2, kCross, kCross};
  }

  QString name_;
  QColor colour_;
};

// A wrapped line of chips in `box`: rows of at most `perRow`.
void chipRows(QWidget* box, const std::vector<QWidget*>& chips, int perRow) {
  // `box` must not have a layout yet, and `perRow` must be above zero because it is used as a
  // divisor.
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  QHBoxLayout* line = nullptr;
  int n = 0;
  for (QWidget* chip : chips) {
    // `n` counts the chips placed so far. With four per row, chips 0, 4 and 8 open a line, so nine
    // chips make lines of 4, 4 and 1. The line before is closed with a stretch, which keeps its
    // chips to the left.
    if (n++ % perRow == 0) {
      if (line)
        line->addStretch(1);
      line = row(8);
      column->addLayout(line);
    }
    line->addWidget(chip);
  }
  // The last line has no successor to close it, so it gets its stretch here. `line` is still null
  // when there were no chips.
  if (line)
    line->addStretch(1);
}

// Lets the wheel scroll the page over a list that was not chosen first, instead of changing the
// language or currency under the pointer.
class WheelPassesUnlessFocused : public QObject {
public:
  using QObject::QObject;
  // Returning true keeps the event from the combo box, and ignoring it lets Qt offer it to the
  // parent widgets. The cast requires that this filter is installed on widgets only.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Wheel && !static_cast<QWidget*>(watched)->hasFocus()) {
      event->ignore(); // goes on to the scroll area
      return true;
    }
    return false;
  }
};

// A combo box accepts focus from the wheel by default, so the first turn would focus it and defeat
// the filter; StrongFocus leaves only clicks and Tab. The filter is a child of `box` and is
// deleted with it.
void wheelOnlyWhenFocused(QComboBox* box) {
  box->setFocusPolicy(Qt::StrongFocus);
  box->installEventFilter(new WheelPassesUnlessFocused(box));
}

} // namespace

// --- Confirmation line -------------------------------------------------------------------------

ConfirmationBanner::ConfirmationBanner(QWidget* parent) : QLabel(parent) {
  setWordWrap(true);
  setContentsMargins(14, 8, 14, 8); // a label does not take the card's padding
  setAccessibleName("Confirmation");
  // A hidden widget takes no room in the layout, so the cards start at the top until there is a
  // message.
  hide();
}

// Each call takes a new serial, and its timer remembers it. If message 2 arrives while the timer
// of message 1 is pending, that timer finds 1 != 2 and leaves the line alone; only the timer of
// message 2 clears it. The colour is chosen from the text itself through isErrorLine.
void ConfirmationBanner::showLine(const ConfirmationLine& line) {
  const std::uint64_t serial = ++serial_;
  setText(qs(line.text));
  setStyleClass(this, isErrorLine(line.text) ? "card card-sm font-semibold text-red"
                                             : "card card-sm font-semibold text-green");
  show();
  QTimer::singleShot(line.durationMs, this, [this, serial] {
    if (serial != serial_)
      return; // a later message owns the line now
    clear();
    hide();
  });
}

// --- Page --------------------------------------------------------------------------------------

SettingsPage::SettingsPage(PageContext& context, QWidget* parent)
    : QFrame(parent ? parent : ui::takePageHost()), store_(context.store),
      platform_(context.platform) {
  setAccessibleName("Settings");
  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(0, 0, 0, 0);
  page->setSpacing(0);
  page->addWidget(new ui::PageHeader("Settings", "Profile, PIN, Backup & Pomodoro", this));

  auto* body = new ui::PageBody(this);
  // cards_ has to be set before the first build function runs, because they all create their card
  // as its child.
  auto* cards = cards_ = new QWidget(body);
  cards->setMaximumWidth(640);
  auto* c = new QVBoxLayout(cards);
  c->setContentsMargins(0, 0, 0, 0);
  c->setSpacing(14);
  // A row rather than an alignment, so that wrapped lines are measured at the column's width.
  cards->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  auto* line = new QHBoxLayout();
  line->setContentsMargins(0, 0, 0, 0);
  line->addWidget(cards);
  // Takes the width left over once the column has reached its maximum of 640, so the cards stay on
  // the left.
  line->addStretch(1);
  body->column()->addLayout(line);
  body->column()->addStretch(1);
  page->addWidget(body, 1);

  confirmation_ = new ConfirmationBanner(cards);
  c->addWidget(confirmation_);

  c->addWidget(buildProfileCard());
  people_ = new PeopleCard(store_, platform_, cards);
  c->addWidget(people_);
  // The PIN card reports plain text, which shortConfirmation turns into the line with a duration
  // that the banner needs.
  auto* pin = new PinCard(store_, cards);
  connect(pin, &PinCard::confirmed, this,
          [this](const QString& text) { showConfirmation(shortConfirmation(text.toStdString())); });
  c->addWidget(pin);
  c->addWidget(buildPomodoroCard());

  c->addWidget(buildLanguageCard());
  c->addWidget(buildAppearanceCard());
  c->addWidget(buildNotificationsCard());
  c->addWidget(buildSoundCard());
  c->addWidget(buildTagsCard());
  c->addWidget(buildTemplatesCard());
  sync_ = new SyncCard(store_, platform_, cards);
  c->addWidget(sync_);

  c->addWidget(buildGetStartedCard());
  c->addWidget(buildDiagnosticsCard());
  c->addWidget(buildBackupCard());

  // Subscribing comes after all the cards are built, because onChange reaches their controls
  // through plain pointers that are not set before.
  observation_ = Observation(store_.observe(
      [this](const AppState& next, const AppState& previous) { onChange(next, previous); }));
  // onChange handles only differences between two states, so the present state has to be put into
  // the controls once here.
  const AppState& state = store_.state();
  refreshProfile(*state.profile);
  refreshPomodoro(*state.pomodoroConfig, false);
  refreshLanguage(state.appLocale);
  refreshSettings(*state.settings);
  rebuildTags(state);
  rebuildTemplates(state);
  // The crash log count is not among the slices onChange compares; it is read here and again after
  // clearing.
  refreshDiagnostics();
}

void SettingsPage::showConfirmation(const ConfirmationLine& line) {
  confirmation_->showLine(line);
}

// Each part is compared on its own, so a change elsewhere does not disturb it: muting the sound,
// for example, neither rebuilds the tags nor overwrites a name that is typed but not yet saved.
void SettingsPage::onChange(const AppState& next, const AppState& previous) {
  // A restore replaces the profile; the form follows, so that saving it cannot undo the restore.
  if (!next.profile.sameAs(previous.profile))
    refreshProfile(*next.profile);
  if (!next.pomodoroConfig.sameAs(previous.pomodoroConfig))
    refreshPomodoro(*next.pomodoroConfig, true);
  if (next.appLocale != previous.appLocale)
    refreshLanguage(next.appLocale);
  if (!next.settings.sameAs(previous.settings))
    refreshSettings(*next.settings);
  if (!next.tags.sameAs(previous.tags))
    rebuildTags(next);
  if (!next.templates.sameAs(previous.templates))
    rebuildTemplates(next);
}

// Profile ---------------------------------------------------------------------------------------

QWidget* SettingsPage::buildProfileCard() {
  auto* card = new QFrame(cards_);
  QVBoxLayout* c = makeSettingsCard(card, qs("👤 Profile"));
  c->setSpacing(0); // the form rows space themselves
  c->addSpacing(10);
  QStringList avatars;
  for (std::string_view a : kProfileAvatars)
    avatars << qs(a);
  profileAvatar_ = new ui::AvatarPicker(avatars, card);
  c->addWidget(new ui::FormRow("Avatar", profileAvatar_, card));

  profileName_ = new QLineEdit(card);
  profileName_->setPlaceholderText("Your name");
  currency_ = new QComboBox(card);
  wheelOnlyWhenFocused(currency_);
  // The shown text is the option text, while the item's data holds the symbol. Saving and
  // refreshProfile both work with the data.
  for (const Currency& currency : kCurrencies)
    currency_->addItem(qs(currencyOptionText(currency)), qs(currency.symbol));
  c->addWidget(new ui::FormRow("Your Name", profileName_, "Currency", currency_, card));

  auto* actions = row(8);
  QPushButton* save = ui::button("Save Profile", "btn btn-primary btn-sm", card);
  // Nothing typed in this card reaches the store before this runs, from the button or from Enter
  // in the name field. This differs from the Pomodoro card, which stores at each edit.
  auto saveProfile = [this] {
    const ConfirmationLine line =
        saveProfileForm(store_, ProfileForm{profileName_->text().toStdString(),
                                            profileAvatar_->current().toStdString(),
                                            currency_->currentData().toString().toStdString()});
    playEffect(store_, platform_, EffectCue::Save);
    showConfirmation(line);
  };
  connect(save, &QPushButton::clicked, this, saveProfile);
  connect(profileName_, &QLineEdit::returnPressed, this, saveProfile);
  actions->addWidget(save);
  actions->addStretch(1);
  c->addLayout(actions);
  return card;
}

// Overwrites whatever the form holds, including unsaved edits, so it must run only when the stored
// profile itself has changed or at the first fill.
void SettingsPage::refreshProfile(const Profile& profile) {
  const ProfileForm form = profileFormOf(profile);
  profileAvatar_->setCurrent(qs(form.avatar));
  profileName_->setText(qs(form.name));
  // A symbol of another version is kept as it is.
  if (currency_->findData(qs(form.currency)) < 0)
    currency_->addItem(qs(form.currency), qs(form.currency));
  // Looked up again because the symbol may just have been appended; by now it is certain to be
  // found.
  currency_->setCurrentIndex(currency_->findData(qs(form.currency)));
}

// Pomodoro --------------------------------------------------------------------------------------

QWidget* SettingsPage::buildPomodoroCard() {
  auto* card = new QFrame(cards_);
  QVBoxLayout* c = makeSettingsCard(card, qs("🍅 Pomodoro Settings"));
  c->setSpacing(0); // the form rows space themselves
  c->addSpacing(10);
  for (std::size_t i = 0; i < kPomodoroFields.size(); ++i) {
    const PomodoroField& f = kPomodoroFields[i];
    QLineEdit* field = ui::numberField({}, {}, ui::NumberRule{6, 2});
    // textEdited is sent for the user's typing but not for setText, so refreshPomodoro can write
    // to the field without storing it again. The lambda keeps the pointer to member, which tells
    // setPomodoroField which length to change.
    connect(field, &QLineEdit::textEdited, this, [this, member = f.member](const QString& typed) {
      setPomodoroField(store_, member, typed.toStdString());
    });
    pomodoroFields_[i] = field;
  }
  // Two fields share a row: i = 0 places fields 0 and 1, i = 2 places 2 and 3. kPomodoroFields
  // must therefore hold an even number of entries, or i + 1 would run past its end.
  for (std::size_t i = 0; i < kPomodoroFields.size(); i += 2)
    c->addWidget(new ui::FormRow(qs(kPomodoroFields[i].label), pomodoroFields_[i],
                                 qs(kPomodoroFields[i + 1].label), pomodoroFields_[i + 1], card));
  return card;
}

// An edit is stored at once and comes back here through onChange with `keepTyped` true. Comparing
// values instead of text stops the field from being rewritten under the cursor. A change from
// elsewhere still gets in: if the field reads "50" and a restore stores 25, the values differ and
// the text is replaced. The first fill passes false, as nothing has been typed yet.
void SettingsPage::refreshPomodoro(const PomodoroConfig& config, bool keepTyped) {
  for (std::size_t i = 0; i < kPomodoroFields.size(); ++i) {
    QLineEdit* field = pomodoroFields_[i];
    const std::int64_t stored = config.*(kPomodoroFields[i].member);
    // What is being typed stays while it stands for the stored value ("0" or "" for 1).
    if (!keepTyped || pomodoroFieldValue(field->text().toStdString()) != stored)
      field->setText(QString::number(stored));
  }
}

// Language and appearance -----------------------------------------------------------------------

QWidget* SettingsPage::buildLanguageCard() {
  auto* card = new QFrame(cards_);
  QVBoxLayout* c = makeSettingsCard(card, qs("🌐 App language"), qs(languageCountLine()));
  language_ = new QComboBox(card);
  language_->setAccessibleName("App language");
  wheelOnlyWhenFocused(language_);
  for (const Language& language : kLanguages)
    language_->addItem(qs(languageOptionText(language)), qs(language.code));
  language_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // activated is sent only when the user picks an entry, so setting the index in refreshLanguage
  // does not store the language again.
  connect(language_, &QComboBox::activated, this, [this](int index) {
    setAppLocale(store_, language_->itemData(index).toString().toStdString());
  });
  c->addWidget(language_);
  return card;
}

void SettingsPage::refreshLanguage(const std::string& code) {
  const QSignalBlocker quiet(language_);
  // A code that is not in the list gives index -1, which leaves the box with no entry selected.
  language_->setCurrentIndex(language_->findData(qs(code)));
}

QWidget* SettingsPage::buildAppearanceCard() {
  auto* card = new QFrame(cards_);
  QVBoxLayout* c =
      makeSettingsCard(card, qs("🎨 Appearance"),
                       "Choose Auto to follow your operating system's light/dark setting.");
  themeMode_ = new ui::Segmented(
      {{"auto", qs("🌗 Auto")}, {"dark", qs("🌙 Dark")}, {"light", qs("☀️ Light")}},
      ui::Segmented::Look::Chips, card);
  themeMode_->setAccessibleName("Appearance");
  connect(themeMode_, &ui::Segmented::selected, this, [this](const QString& mode) {
    // The lambda holds `mode` by reference, so it must have run by the time updateSettings
    // returns.
    updateSettings(store_, [&](Settings& s) { s.themeMode = mode.toStdString(); });
  });
  c->addWidget(themeMode_, 0, Qt::AlignLeft);
  return card;
}

// Notifications and sound -----------------------------------------------------------------------

QWidget* SettingsPage::buildNotificationsCard() {
  auto* card = new QFrame(cards_);
  QVBoxLayout* c = makeSettingsCard(card, qs("🔔 Notifications"),
                                    "Desktop notifications for reminders and medications at their "
                                    "scheduled time. App needs to be running.");
  auto* r = row(8);
  notifications_ = ui::button({}, "btn btn-sm", card);
  // The handler does not touch the button. Its label and style change in refreshSettings once the
  // stored setting has changed, so they show the setting and not merely the click.
  connect(notifications_, &QPushButton::clicked, this,
          [this] { toggleNotifications(store_, platform_); });
  r->addWidget(notifications_);
  r->addStretch(1);
  c->addLayout(r);
  return card;
}

QWidget* SettingsPage::buildSoundCard() {
  auto* card = new QFrame(cards_);
  QVBoxLayout* c = makeSettingsCard(
      card, qs("🔊 Sound cues"),
      "Subtle Web-Audio chirps on save, habit tick, backup success, and validation errors. No "
      "assets — synthesized on the fly. Mute anytime.");
  auto* r = row(8);
  sound_ = ui::button({}, "btn btn-sm", card);
  // The cue is played only if toggleSound returns true, and after a delay. The page is the timer's
  // context, so the pending call is dropped if the page is destroyed first.
  connect(sound_, &QPushButton::clicked, this, [this] {
    if (toggleSound(store_))
      QTimer::singleShot(kUnlockCueDelayMs, this,
                         [this] { playEffect(store_, platform_, EffectCue::Unlock); });
  });
  r->addWidget(sound_);
  // The try buttons sit in a widget of their own so that refreshSettings can show or hide them
  // together.
  soundTries_ = new QWidget(card);
  auto* tries = row(8);
  soundTries_->setLayout(tries);
  const std::pair<const char*, EffectCue> cues[] = {{"Try save", EffectCue::Save},
                                                    {"Try tick", EffectCue::Tick},
                                                    {"Try error", EffectCue::Error}};
  for (const auto& [text, cue] : cues) {
    QPushButton* tryCue = ui::button(text, "btn btn-outline btn-sm", soundTries_);
    // `cue` is a structured binding, which C++17 does not let a lambda capture by its plain name;
    // the initialiser makes an ordinary copy.
    connect(tryCue, &QPushButton::clicked, this,
            [this, cue = cue] { playEffect(store_, platform_, cue); });
    tries->addWidget(tryCue);
  }
  r->addWidget(soundTries_);
  r->addStretch(1);
  c->addLayout(r);
  return card;
}

// Runs for a change to any setting, including those without a control here, so each assignment
// must be harmless when repeated with the same value.
void SettingsPage::refreshSettings(const Settings& settings) {
  themeMode_->setCurrent(qs(settings.themeMode));

  const bool notificationsOn = settings.notificationsEnabled;
  notifications_->setText(notificationsOn ? qs("✓ Enabled") : qs("🔕 Disabled — Enable"));
  notifications_->setAccessibleName(notifications_->text());
  setStyleClass(notifications_,
                notificationsOn ? "btn btn-primary btn-sm" : "btn btn-outline btn-sm");

  const bool soundOn = settings.soundEnabled;
  sound_->setText(soundOn ? qs("✓ Sound on") : qs("🔇 Muted"));
  sound_->setAccessibleName(sound_->text());
  setStyleClass(sound_, soundOn ? "btn btn-primary btn-sm" : "btn btn-outline btn-sm");
  soundTries_->setVisible(soundOn);
}

// Tags and templates ----------------------------------------------------------------------------

QWidget* SettingsPage::buildTagsCard() {
  auto* card = new QFrame(cards_);
  QVBoxLayout* c = makeSettingsCard(card, qs("🏷 Tags"));
  // Made here instead of being passed to makeSettingsCard, because the <code> markup needs the
  // rich text format set explicitly.
  QLabel* line =
      ui::label("Cross-cutting labels you can attach to transactions, reminders, notes. Use "
                "<code>#tagname</code> in search to filter.",
                "text-sm text-3", card);
  line->setTextFormat(Qt::RichText);
  line->setWordWrap(true);
  c->addWidget(line);

  // Holds the place between the explanation and the input row, so rebuildTags can swap the list
  // without disturbing either.
  tagsBox_ = new QVBoxLayout();
  tagsBox_->setContentsMargins(0, 0, 0, 0);
  c->addLayout(tagsBox_);

  auto* r = row(8);
  newTag_ = new QLineEdit(card);
  newTag_->setPlaceholderText("New tag name");
  newTag_->setAccessibleName("New tag name");
  QPushButton* add = ui::button("+ Add", "btn btn-primary btn-sm", card);
  // The field is cleared only when addTypedTag returns true; otherwise the typed text stays for
  // the user to correct.
  auto addTyped = [this] {
    if (addTypedTag(store_, newTag_->text().toStdString()))
      newTag_->clear();
  };
  connect(add, &QPushButton::clicked, this, addTyped);
  connect(newTag_, &QLineEdit::returnPressed, this, addTyped);
  r->addWidget(newTag_, 1);
  r->addWidget(add);
  c->addLayout(r);
  return card;
}

void SettingsPage::rebuildTags(const AppState& state) {
  // Made inside the card, so that they are styled where they are shown, once.
  QWidget* card = tagsBox_->parentWidget();
  QWidget* next = nullptr;
  if (state.tags.empty()) {
    next = ui::label("No tags yet.", "text-sm text-3", card);
  } else {
    next = new QWidget(card);
    std::vector<QWidget*> chips;
    for (const Tag& tag : state.tags) {
      auto* chip = new TagChip(tag, next);
      // The id is captured by value, because the `tag` reference belongs to a state that may be
      // gone by the time of the click.
      connect(chip, &QPushButton::clicked, this, [this, id = tag.id] { deleteTag(store_, id); });
      chips.push_back(chip);
    }
    chipRows(next, chips, 4);
  }
  // tagList_ is null on the first call. Nothing else on the page assigns it, so this call also has
  // to leave it pointing to the new list.
  ui::replaceKeepingFocus(tagsBox_, tagList_, next, newTag_);
}

QWidget* SettingsPage::buildTemplatesCard() {
  templatesCard_ = new QFrame(cards_);
  QVBoxLayout* c = makeSettingsCard(static_cast<QFrame*>(templatesCard_), qs("⚡ Quick templates"),
                                    "Saved presets shown in Quick Capture. Add new ones with the "
                                    "\"Save as template\" button on Reminders/Money.");
  // Filled by rebuildTemplates, which also hides the whole card while there are no templates.
  templatesBox_ = new QVBoxLayout();
  templatesBox_->setContentsMargins(0, 0, 0, 0);
  c->addLayout(templatesBox_);
  return templatesCard_;
}

void SettingsPage::rebuildTemplates(const AppState& state) {
  auto* list = new QWidget(templatesCard_);
  auto* rows = new QVBoxLayout(list);
  rows->setContentsMargins(0, 0, 0, 0);
  rows->setSpacing(0);
  std::size_t n = 0;
  for (const JsonRecord& t : state.templates) {
    const QString name = qs(templateName(t));
    ui::ShortList::Row shown;
    shown.icon = qs(templateIcon(t));
    shown.text = name;
    auto* line = new ui::ShortRow(std::move(shown), list);
    line->setAccessibleName(name);
    QPushButton* remove = ui::button("×", "btn btn-ghost btn-xs", line, "Delete template " + name);
    // The id is copied into a string that the handler owns, so it does not depend on the record
    // `t` still existing.
    connect(remove, &QPushButton::clicked, this,
            [this, id = std::string(recordId(t))] { deleteTemplate(store_, id); });
    line->row()->addStretch(1);
    line->row()->addWidget(remove);
    // `n` is raised before the comparison, so with three templates only the third row finds 3 == 3
    // and is marked as the last.
    line->setLast(++n == state.templates.size());
    rows->addWidget(line);
  }
  // The list is replaced before the card hides, so focus on its last "×" can move on.
  ui::replaceKeepingFocus(templatesBox_, templateList_, list, newTag_);
  templatesCard_->setVisible(!state.templates.empty());
}

// Get started -----------------------------------------------------------------------------------

QWidget* SettingsPage::buildGetStartedCard() {
  auto* card = new QFrame(cards_);
  QVBoxLayout* c = makeSettingsCard(card, qs("🚀 Get started"),
                                    "Tools for exploring Tavelo before you commit your real data.");
  auto* r = row(8);
  sampleData_ = ui::button({}, "btn btn-outline btn-sm", card);
  // samplePresent_ decides what a click does. Loading needs no question, while removal asks first,
  // and a "no" returns before the store, the flag or the label is touched. onChange does not
  // follow the sample data, so the flag and the label are updated here.
  connect(sampleData_, &QPushButton::clicked, this, [this] {
    if (!samplePresent_) {
      loadSampleData(store_);
      samplePresent_ = true;
      playEffect(store_, platform_, EffectCue::Unlock);
    } else {
      if (!platform_.askYesNo(std::string(kRemoveSampleQuestion)))
        return;
      removeSampleData(store_);
      samplePresent_ = false;
      playEffect(store_, platform_, EffectCue::Save);
    }
    refreshSampleButton();
  });
  QPushButton* replay =
      ui::button(qs("👋 Replay first-launch tour"), "btn btn-outline btn-sm", card);
  connect(replay, &QPushButton::clicked, this,
          [this] { updateSettings(store_, [](Settings& s) { s.tourCompleted = false; }); });
  r->addWidget(sampleData_);
  r->addWidget(replay);
  r->addStretch(1);
  c->addLayout(r);
  // The store is asked before the first refreshSampleButton, as the button was created without
  // text.
  samplePresent_ = sampleDataPresent(store_.state());
  refreshSampleButton();
  return card;
}

void SettingsPage::refreshSampleButton() {
  sampleData_->setText(samplePresent_ ? qs("🗑 Remove sample data") : qs("🎲 Load sample data"));
  sampleData_->setAccessibleName(sampleData_->text());
}

// Diagnostics and backup ------------------------------------------------------------------------

QWidget* SettingsPage::buildDiagnosticsCard() {
  auto* card = new QFrame(cards_);
  QVBoxLayout* c = makeSettingsCard(
      card, qs("🩺 Diagnostics"),
      qs("Local crash buffer (last 50 errors). Plain text — no PII unless your error message "
         "included some. Sent nowhere; export manually if you want to share."));
  auto* r = row(8);
  exportCrashLog_ = ui::button({}, "btn btn-outline btn-sm", card);
  connect(exportCrashLog_, &QPushButton::clicked, this,
          [this] { exportCrashLog(store_, platform_); });
  clearCrashLog_ = ui::button("Clear", "btn btn-danger btn-sm", card);
  connect(clearCrashLog_, &QPushButton::clicked, this, [this] {
    // Without a returned line the whole step is skipped: the count, the focus and the banner stay
    // as they are.
    if (const std::optional<ConfirmationLine> line = clearCrashLogAsked(store_, platform_)) {
      refreshDiagnostics();
      exportCrashLog_->setFocus(Qt::OtherFocusReason); // "Clear" has gone
      showConfirmation(*line);
    }
  });
  r->addWidget(exportCrashLog_);
  r->addWidget(clearCrashLog_);
  r->addStretch(1);
  c->addLayout(r);
  return card;
}

// The count goes into the export button's label, and "Clear" is hidden at zero, when there is
// nothing to clear.
void SettingsPage::refreshDiagnostics() {
  const std::size_t count = crashLogCount(store_);
  exportCrashLog_->setText(qs(exportCrashLogLabel(count)));
  exportCrashLog_->setAccessibleName(exportCrashLog_->text());
  clearCrashLog_->setVisible(count > 0);
}

QWidget* SettingsPage::buildBackupCard() {
  auto* card = new QFrame(cards_);
  QVBoxLayout* c = makeSettingsCard(
      card, qs("📦 Backup & Restore"),
      "Includes reminders, medications, money, habits, notes, goals, subscriptions, health logs, "
      "tags, templates. Optional AES-256 passphrase encryption.");
  auto* r = row(8);
  QPushButton* encrypted = ui::button(qs("🔐 Encrypted backup…"), "btn btn-primary btn-sm", card);
  // An open dialog is closed first, so the page keeps track of at most one. backupDialog_ is a
  // QPointer and turns null when its dialog is destroyed, so the test also holds after the user
  // has closed it.
  connect(encrypted, &QPushButton::clicked, this, [this] {
    if (backupDialog_)
      backupDialog_->close();
    backupDialog_ = openBackupDialog(store_, platform_, this);
  });
  QPushButton* plainExport =
      ui::button(qs("⬇ Plain export (legacy)"), "btn btn-outline btn-sm", card);
  connect(plainExport, &QPushButton::clicked, this, [this] {
    // The export only reads the state. An empty result means there is nothing to report, and the
    // banner is left alone.
    if (const auto line = exportPlainBackup(store_.state(), store_.clock(), platform_))
      showConfirmation(*line);
  });
  QPushButton* restore = ui::button(qs("⬆ Restore .json"), "btn btn-outline btn-sm", card);
  connect(restore, &QPushButton::clicked, this, [this] {
    // No refresh is called here: whatever the restore changes in the store reaches the controls
    // through onChange.
    if (const auto line = restorePlainBackup(store_, platform_))
      showConfirmation(*line);
  });
  for (QPushButton* b : {encrypted, plainExport, restore})
    r->addWidget(b);
  r->addStretch(1);
  c->addLayout(r);
  return card;
}

} // namespace tavelo
