/*
 * Builds the one-line capture dialog and ties typing, speech and saving together. A change of the
 * field, typed or set from a transcript, reaches recognise through textChanged, which rebuilds
 * capture_ and the preview; save then writes capture_ as it stands, without reading the field
 * again. Speech runs in one session at a time, owned by the dialog and reporting back through
 * three callbacks, and listening_ decides whether the microphone button starts or stops it.
 */
#include "QuickAddDialog.h"

#include "host/platform.h"
#include "shell/app_shell.h"
#include "shell/theme.h"
#include "shell/ui/widgets.h"
#include "spoken_numbers.h"
#include "store/app_store.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavelo {

using ui::qs;

namespace {
const char* const kVoiceTip = "Voice input";
const char* const kStopTip = "Stop listening";
} // namespace

QuickAddDialog::QuickAddDialog(PageContext& context)
    : ui::Dialog(&context.shell, "Quick capture"), store_(context.store),
      platform_(context.platform) {
  setHeaderShown(false);
  setMaximumCardWidth(560);

  auto* heading = ui::sectionTitle(qs("Quick capture · Ctrl+Shift+Space"));
  heading->setContentsMargins(0, 10, 0, 8);
  body()->addWidget(heading);

  auto* input = ui::row(10);
  input->addWidget(ui::label(qs("⚡"), "text-lg"));
  field_ = new QLineEdit();
  field_->setPlaceholderText(qs("500 grocery · weight 72 · slept 7h · done meditation · buy milk"));
  field_->setAccessibleName("Quick capture");
  input->addWidget(field_, 1);
  mic_ = ui::button(qs("🎤"), "btn btn-ghost btn-sm", nullptr, kVoiceTip);
  connect(mic_, &QPushButton::clicked, this, &QuickAddDialog::toggleListening);
  input->addWidget(mic_);
  body()->addLayout(input);
  // An empty reason means speech can be used. Otherwise the button stays visible but disabled; its
  // tooltip now holds the reason, so the accessible name is set separately to keep saying what the
  // button is.
  if (const std::string why = platform_.speechUnavailableReason(); !why.empty()) {
    mic_->setEnabled(false);
    mic_->setToolTip(qs(why));
    mic_->setAccessibleName(kVoiceTip);
    mic_->setAccessibleDescription(qs(why));
  }

  speechError_ = ui::label({}, "text-xs text-red");
  // The message comes from the platform, so it is shown as plain text and markup in it is not
  // rendered.
  speechError_->setTextFormat(Qt::PlainText);
  speechError_->setContentsMargins(0, 6, 0, 0);
  speechError_->hide();
  body()->addWidget(speechError_);

  previewBox_ = ui::frame("card card-sm");
  auto* previewRow = new QHBoxLayout(previewBox_);
  previewRow->setContentsMargins(0, 0, 0, 0);
  previewRow->setSpacing(10);
  icon_ = ui::label({}, "text-lg");
  previewRow->addWidget(icon_);
  preview_ = ui::label({}, "text-sm");
  preview_->setTextFormat(Qt::PlainText); // the typed text is shown as typed
  preview_->setWordWrap(true);
  previewRow->addWidget(preview_, 1);
  auto* spaced = new QWidget();
  auto* spacedBox = new QVBoxLayout(spaced);
  spacedBox->setContentsMargins(0, 12, 0, 4);
  spacedBox->addWidget(previewBox_);
  body()->addWidget(spaced);

  footer()->insertWidget(0, ui::label(qs("Enter to save · Esc to cancel"), "text-xs text-3"));
  save_ = ui::button(qs("Save →"), "btn btn-primary");
  connect(save_, &QPushButton::clicked, this, &QuickAddDialog::save);
  footer()->addWidget(save_);

  connect(field_, &QLineEdit::textChanged, this, &QuickAddDialog::recognise);
  connect(field_, &QLineEdit::returnPressed, this, &QuickAddDialog::save);
  // The empty field has sent no textChanged yet, so the first call is made by hand; it shows the
  // hint and disables Save.
  recognise();
}

// Defined here because the header only declares SpeechSession, and the unique_ptr needs the full
// type to delete it.
QuickAddDialog::~QuickAddDialog() = default;

void QuickAddDialog::recognise() {
  // Habits are read from the store on each change of text, so a habit renamed or added meanwhile
  // is noticed at the next change, not before.
  capture_ = recogniseCapture(field_->text().toStdString(), store_.state().habits);
  const bool none = capture_.kind.empty();
  icon_->setText(qs(captureIcon(capture_.kind)));
  preview_->setText(none ? qs("Start typing or speak — I'll route to the right module")
                         : qs(capture_.preview));
  // The dimmed box while nothing is recognised.
  setStyleClass(preview_, none ? "text-sm text-3" : "text-sm text-1");
  setStyleClass(icon_, none ? "text-lg text-3" : "text-lg");
  save_->setEnabled(!none);
}

void QuickAddDialog::save() {
  // Enter in the field gets here even while the Save button is disabled. With nothing recognised
  // saveCapture returns false and the dialog stays open.
  if (!saveCapture(store_, capture_))
    return;
  close();
}

void QuickAddDialog::toggleListening() {
  if (listening_) {
    // Stopping only asks the session to end. listening_ stays true, and the button keeps its stop
    // look, until the session reports finished or failed.
    if (session_)
      session_->stop();
    return;
  }
  speechError_->hide();
  SpeechListener listener;
  listener.heard = [this](const std::string& text) { heard(text); };
  listener.finished = [this](const std::string& text) {
    // The final text replaces the last interim one before the button goes back.
    heard(text);
    showListening(false);
  };
  listener.failed = [this](const std::string& message) {
    speechError_->setText(qs(message));
    speechError_->show();
    showListening(false);
    refit();
  };
  // The last session, if any, is over: it goes now, never from inside its own report.
  session_.reset();
  session_ = platform_.listenForSpeech(std::move(listener));
  // Without a session the button keeps its look, whether or not `failed` has already shown an
  // error.
  if (session_)
    showListening(true);
}

void QuickAddDialog::heard(const std::string& transcript) {
  // Every transcript, interim or final, replaces the text and is read at once.
  field_->setText(qs(digitsForSpokenNumbers(transcript)));
}

void QuickAddDialog::showListening(bool on) {
  // listening_ is written only here, together with the button's look, so the two cannot drift
  // apart.
  listening_ = on;
  mic_->setText(qs(on ? "⏺" : "🎤"));
  mic_->setToolTip(on ? kStopTip : kVoiceTip);
  mic_->setAccessibleName(on ? kStopTip : kVoiceTip);
  setStyleClass(mic_, on ? "btn btn-danger btn-sm" : "btn btn-ghost btn-sm");
}

} // namespace tavelo
