/*
 * Shows the user's emergency details in three forms: a list of rows, an editor and a full-height
 * big-text screen, and prints them as a card. The flags bigText_ and editing_ choose the form,
 * with big text taking precedence, and rebuild makes the content anew whenever a flag, the details
 * or the profile change. The list, the big text and the card read the stored details, while the
 * editor works on form_, which reaches the store only through Save.
 */
#include "EmergencyPage.h"

#include "host/platform.h"
#include "shell/ui/widgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavelo {

using ui::column;
using ui::qs;
using ui::row;

namespace {

// Height in pixels of each multi-line field in the editor.
constexpr int kTwoLines = 56;

// Makes a centred, wrapping label of fixed pixel size. The weight is a style sheet number, so
// QFont's named weights and plain values such as 900 can both be passed.
QLabel* sized(const QString& text, int px, int weight, std::string_view colour, QWidget* parent) {
  QLabel* l = ui::label(text, {}, parent);
  // A style of its own: the theme's label style would set the size back.
  l->setStyleSheet(QStringLiteral("QLabel { font-size: %1px; font-weight: %2; color: %3; }")
                       .arg(px)
                       .arg(weight)
                       .arg(qs(colour)));
  l->setAlignment(Qt::AlignCenter);
  l->setWordWrap(true);
  return l;
}

} // namespace

EmergencyPage::EmergencyPage(PageContext& context, QWidget* parent)
    : Page("🆘 Emergency SOS", "Critical info a paramedic/stranger would need fast", parent),
      store_(context.store), platform_(context.platform) {
  // Fills the editor's working copy from the store, before the first rebuild.
  form_ = formOf(store_.state().emergencyInfo.get());
  QPushButton* print = addHeaderButton("🖨 Print card", "btn btn-outline");
  connect(print, &QPushButton::clicked, this, [this] { printCard(); });
  observation_ = Observation(store_.observe([this](const AppState& next, const AppState& previous) {
    // The profile counts too, since the printed card takes the name from it. A rebuild while the
    // editor is open creates new fields, but these are filled from form_, so text already typed is
    // kept.
    if (!next.emergencyInfo.sameAs(previous.emergencyInfo) ||
        !next.profile.sameAs(previous.profile))
      rebuild();
  }));
  rebuild();
}

void EmergencyPage::setEditing(bool on) {
  editing_ = on;
  rebuild();
}

// Leaves editing_ alone: opened over the editor, big text returns to the editor when it is closed.
void EmergencyPage::setBigText(bool on) {
  bigText_ = on;
  rebuild();
}

// Prints from the store and not from form_, so edits that have not been saved do not appear on the
// card.
void EmergencyPage::printCard() {
  const AppState state = store_.state();
  platform_.printDocument("Emergency card",
                          emergencyCardHtml(state.emergencyInfo.get(), state.profile->name),
                          kWalletCardWidthMm, kWalletCardHeightMm);
}

void EmergencyPage::rebuild() {
  const EmergencyInfo& info = store_.state().emergencyInfo.get();
  // Big text hides the whole header, the print button included, to leave the screen to the
  // details.
  header()->setVisible(!bigText_);
  QWidget* content = nullptr;
  if (bigText_) {
    content = buildBigText(info);
  } else {
    content = new QWidget();
    auto* c = column(14);
    content->setLayout(c);
    c->addWidget(sosButton());
    c->addWidget(editing_ ? buildEditor() : buildView(info));
  }
  // Everything shown is typed by the user: shown as typed, never read as markup.
  for (QLabel* l : content->findChildren<QLabel*>())
    l->setTextFormat(Qt::PlainText);
  // Comes after the loop, which has to run on the finished content: findChildren searches all
  // levels below it, but a label added later would keep Qt's automatic format and could be read as
  // rich text.
  setContent(content);
}

QPushButton* EmergencyPage::sosButton() {
  auto* b = new QPushButton();
  b->setObjectName("sos-button");
  // The button has no text of its own, only labels laid over it, so it needs a name for screen
  // readers.
  b->setAccessibleName("Open big-text mode");
  b->setCursor(Qt::PointingHandCursor);
  // The selector names this one object, so the background, border and padding are not passed on to
  // the labels inside.
  b->setStyleSheet("QPushButton#sos-button { background: " + qs(kSosRed) +
                   "; border: none; border-radius: 14px; padding: 18px; }");
  auto* c = new QVBoxLayout(b);
  c->setContentsMargins(18, 16, 18, 16);
  c->setSpacing(4);
  QLabel* title = sized("🆘 OPEN BIG-TEXT MODE", 20, QFont::Bold, kSosWhite, b);
  QLabel* line =
      sized("Show this to a responder — readable at arm's length", 13, QFont::Normal, kSosPink, b);
  for (QLabel* l : {title, line}) {
    // The labels cover most of the button; they must let clicks through for it to react there.
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    c->addWidget(l);
  }
  // A QPushButton takes its size hint from its own text and icon, here none, and not from the
  // layout inside it. Without a minimum height the two lines would be squeezed.
  b->setMinimumHeight(84);
  connect(b, &QPushButton::clicked, this, [this] { setBigText(true); });
  return b;
}

QWidget* EmergencyPage::buildView(const EmergencyInfo& info) {
  QFrame* card = ui::frame("card");
  auto* c = new QVBoxLayout(card);
  c->setContentsMargins(0, 0, 0, 0);
  c->setSpacing(12);
  // emergencyRows decides which rows appear and in what order; this loop only lays them out.
  for (const EmergencyRow& r : emergencyRows(info)) {
    auto* item = column(2);
    QLabel* label = ui::label(qs(r.label).toUpper(), "stat-label", card);
    QLabel* value = ui::label(qs(r.value), "text-base", card);
    value->setWordWrap(true);
    // Lets a value such as a phone number be marked and copied, which a plain label does not
    // allow.
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Ties the value to its label for screen readers, in the ordinary spelling and not the
    // capitals shown above it.
    value->setAccessibleName(qs(r.label));
    item->addWidget(label);
    item->addWidget(value);
    c->addLayout(item);
  }
  QPushButton* edit = ui::button("Edit info", "btn btn-primary", card);
  connect(edit, &QPushButton::clicked, this, [this] { setEditing(true); });
  c->addWidget(edit, 0, Qt::AlignLeft);
  return card;
}

QWidget* EmergencyPage::buildEditor() {
  QFrame* card = ui::frame("card");
  auto* c = new QVBoxLayout(card);
  c->setContentsMargins(0, 0, 0, 0);
  c->setSpacing(10);
  // Adds a one-line field bound to the form member it is given. The outer lambda runs only during
  // this build and may capture by reference; the connected one lives on with the field, so it
  // copies the member pointer and reaches the form through this.
  auto line = [&](const QString& label, std::string EmergencyForm::*member) {
    auto* field = new QLineEdit(qs(form_.*member), card);
    connect(field, &QLineEdit::textChanged, this,
            [this, member](const QString& t) { form_.*member = t.toStdString(); });
    c->addWidget(new ui::FormRow(label, field, card));
  };
  // The same binding for longer text. QPlainTextEdit's textChanged carries no text, so the handler
  // has to read it back from the field.
  auto area = [&](const QString& label, std::string EmergencyForm::*member) {
    auto* field = new QPlainTextEdit(qs(form_.*member), card);
    // Tab moves on to the next field, as it does in the one-line fields, instead of inserting a
    // tab character.
    field->setTabChangesFocus(true);
    field->setFixedHeight(kTwoLines);
    connect(field, &QPlainTextEdit::textChanged, this,
            [this, field, member] { form_.*member = field->toPlainText().toStdString(); });
    c->addWidget(new ui::FormRow(label, field, card));
  };
  line("Blood group", &EmergencyForm::bloodGroup);
  area("Allergies", &EmergencyForm::allergies);
  area("Conditions", &EmergencyForm::conditions);
  area("Current medications", &EmergencyForm::currentMedications);
  line("Primary doctor — name", &EmergencyForm::doctorName);
  line("Primary doctor — phone", &EmergencyForm::doctorPhone);
  line("Emergency contact — name", &EmergencyForm::contactName);
  line("Relation", &EmergencyForm::contactRelation);
  line("Phone", &EmergencyForm::contactPhone);

  auto* donorRow = row(8);
  auto* donor = new ui::CheckBox("Organ donor", card);
  donor->setChecked(form_.organDonor);
  connect(donor, &QAbstractButton::toggled, this, [this](bool on) { form_.organDonor = on; });
  donorRow->addWidget(donor);
  QLabel* donorLabel = ui::label(" Organ donor", {}, card);
  donorLabel->setBuddy(donor);
  donorRow->addWidget(donorLabel);
  donorRow->addStretch(1);
  c->addLayout(donorRow);
  area("Notes", &EmergencyForm::notes);

  auto* buttons = row(8);
  QPushButton* save = ui::button("Save", "btn btn-primary", card);
  connect(save, &QPushButton::clicked, this, [this] {
    // The order matters: setEditing rebuilds the list from the store, so the form has to be
    // written there first for the new values to show.
    saveEmergencyForm(store_, form_);
    setEditing(false);
  });
  QPushButton* cancel = ui::button("Cancel", "btn btn-outline", card);
  connect(cancel, &QPushButton::clicked, this, [this] { setEditing(false); });
  buttons->addWidget(save);
  buttons->addWidget(cancel);
  buttons->addStretch(1);
  c->addLayout(buttons);
  return card;
}

QWidget* EmergencyPage::buildBigText(const EmergencyInfo& info) {
  auto* area = new QFrame();
  area->setObjectName("sos-area");
  area->setStyleSheet("QFrame#sos-area { background: " + qs(kSosBlack) +
                      "; border-radius: 16px; }");
  if (QWidget* w = window())
    area->setMinimumHeight(w->height());
  auto* c = new QVBoxLayout(area);
  c->setContentsMargins(32, 32, 32, 32);
  c->setSpacing(8);
  // This stretch and the one after the Close button share the spare height, which keeps the block
  // in the vertical centre.
  c->addStretch(1);
  // A missing blood group shows a dash, and missing allergies or conditions say "None recorded",
  // so that a reader sees there is no entry and does not take a gap for a display fault.
  c->addWidget(sized(info.bloodGroup.empty() ? QStringLiteral("—") : qs(info.bloodGroup), 80, 900,
                     kSosRed, area));
  c->addWidget(sized("BLOOD GROUP", 18, QFont::Normal, kSosPink, area));
  c->addSpacing(20);
  c->addWidget(sized("ALLERGIES", 26, 800, kSosWhite, area));
  c->addWidget(sized(info.allergies.empty() ? QStringLiteral("None recorded") : qs(info.allergies),
                     20, QFont::Normal, kSosWhite, area));
  c->addSpacing(14);
  c->addWidget(sized("CONDITIONS", 26, 800, kSosWhite, area));
  c->addWidget(
      sized(info.conditions.empty() ? QStringLiteral("None recorded") : qs(info.conditions), 20,
            QFont::Normal, kSosWhite, area));
  // Only the first contact is shown, so its position in the list matters. Without contacts the
  // heading is dropped as well, unlike the sections above, which are always there.
  if (!info.contacts.empty()) {
    const EmergencyContact& contact = info.contacts.front();
    c->addSpacing(14);
    c->addWidget(sized("EMERGENCY CONTACT", 26, 800, kSosWhite, area));
    c->addWidget(sized(qs(contact.name) + " (" + qs(contact.relation) + ")", 22, QFont::Normal,
                       kSosWhite, area));
    c->addWidget(sized(qs(contact.phone), 28, 900, kSosPink, area));
  }
  c->addSpacing(24);
  QPushButton* close = ui::button("Close", {}, area);
  close->setObjectName("sos-close");
  close->setStyleSheet("QPushButton#sos-close { background: " + qs(kSosWhite) +
                       "; color: " + qs(kSosBlack) +
                       "; font-weight: bold; border: none; border-radius: 18px; padding: 8px "
                       "28px; min-height: 20px; }");
  // With the header hidden, this button is the way back that the screen itself offers.
  connect(close, &QPushButton::clicked, this, [this] { setBigText(false); });
  c->addWidget(close, 0, Qt::AlignHCenter);
  c->addStretch(1);
  return area;
}

} // namespace tavelo
