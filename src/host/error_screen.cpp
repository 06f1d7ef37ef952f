/*
 * Lays out a fixed-width card in the middle of the window, with a heading, the failure message in
 * a read-only box and two buttons. The constructor does all the work; afterwards the only code
 * left to run is the two click handlers, which pass control to the callbacks given by the owner.
 * Nothing here deletes the screen, so replacing it is up to the reload callback.
 */
#include "error_screen.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace tavelo {

ErrorScreen::ErrorScreen(const QString& message, std::function<void()> reload,
                         std::function<void()> copyDiagnostic, QWidget* parent)
    : QWidget(parent) {
  // Object names are what the style sheet's # selectors match, so a renamed widget loses its
  // styling.
  setObjectName("error-screen");
  // A plain QWidget subclass ignores a style sheet background without this attribute.
  setAttribute(Qt::WA_StyledBackground, true);
  // Fixed colours: this screen must not depend on the theme being intact.
  setStyleSheet(R"(
    #error-screen { background: #0A0E1A; }
    #error-screen QLabel { color: #F1F5F9; background: transparent; }
    #error-card { background: #111827; border: 1px solid #263147; border-radius: 20px; }
    #error-icon { font-size: 44px; }
    #error-title { font-size: 20px; font-weight: 700; }
    #error-text { font-size: 13px; color: #94A3B8; }
    #error-message { background: #0F172A; color: #FCA5A5; border: 1px solid #1E293B;
                     border-radius: 10px; padding: 8px; font-size: 12px; }
    #error-screen QPushButton { border-radius: 10px; padding: 9px 18px; font-size: 13px;
                                font-weight: 600; }
    #error-reload { background: #06B6D4; color: #0A0E1A; border: 1px solid #06B6D4; }
    #error-copy { background: transparent; color: #94A3B8; border: 1px solid #263147; }
    #error-screen QPushButton:focus { border: 1px solid #F1F5F9; }
  )");
  auto* outer = new QVBoxLayout(this);
  outer->setAlignment(Qt::AlignCenter);
  auto* card = new QWidget(this);
  card->setObjectName("error-card");
  card->setAttribute(Qt::WA_StyledBackground, true);
  card->setFixedWidth(520);
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(32, 28, 32, 28);
  column->setSpacing(12);

  auto* icon = new QLabel("😞", card);
  icon->setObjectName("error-icon");
  auto* title = new QLabel("Something went wrong on this screen", card);
  title->setObjectName("error-title");
  auto* text =
      new QLabel("Your data is safe — nothing was deleted. Reloading usually clears it.", card);
  text->setObjectName("error-text");
  text->setWordWrap(true);
  for (QLabel* l : {icon, title, text}) {
    l->setAlignment(Qt::AlignCenter);
    column->addWidget(l);
  }

  // Set as plain text, so a message containing < or & shows literally.
  auto* box = new QPlainTextEdit(message, card);
  box->setObjectName("error-message");
  box->setReadOnly(true);
  box->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  // Paths and other long words without spaces break too, so nothing runs off sideways.
  box->setWordWrapMode(QTextOption::WrapAnywhere);
  // As tall as the message needs, at most 140 px; longer ones scroll.
  const QFontMetrics metrics(box->font());
  int lines = 0;
  // Estimates wrapped rows: a 900 px line counts 1 + 900 / 420 = 3, an empty one 1. The 420 stays
  // below the 456 px the card leaves between its margins, allowing for the box's own padding.
  for (const QString& line : message.split('\n'))
    lines += 1 + metrics.horizontalAdvance(line) / 420;
  box->setFixedHeight(std::clamp(lines * metrics.lineSpacing() + 22, 48, 140));
  box->setAccessibleName("Error message");
  column->addWidget(box);

  auto* buttons = new QHBoxLayout();
  buttons->setSpacing(8);
  buttons->addStretch(1);
  auto* reloadButton = new QPushButton("Reload app", card);
  reloadButton->setObjectName("error-reload");
  auto* copyButton = new QPushButton("Copy diagnostic", card);
  copyButton->setObjectName("error-copy");
  for (QPushButton* b : {reloadButton, copyButton}) {
    b->setCursor(Qt::PointingHandCursor);
    b->setAccessibleName(b->text());
    buttons->addWidget(b);
  }
  buttons->addStretch(1);
  // The button row was created without a parent; adding it here hands it to the card's layout.
  column->addLayout(buttons);
  card->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Maximum);
  outer->addWidget(card, 0, Qt::AlignCenter);

  // The callback is copied, as the parameter is gone by the time of a click. It must not delete
  // this screen while the click is still being handled; Host::reload defers that with a zero
  // timer.
  connect(reloadButton, &QPushButton::clicked, this, [reload] {
    if (reload)
      reload();
  });
  connect(copyButton, &QPushButton::clicked, this, [copyDiagnostic] {
    // A failed copy is dropped, leaving the screen up and Reload still usable.
    try {
      if (copyDiagnostic)
        copyDiagnostic();
    } catch (...) {
    }
  });
  // Space then reloads without the mouse.
  reloadButton->setFocus();
}

} // namespace tavelo
