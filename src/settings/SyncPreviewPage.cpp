/*
 * Provides the sync card of the settings page and the dialog it opens, a preview that works on a
 * fixed list of demo peers and does no network discovery here. The dialog builds its peer rows at
 * once but shows a scanning line until a timer switches to them. A sync button passes its peer to
 * syncWithPeer and shows the message that comes back. Card and dialog each observe the store and
 * update their own last-sync line when the settings change, so neither has to notify the other.
 */
#include "SyncPreviewPage.h"

#include "SettingsPage.h"
#include "host/platform.h"
#include "settings.h"
#include "shell/ui/widgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace tavelo {

using ui::qs;

// --- Dialog ------------------------------------------------------------------------------------

SyncDialog::SyncDialog(QWidget* anywhere, AppStore& store, Platform& platform)
    : ui::Dialog(anywhere, qs("🔗 LAN Sync")), store_(store), platform_(platform) {
  QLabel* intro = ui::label(qs("Peer-to-peer sync over your local Wi-Fi. No cloud. Encryption via "
                               "the same TOLVA cryptosystem Tavelo's sibling product Fenwarden "
                               "uses."),
                            "text-sm text-2");
  intro->setWordWrap(true);
  body()->addWidget(intro);
  body()->addSpacing(10);

  QFrame* note = ui::frame("card card-sm");
  auto* noteBox = new QVBoxLayout(note);
  noteBox->setContentsMargins(0, 0, 0, 0);
  QLabel* noteText =
      ui::label(qs("<b>Preview · v1.3.0:</b> Discovery surfaces fake peers so you can see how "
                   "it'll feel. Real sync engine ships in v1.5 after the mobile-side handshake "
                   "lands."),
                "text-sm text-amber", note);
  noteText->setTextFormat(Qt::RichText);
  noteText->setWordWrap(true);
  noteBox->addWidget(noteText);
  body()->addWidget(note);
  body()->addSpacing(12);

  // Both states share one place, sized for the peers, so the dialog need not grow when they
  // appear.
  found_ = new QStackedWidget();
  scanningLine_ = ui::label(qs("🔎 Scanning for Tavelo devices on your network…"), "text-sm text-3");
  scanningLine_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // A stacked widget shows the first page added to it, so the scanning line has to go in before
  // the peers.
  found_->addWidget(scanningLine_);

  peers_ = new QWidget();
  auto* peerRows = new QVBoxLayout(peers_);
  peerRows->setContentsMargins(0, 0, 0, 0);
  peerRows->setSpacing(8);
  for (const DemoPeer& peer : kDemoPeers) {
    QFrame* row = ui::frame("card card-sm", peers_);
    row->setAccessibleName(qs(peer.name));
    auto* r = new QHBoxLayout(row);
    r->setContentsMargins(0, 0, 0, 0);
    r->setSpacing(12);
    auto* text = new QVBoxLayout();
    text->setSpacing(2);
    text->addWidget(ui::label(qs(peer.name), "font-semibold", row));
    text->addWidget(ui::label(qs(peer.platform), "text-sm text-3", row));
    r->addLayout(text, 1);
    QPushButton* sync = ui::button("Sync", "btn btn-primary btn-sm", row);
    sync->setAccessibleName("Sync with " + qs(peer.name));
    // The handler holds a reference to the table entry, not a copy, so kDemoPeers must outlive the
    // dialog. The last-sync line is not updated here but by the observer below, once the settings
    // change.
    connect(sync, &QPushButton::clicked, this,
            [this, &peer] { platform_.showMessage(syncWithPeer(store_, peer)); });
    r->addWidget(sync, 0, Qt::AlignVCenter);
    peerRows->addWidget(row);
  }
  found_->addWidget(peers_);
  body()->addWidget(found_);
  body()->addSpacing(12);

  lastSync_ = ui::label({}, "text-xs text-3");
  body()->addWidget(lastSync_);

  // Fires once per dialog. Every opening creates a new dialog and so starts again with the
  // scanning line for kSyncScanMs.
  scanTimer_.setSingleShot(true);
  scanTimer_.setInterval(kSyncScanMs);
  connect(&scanTimer_, &QTimer::timeout, this, [this] { showPeers(); });
  scanTimer_.start();

  observation_ = Observation(store_.observe([this](const AppState& next, const AppState& previous) {
    if (!next.settings.sameAs(previous.settings))
      refreshLastSync(next);
  }));
  // The observer reports later changes only, so the first text is set directly.
  refreshLastSync(store_.state());
}

void SyncDialog::showPeers() {
  found_->setCurrentWidget(peers_);
}

void SyncDialog::refreshLastSync(const AppState& state) {
  lastSync_->setText(qs(lastSyncDialogLine(*state.settings)));
}

// --- Card --------------------------------------------------------------------------------------

SyncCard::SyncCard(AppStore& store, Platform& platform, QWidget* parent)
    : QFrame(parent), store_(store), platform_(platform) {
  // The card passes itself as the frame to fill, which gives it the same heading and text layout
  // as the cards built by the settings page.
  QVBoxLayout* column = settings_view::makeSettingsCard(
      this, qs("🔗 Sync (preview)"),
      qs("Peer-to-peer sync over Wi-Fi to your mobile Tavelo app. Discovery surface preview in "
         "v1.3 — full protocol ships in v1.5."));

  auto* row = new QHBoxLayout();
  QPushButton* open = ui::button("Open Sync", "btn btn-outline btn-sm", this);
  connect(open, &QPushButton::clicked, this, [this] { openDialog(); });
  row->addWidget(open);
  row->addStretch(1);
  column->addLayout(row);
  lastSync_ = ui::label({}, "text-xs text-3", this);
  column->addWidget(lastSync_);

  observation_ = Observation(store_.observe([this](const AppState& next, const AppState& previous) {
    if (!next.settings.sameAs(previous.settings))
      refresh(next);
  }));
  refresh(store_.state());
}

// lastSyncLine may return nothing; the label is then emptied and hidden, so it takes no room in
// the card. The dialog's line, in contrast, is always shown.
void SyncCard::refresh(const AppState& state) {
  const std::optional<std::string> line = lastSyncLine(*state.settings);
  lastSync_->setText(line ? qs(*line) : QString());
  lastSync_->setVisible(line.has_value());
}

// Closes the dialog from an earlier click before making a new one, so the card does not stack up
// several dialogs.
void SyncCard::openDialog() {
  if (dialog_)
    dialog_->close();
  dialog_ = new SyncDialog(this, store_, platform_);
  dialog_->open();
}

} // namespace tavelo
