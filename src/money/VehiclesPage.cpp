/*
 * Builds the vehicles page and its dialogs from the app store. User actions either change page
 * state (chosen vehicle, tab, log filter) and call rebuild, or open a dialog whose save handler
 * writes to the store; a store observer then calls rebuild when data the page shows has changed.
 * Typed but unsaved text lives in the page's draft forms and in details_, outside the store, so it
 * outlasts the widgets that edit it. The document dialog reads its file in the background and
 * holds back Save until the read ends. Opening a stored document decodes it, looks at its bytes,
 * and ends in a picture window, a PDF window or an offer to save a copy.
 */
#include "VehiclesPage.h"

#include "core/clock.h"
#include "core/money.h"
#include "core/text.h"
#include "host/platform.h"
#include "shell/background.h"
#include "shell/ui/document_windows.h"
#include "transactions.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace tavelo {

using ui::column;
using ui::qs;
using ui::row;

namespace {

constexpr int kLogRowHeight = 64;
// Shared by the Add Vehicle dialog and the Details tab, so a year is typed under the same rule in
// both.
constexpr ui::NumberRule kYearRule{4, 0};
// Used for the vehicle's current and service due readings and for the reading of a log.
constexpr ui::NumberRule kKmRule{9, 1};

template <class Form> using Dialog = ui::FormDialogOf<Form>;

// The vector holds views, not copies of the characters, so the list passed in must outlive the
// call to choicesOf.
std::vector<ui::Choice> valuesOf(const auto& keys) {
  return ui::choicesOf(std::vector<std::string_view>(keys.begin(), keys.end()));
}

// The id is the value the form stores; icon and label are just the shown text, so they can change
// without touching saved documents.
std::vector<ui::Choice> documentTypeChoices() {
  std::vector<ui::Choice> out;
  for (const DocumentType& t : kDocumentTypes)
    out.push_back({qs(t.id), qs(t.icon) + " " + qs(t.label)});
  return out;
}

// For example, "Amount" with the currency "EUR" gives "Amount (EUR)".
QString withCurrency(const QString& label, const std::string& currency) {
  return label + " (" + qs(currency) + ")";
}

// A label of a record's text: shown as written, never read as markup.
QLabel* plain(const QString& text, const QString& styles, QWidget* parent) {
  QLabel* l = ui::label(text, styles, parent);
  // QLabel by default guesses the format from the text, so a title that looks like HTML would
  // otherwise be rendered as rich text.
  l->setTextFormat(Qt::PlainText);
  return l;
}

QLabel* warningBadge(const VehicleWarning& w, QWidget* parent) {
  return ui::badge(qs(w.text), w.red ? "red" : "amber", parent);
}

// A card of one document or policy: an icon tile, a column of lines, and its buttons.
std::pair<QFrame*, QVBoxLayout*> recordCard(const QString& icon, QHBoxLayout*& actions) {
  // The card is made without a parent; it gets one when the caller puts it into a tab's layout.
  // The returned layout is already part of the card, and actions is an output: the caller's
  // pointer is set here, whatever it held before.
  QFrame* card = ui::frame("card card-sm");
  auto* r = new QHBoxLayout(card);
  r->setContentsMargins(0, 0, 0, 0); // the card's style gives the padding
  r->setSpacing(14);
  QLabel* tile = ui::label(icon, "sub-icon-box", card);
  tile->setAlignment(Qt::AlignCenter);
  r->addWidget(tile, 0, Qt::AlignTop);
  auto* text = column(4);
  // The stretch of 1 gives spare width to the text column, which pushes the buttons to the right
  // edge.
  r->addLayout(text, 1);
  actions = row(6);
  r->addLayout(actions);
  r->setAlignment(actions, Qt::AlignTop);
  return {card, text};
}

ui::CardRow logRow(const VehicleLog& l, const std::string& currency) {
  ui::CardRow r;
  // This id comes back with the row's action and names the log to delete.
  r.id = l.id;
  r.title = qs(l.date);
  // Tests whether a reading is present, not its value, so a reading of 0 is still shown.
  if (l.kmReading)
    r.title += " · " + qs(money::grouped(*l.kmReading)) + " km";
  r.badges = {{qs(l.logType), ui::Tone::Primary}};
  r.sub = qs(l.description);
  r.value = qs(money::amount(currency, l.amount));
  // The key "delete" must match the one compared in the page's actionTriggered handler, or the
  // button does nothing.
  r.actions = {ui::CardAction::button("delete", "✕", ui::ActionLook::Danger, "Delete log")};
  return r;
}

// The decoder to use for a sniffed picture type: never left to guess from the bytes.
const char* imageFormatOf(const std::string& mediaType) {
  if (mediaType == "image/png")
    return "PNG";
  if (mediaType == "image/jpeg")
    return "JPEG";
  if (mediaType == "image/gif")
    return "GIF";
  if (mediaType == "image/webp")
    return "WEBP";
  // A type not matched above is tried as BMP, so another picture format needs its own line here.
  // If the decoding fails, openDocument gets a null image and offers a copy instead.
  return "BMP";
}

} // namespace

// --- Document dialog ------------------------------------------------------------------------

VehicleDocumentDialog::VehicleDocumentDialog(QWidget* anywhere, Platform& platform,
                                             const VehicleDocumentForm& values)
    : FormDialogOf(anywhere, "Add Document", "Save", values), platform_(platform) {
  auto* fileBox = new QWidget();
  auto* c = column(6);
  fileBox->setLayout(c);
  choose_ = ui::button("Choose file…", "btn btn-outline btn-sm", fileBox);
  connect(choose_, &QPushButton::clicked, this, [this] { chooseFile(); });
  c->addWidget(choose_, 0, Qt::AlignLeft);
  attached_ = plain({}, "text-sm text-2", fileBox);
  attached_->setWordWrap(true);
  c->addWidget(attached_);
  // The box is a plain container; the proxy passes focus given to it on to the button.
  fileBox->setFocusProxy(choose_);
  addField("File", fileBox);
  choose_->setAccessibleName("File");

  addFields("Title *", text(&VehicleDocumentForm::title), "Type",
            combo(&VehicleDocumentForm::docType, documentTypeChoices()));
  addField("Expiry date (optional)", date(&VehicleDocumentForm::expiryDate));
  addField("Notes", multiline(&VehicleDocumentForm::notes));
  // Save is held back during a read, since the form does not yet contain the picked file. The
  // tavelo:: prefix is needed because the dialog's own canSave hides the free function of that
  // name.
  canSave([this](const VehicleDocumentForm& f) { return !reading_ && tavelo::canSave(f); });
  // The values passed in may be a draft that already has a file, so the line is filled in at once.
  showFile();
}

void VehicleDocumentDialog::chooseFile() {
  // One read at a time: a second one could finish in either order and leave the wrong file
  // attached. The button is disabled during a read, but this public method can also be called
  // directly.
  if (reading_)
    return;
  const std::string path = platform_.pickDocumentFile();
  if (path.empty())
    return;
  const std::string name = fileNameOf(path);
  // Set before the work starts and cleared in both callbacks below; a path that left it set would
  // block Save and the button for good.
  reading_ = true;
  readingName_ = qs(name);
  setMessage({});
  showFile();
  // reading_ is not a form field, so its change has to be reported for the Save rule to be applied
  // again.
  fieldEdited();
  // Carries three results: a file, an error text, or neither when the file is over the limit.
  struct Read {
    std::optional<AttachedFile> file;
    std::string error; // empty with no file: too large
  };
  // The work runs away from the window's thread, so it takes copies of path and name and does not
  // touch the dialog. The platform is held by reference and has to outlive the read.
  runInBackground<Read>(
      this,
      [&platform = platform_, path, name]() -> Read {
        // Failures in reading or in building the attachment become text in the result, so they
        // arrive in the same callback as a refusal for size.
        try {
          const std::optional<std::string> bytes = platform.readFile(path, kMaxDocumentBytes);
          if (!bytes)
            return Read{};
          return Read{attachedFileOf(name, *bytes), {}};
        } catch (const std::exception& e) {
          return Read{std::nullopt, e.what()};
        }
      },
      [this, name](Read read) {
        // Cleared before the form is edited, so that code run by the edit already sees the read as
        // finished. On a refusal or an error the form is left as it was: a file attached earlier
        // stays, and showFile shows it again.
        reading_ = false;
        if (read.file)
          edit([&](VehicleDocumentForm& f) { attachFile(f, std::move(*read.file)); });
        else
          setMessage(qs(read.error.empty() ? tooLargeMessage(name) : read.error));
        showFile();
        fieldEdited();
        emit fileRead();
      },
      [this](const std::string& error) {
        // Reached when the background run itself reports an error. It repeats the closing steps of
        // the other callback, including fileRead, so a listener hears the end of the read on this
        // path too.
        reading_ = false;
        setMessage(qs(error));
        showFile();
        fieldEdited();
        emit fileRead();
      });
}

// Derives the button and the line from reading_ and the form, so it must be called after either
// changes. A running read comes first: while a file is being replaced, the line names the new one
// and not the old.
void VehicleDocumentDialog::showFile() {
  choose_->setEnabled(!reading_);
  const AttachedFile& file = form().file;
  if (reading_)
    attached_->setText("Reading " + readingName_ + "…");
  else if (!file.dataUri.empty())
    attached_->setText(
        qs("📎 " + file.name + " · " + std::to_string(kilobytes(file.sizeBytes)) + " KB"));
  else
    attached_->clear();
  // An empty label is hidden so that it takes no room in the box.
  attached_->setVisible(!attached_->text().isEmpty());
}

// --- Page -----------------------------------------------------------------------------------

VehiclesPage::VehiclesPage(PageContext& context, QWidget* parent)
    : Page("Vehicles", {}, parent), store_(context.store), platform_(context.platform) {
  selector_ = new QComboBox(header());
  selector_->setAccessibleName("Vehicle");
  header()->actions()->addWidget(selector_);
  // activated is emitted for a choice by the user, not when the code sets the index, so refilling
  // the selector does not select a vehicle again.
  connect(selector_, &QComboBox::activated, this, [this](int index) {
    selectVehicle(selector_->itemData(index).toString().toStdString());
  });
  addVehicle_ = addHeaderButton("+ Add", "btn btn-outline");
  connect(addVehicle_, &QPushButton::clicked, this, [this] { openVehicleDialog(); });
  primary_ = addHeaderButton("+ Log");
  // One button serves three tabs and looks up tab_ at the click. The Details tab has no branch
  // here; refreshHeader hides the button there.
  connect(primary_, &QPushButton::clicked, this, [this] {
    if (tab_ == "logs")
      openLogDialog();
    else if (tab_ == "docs")
      openDocumentDialog();
    else if (tab_ == "insurance")
      openPolicyDialog();
  });

  QVBoxLayout* c = body();
  // This box and its tabs, chips and log list are made once and kept. A rebuild updates them in
  // place and replaces just the vehicle card and the content set with setContent.
  selectedBox_ = new QWidget(this);
  auto* selected = column(14);
  selectedBox_->setLayout(selected);
  cardBox_ = column(0);
  selected->addLayout(cardBox_);
  tabs_ = new ui::Segmented({{"logs", "Logs"},
                             {"docs", "📄 Documents"},
                             {"insurance", "🛡️ Insurance"},
                             {"details", "Details"}},
                            ui::Segmented::Look::Tabs, selectedBox_);
  tabs_->setAccessibleName("Vehicle tabs");
  connect(tabs_, &ui::Segmented::selected, this, [this](const QString& key) { showTab(key); });
  selected->addWidget(tabs_, 0, Qt::AlignLeft);
  // "all" is put before the real log types and is also the initial value of logFilter_, so the two
  // must stay the same text.
  std::vector<ui::Segmented::Item> types{{"all", "all"}};
  for (std::string_view t : kVehicleLogTypes)
    types.push_back({qs(t), qs(t)});
  logTypes_ = new ui::Segmented(std::move(types), ui::Segmented::Look::Chips, selectedBox_);
  logTypes_->setAccessibleName("Log type");
  connect(logTypes_, &ui::Segmented::selected, this, [this](const QString& key) { showLogs(key); });
  selected->addWidget(logTypes_);
  logs_ = new ui::ListCard(
      kLogRowHeight, "Logs", "Press Delete to remove the selected log",
      [] { return ui::emptyCard("📋", "No logs", {}); }, selectedBox_);
  selected->addWidget(logs_);
  c->addWidget(selectedBox_);
  // The handler changes the store and leaves the widgets alone; the row goes when the observer
  // below sees that vehicleLogs has changed.
  connect(logs_->list(), &ui::CardList::actionTriggered, this,
          [this](const std::string& id, const QString& key) {
            if (key == "delete")
              deleteVehicleLog(store_, id);
          });

  // Rebuilds just for the parts of the state this page draws from; the profile is among them. The
  // day is compared because expiry badges depend on it: if the page was built on the 4th, the
  // first store change on the 5th rebuilds it even when no vehicle data changed.
  observation_ = Observation(store_.observe([this](const AppState& next, const AppState& prev) {
    if (!next.vehicles.sameAs(prev.vehicles) || !next.vehicleLogs.sameAs(prev.vehicleLogs) ||
        !next.vehicleDocuments.sameAs(prev.vehicleDocuments) ||
        !next.insurance.sameAs(prev.insurance) || !next.profile.sameAs(prev.profile) ||
        dates::utcDateKey(store_.clock().now()) != shownDay_)
      rebuild();
  }));
  // Must come last, since rebuild uses the header buttons, tabs, chips and list created above.
  rebuild();
}

// Resolves the choice against the current state instead of returning chosenId_, which may be empty
// while the first vehicle is shown.
std::string VehiclesPage::selectedId() const {
  const Vehicle* v = selectedVehicle(store_.state(), chosenId_);
  return v ? v->id : std::string();
}

void VehiclesPage::selectVehicle(const std::string& id) {
  chosenId_ = id;
  rebuild();
}

// Choosing Details, even when it is already open, reloads details_ from the store and so drops
// unsaved edits. This has to happen before rebuild, because detailsTab fills its fields from
// details_.
void VehiclesPage::showTab(const QString& key) {
  tab_ = key;
  if (key == "details")
    if (const Vehicle* v = selectedVehicle(store_.state(), chosenId_))
      details_ = detailsOf(*v);
  rebuild();
}

void VehiclesPage::showLogs(const QString& logType) {
  logFilter_ = logType;
  rebuild();
}

void VehiclesPage::rebuild() {
  // One copy serves the whole rebuild. selected is looked up in it, so the copy has to live until
  // the function ends.
  const AppState state = store_.state();
  shownDay_ = dates::utcDateKey(store_.clock().now());
  const Vehicle* selected = selectedVehicle(state, chosenId_);
  // Runs before the early return below, so the selector and header buttons are hidden when there
  // are no vehicles.
  refreshHeader(state, selected);
  selectedBox_->setVisible(selected != nullptr);
  if (!selected) {
    // Forgetting the id makes the next vehicle shown load its details afresh, even if it has the
    // same id as before.
    shownVehicle_.clear();
    setContent(ui::emptyCard("🚗", "No vehicles added", {}, "Add Vehicle",
                             [this] { openVehicleDialog(); }));
    return;
  }
  // details_ is reloaded here just when another vehicle comes up. A rebuild for the same vehicle,
  // such as after a new policy is saved, keeps what the user has typed on the Details tab.
  if (selected->id != shownVehicle_) {
    shownVehicle_ = selected->id;
    details_ = detailsOf(*selected);
  }
  // The old card may hold the focus, for instance on its delete button; the current tab's button
  // is passed as the place for it to go.
  ui::replaceKeepingFocus(cardBox_, card_, vehicleCard(*selected), tabs_->buttonFor(tab_));

  const std::size_t documents = vehicleDocumentCount(state, selected->id);
  // Policies are not tied to a vehicle here: unlike the documents count, this one takes no vehicle
  // id and stays the same when another vehicle is selected.
  const std::size_t policies = vehiclePolicies(state).size();
  // A count of 3 gives "Documents (3)"; a count of 0 drops the brackets.
  tabs_->setItemText("docs", documents ? QStringLiteral("📄 Documents (%1)").arg(documents)
                                       : QStringLiteral("📄 Documents"));
  tabs_->setItemText("insurance", policies ? QStringLiteral("🛡️ Insurance (%1)").arg(policies)
                                           : QStringLiteral("🛡️ Insurance"));
  tabs_->setCurrent(tab_);
  logTypes_->setCurrent(logFilter_);
  logTypes_->setVisible(tab_ == "logs");
  logs_->setVisible(tab_ == "logs");
  // On other tabs the hidden list may hold older rows; showTab rebuilds, which brings it up to
  // date before it is seen again.
  if (tab_ == "logs")
    refreshLogs(state, *selected);

  // The Logs tab gets an empty widget, because its list lives in selectedBox_; the other tabs
  // build their content anew each time.
  QWidget* content = nullptr;
  if (tab_ == "docs")
    content = documentsTab(state, *selected);
  else if (tab_ == "insurance")
    content = policiesTab(state);
  else if (tab_ == "details")
    content = detailsTab();
  else
    content = new QWidget();
  setContent(content, tabs_->buttonFor(tab_));
}

void VehiclesPage::refreshHeader(const AppState& state, const Vehicle* selected) {
  {
    // Clearing and refilling changes the current index several times; the blocker keeps these
    // steps from being signalled. The inner block ends it before the visibility changes below.
    const QSignalBlocker quiet(selector_);
    selector_->clear();
    for (const Vehicle& v : state.vehicles)
      selector_->addItem(qs(v.name), qs(v.id));
    // Found by id, not by name, since two vehicles may have the same name.
    if (selected)
      selector_->setCurrentIndex(selector_->findData(qs(selected->id)));
  }
  selector_->setVisible(selected != nullptr);
  addVehicle_->setVisible(selected != nullptr);
  // The empty text for Details is also what hides the button below. The tab keys must match those
  // tested in the button's click handler.
  const QString text = tab_ == "logs"        ? "+ Log"
                       : tab_ == "docs"      ? "+ Document"
                       : tab_ == "insurance" ? "+ Policy"
                                             : QString();
  primary_->setText(text);
  primary_->setAccessibleName(text);
  primary_->setVisible(selected != nullptr && !text.isEmpty());
}

// Reads the clock for its warnings, so a card is right for the day it was built on; shownDay_
// records that day.
QWidget* VehiclesPage::vehicleCard(const Vehicle& v) {
  QFrame* card = ui::frame("card");
  card->setAccessibleName(qs(v.name));
  auto* c = new QVBoxLayout(card);
  c->setContentsMargins(0, 0, 0, 0); // the card's style gives the padding
  c->setSpacing(12);
  auto* top = row(14);
  QLabel* tile = ui::label("🚗", "sub-icon-box", card);
  tile->setAlignment(Qt::AlignCenter);
  top->addWidget(tile, 0, Qt::AlignTop);
  auto* text = column(4);
  const std::string heading = vehicleHeading(v);
  text->addWidget(plain(qs(heading.empty() ? v.name : heading), "font-semibold", card));
  text->addWidget(plain(qs(vehicleLine(v)), "text-sm text-3", card));
  top->addLayout(text, 1);
  QPushButton* remove = ui::button("✕", "btn btn-danger btn-icon", card, "Delete vehicle");
  // The id is copied into the handler because the vehicle belongs to the state copy in rebuild,
  // which is gone by the time of a click.
  connect(remove, &QPushButton::clicked, this, [this, id = v.id] { askDeleteVehicle(id); });
  top->addWidget(remove, 0, Qt::AlignTop);
  c->addLayout(top);

  const std::vector<VehicleWarning> warnings = vehicleWarnings(v, store_.clock().now());
  if (!warnings.empty()) {
    auto* badges = row(6);
    for (const VehicleWarning& w : warnings)
      badges->addWidget(warningBadge(w, card));
    badges->addStretch(1);
    c->addLayout(badges);
  }
  return card;
}

void VehiclesPage::refreshLogs(const AppState& state, const Vehicle& vehicle) {
  const std::string currency = currencyOf(state);
  // The identity names what the rows depend on: the logs, the vehicle, the filter and the
  // currency. Anything more that logRow comes to read must be added, or a change to it could leave
  // old rows on screen. The currency is there because changing it alters the amounts without
  // changing a log.
  logs_->update(ui::ListIdentity()
                    .addSource(state.vehicleLogs.identity())
                    .add(vehicle.id)
                    .add(logFilter_)
                    .add(currency),
                [&] {
                  return ui::recordCards(
                      state.vehicleLogs, vehicleLogsOf(state, vehicle.id, logFilter_.toStdString()),
                      [currency](const VehicleLog& l) { return logRow(l, currency); });
                });
}

QWidget* VehiclesPage::documentsTab(const AppState& state, const Vehicle& vehicle) {
  const std::vector<const VehicleDocument*> documents = vehicleDocumentsOf(state, vehicle.id);
  if (documents.empty())
    return ui::emptyCard("📄", "No documents", "Attach RC, insurance, PUC, service receipts",
                         "+ Add Document", [this] { openDocumentDialog(); });
  auto* content = new QWidget();
  auto* c = column(10);
  content->setLayout(c);
  for (const VehicleDocument* d : documents)
    c->addWidget(documentCard(*d));
  return content;
}

QWidget* VehiclesPage::documentCard(const VehicleDocument& d) {
  // Null for a type not in the known list. The card then shows a general icon and the stored type
  // as it is, so the document can still be opened and deleted.
  const DocumentType* type = documentType(d.docType);
  QHBoxLayout* actions = nullptr;
  auto [card, text] = recordCard(type ? qs(type->icon) : "📄", actions);
  card->setAccessibleName(qs(d.title));
  auto* top = row(8);
  top->addWidget(plain(qs(d.title), "font-semibold", card));
  top->addWidget(ui::badge(type ? qs(type->label) : qs(d.docType), "cyan", card));
  if (const auto expiry = documentExpiryBadge(d, store_.clock().now()))
    top->addWidget(warningBadge(*expiry, card));
  top->addStretch(1);
  text->addLayout(top);
  QLabel* line = plain(qs(documentLine(d)), "text-sm text-3", card);
  line->setWordWrap(true);
  text->addWidget(line);
  if (!d.notes.empty()) {
    QLabel* notes = plain(qs(d.notes), "text-sm text-2", card);
    notes->setWordWrap(true);
    text->addWidget(notes);
  }
  QPushButton* open = ui::button("Open", "btn btn-outline btn-sm", card);
  open->setAccessibleName("Open " + qs(d.title));
  connect(open, &QPushButton::clicked, this, [this, id = d.id] { openDocument(id); });
  QPushButton* remove = ui::button("✕", "btn btn-danger btn-icon", card, "Delete " + qs(d.title));
  // Id and title are copied, as the question is asked after this document's state copy has gone.
  // The card is not removed here; the store change leads to a rebuild without it.
  connect(remove, &QPushButton::clicked, this, [this, id = d.id, title = d.title] {
    if (platform_.askYesNo("Delete " + title + "?"))
      deleteVehicleDocument(store_, id);
  });
  actions->addWidget(open);
  actions->addWidget(remove);
  return card;
}

QWidget* VehiclesPage::policiesTab(const AppState& state) {
  auto* content = new QWidget();
  auto* c = column(10);
  content->setLayout(c);
  // Added before the check for an empty list, so the hint is shown with and without policies.
  QLabel* note = ui::label("💡 Vehicle insurance lives here. Life / health / home policies remain "
                           "in Finance > Insurance.",
                           "text-sm text-2", content);
  note->setTextFormat(Qt::PlainText);
  note->setWordWrap(true);
  c->addWidget(note);
  const std::vector<const InsurancePolicy*> policies = vehiclePolicies(state);
  if (policies.empty()) {
    c->addWidget(ui::emptyCard(
        "🛡️", "No vehicle insurance policies",
        "Add a car/bike policy with renewal date and premium.", "+ Add Policy",
        [this] { openPolicyDialog(); }, content));
    return content;
  }
  const std::string currency = currencyOf(state);
  for (const InsurancePolicy* p : policies)
    c->addWidget(policyCard(*p, currency));
  return content;
}

QWidget* VehiclesPage::policyCard(const InsurancePolicy& p, const std::string& currency) {
  QHBoxLayout* actions = nullptr;
  auto [card, text] = recordCard("🛡️", actions);
  card->setAccessibleName(qs(p.name));
  auto* top = row(8);
  top->addWidget(plain(qs(p.name), "font-semibold", card));
  // Any status other than "active" is red, including one this page does not know.
  top->addWidget(ui::badge(qs(p.status), p.status == "active" ? "green" : "red", card));
  top->addWidget(ui::badge(qs(p.type), "cyan", card));
  // The badge's text also picks its colour: exactly "Expired" is red, anything else amber.
  // Rewording it in renewalBadge would turn expired policies amber unless this comparison changes
  // too.
  if (const std::optional<std::string> renewal = renewalBadge(p, store_.clock().now()))
    top->addWidget(ui::badge(qs(*renewal), *renewal == "Expired" ? "red" : "amber", card));
  top->addStretch(1);
  text->addLayout(top);
  std::string provider = p.provider;
  if (!p.policyNumber.empty())
    provider += " · " + p.policyNumber;
  text->addWidget(plain(qs(provider), "text-sm text-2", card));
  text->addWidget(plain(qs(premiumLine(p, currency)), "text-sm text-3", card));
  if (!p.renewalDate.empty())
    text->addWidget(plain(qs("Renewal: " + p.renewalDate), "text-sm text-3", card));
  QPushButton* edit = ui::button("Edit", "btn btn-outline btn-sm", card);
  edit->setAccessibleName("Edit " + qs(p.name));
  // Just the id is kept; openPolicyDialog looks the policy up again, so it edits the values
  // current at the click.
  connect(edit, &QPushButton::clicked, this, [this, id = p.id] { openPolicyDialog(id); });
  QPushButton* remove = ui::button("✕", "btn btn-danger btn-icon", card, "Delete " + qs(p.name));
  connect(remove, &QPushButton::clicked, this, [this, id = p.id] {
    if (platform_.askYesNo("Delete policy?"))
      deleteInsurance(store_, id);
  });
  actions->addWidget(edit);
  actions->addWidget(remove);
  return card;
}

// The fields write to details_ on each change and leave the store alone until Save Changes. That
// lets a rebuild throw the widgets away and fill new ones with the same unsaved text.
QWidget* VehiclesPage::detailsTab() {
  QFrame* card = ui::frame("card");
  auto* c = new QVBoxLayout(card);
  c->setContentsMargins(0, 0, 0, 0); // the card's style gives the padding
  c->setSpacing(12);
  using Member = std::string VehicleDetailsForm::*;
  // The helpers capture by reference because they run just within this function. The connected
  // handlers run later, so they take the member pointer by value.
  auto text = [&](Member m) {
    auto* field = new QLineEdit(qs(details_.*m));
    connect(field, &QLineEdit::textChanged, this,
            [this, m](const QString& t) { details_.*m = t.toStdString(); });
    return field;
  };
  auto number = [&](Member m, ui::NumberRule rule) {
    QLineEdit* field = ui::numberField(qs(details_.*m), {}, rule);
    connect(field, &QLineEdit::textChanged, this,
            [this, field, m] { details_.*m = ui::numberText(field).toStdString(); });
    return field;
  };
  auto date = [&](Member m) {
    auto* field = new ui::DateField();
    // Set before the signal is connected, so filling the field is not taken for an edit.
    field->setDateKey(qs(details_.*m));
    connect(field, &ui::DateField::changed, this,
            [this, m](const QString& key) { details_.*m = key.toStdString(); });
    return field;
  };
  auto* fuel = new QComboBox();
  ui::setChoices(fuel, valuesOf(kFuelTypes));
  if (fuel->findData(qs(details_.fuelType)) < 0) // a fuel of another version stays
    fuel->addItem(qs(details_.fuelType), qs(details_.fuelType));
  fuel->setCurrentIndex(fuel->findData(qs(details_.fuelType)));
  // Connected after the initial choice is set. An index of -1 means no current item and leaves the
  // stored fuel as it is.
  connect(fuel, &QComboBox::currentIndexChanged, this, [this, fuel](int index) {
    if (index >= 0)
      details_.fuelType = fuel->itemData(index).toString().toStdString();
  });
  auto* notes = new QPlainTextEdit(qs(details_.notes));
  // Tab moves to the next field instead of putting a tab character into the notes.
  notes->setTabChangesFocus(true);
  notes->setFixedHeight(80);
  connect(notes, &QPlainTextEdit::textChanged, this,
          [this, notes] { details_.notes = notes->toPlainText().toStdString(); });

  c->addWidget(new ui::FormRow("Name", text(&VehicleDetailsForm::name), "Reg Number",
                               text(&VehicleDetailsForm::regNumber)));
  c->addWidget(new ui::FormRow("Make", text(&VehicleDetailsForm::make), "Model",
                               text(&VehicleDetailsForm::model)));
  c->addWidget(
      new ui::FormRow("Year", number(&VehicleDetailsForm::year, kYearRule), "Fuel Type", fuel));
  c->addWidget(new ui::FormRow("Current KM", number(&VehicleDetailsForm::currentKm, kKmRule),
                               "Service Due KM",
                               number(&VehicleDetailsForm::serviceDueKm, kKmRule)));
  c->addWidget(new ui::FormRow("Insurance Expiry", date(&VehicleDetailsForm::insuranceExpiry),
                               "PUC Expiry", date(&VehicleDetailsForm::pucExpiry)));
  c->addWidget(new ui::FormRow("Service Due Date", date(&VehicleDetailsForm::serviceDueDate),
                               "Purchase Date", date(&VehicleDetailsForm::purchaseDate)));
  c->addWidget(new ui::FormRow("Notes", notes));
  QPushButton* save = ui::button("Save Changes", "btn btn-primary", card);
  // The vehicle is looked up at the click, and nothing is saved if there is none. rebuild reloads
  // details_ whenever another vehicle is shown, which keeps the form and this vehicle matched.
  connect(save, &QPushButton::clicked, this, [this] {
    if (const Vehicle* v = selectedVehicle(store_.state(), chosenId_))
      saveVehicleDetails(store_, v->id, details_);
  });
  c->addWidget(save, 0, Qt::AlignLeft);
  return card;
}

void VehiclesPage::askDeleteVehicle(const std::string& id) {
  if (!platform_.askYesNo("Delete vehicle?"))
    return;
  // Cleared before the deletion, so the rebuild it sets off no longer asks for the deleted
  // vehicle.
  chosenId_.clear(); // the first other vehicle, or none
  deleteVehicle(store_, id);
}

// --- Dialogs --------------------------------------------------------------------------------

void VehiclesPage::openVehicleDialog() {
  // The page keeps one dialog at a time. dialog_ is a QPointer, so it becomes null when the dialog
  // is destroyed and this test does not meet a dangling pointer.
  if (dialog_)
    dialog_->close();
  auto* d = new Dialog<VehicleForm>(this, "Add Vehicle", "Save", vehicleDraft_);
  d->addFields("Name *", d->text(&VehicleForm::name), "Type",
               d->combo(&VehicleForm::type, valuesOf(kVehicleTypes)));
  d->addFields("Make", d->text(&VehicleForm::make), "Model", d->text(&VehicleForm::model));
  d->addFields("Year", d->number(&VehicleForm::year, {}, kYearRule), "Reg Number",
               d->text(&VehicleForm::regNumber));
  d->addFields("Fuel Type", d->combo(&VehicleForm::fuelType, valuesOf(kFuelTypes)), "Current KM",
               d->number(&VehicleForm::currentKm, {}, kKmRule));
  d->addFields("Insurance Expiry", d->date(&VehicleForm::insuranceExpiry), "PUC Expiry",
               d->date(&VehicleForm::pucExpiry));
  d->canSave([](const VehicleForm& f) { return canSave(f); });
  // Copied on every edit, so a dialog closed without saving comes back with the same text.
  d->onEdited([this](const VehicleForm& f) { vehicleDraft_ = f; });
  // The draft is cleared only after the store has accepted the form; a failed save returns false
  // and keeps it.
  d->onSave([this](const VehicleForm& f) {
    if (!saveVehicleForm(store_, f))
      return false;
    vehicleDraft_ = {};
    return true;
  });
  dialog_ = d;
  d->open();
}

void VehiclesPage::openLogDialog() {
  if (dialog_)
    dialog_->close();
  // An empty date marks an unused draft, which is also the state after a save. It is replaced with
  // a new form based on the current time; a draft with a date is reopened as it was.
  if (logDraft_.date.empty())
    logDraft_ = newVehicleLogForm(store_.clock().now());
  const std::string cur = currencyOf(store_.state());
  auto* d = new Dialog<VehicleLogForm>(this, "Add Log", "Save", logDraft_);
  d->addFields("Type", d->combo(&VehicleLogForm::logType, valuesOf(kVehicleLogTypes)), "Date",
               d->date(&VehicleLogForm::date));
  d->addFields(withCurrency("Amount", cur), d->number(&VehicleLogForm::amount), "KM Reading",
               d->number(&VehicleLogForm::kmReading, {}, kKmRule));
  d->addField("Description", d->text(&VehicleLogForm::description));
  d->onEdited([this](const VehicleLogForm& f) { logDraft_ = f; });
  d->onSave([this](const VehicleLogForm& f) {
    // The vehicle is resolved when Save is pressed, not when the dialog opens.
    if (!saveVehicleLogForm(store_, selectedId(), f))
      return false;
    logDraft_ = {};
    return true;
  });
  dialog_ = d;
  d->open();
}

void VehiclesPage::openDocumentDialog() {
  if (dialog_)
    dialog_->close();
  auto* d = new VehicleDocumentDialog(this, platform_, documentDraft_);
  // The draft includes the attached file, so reopening the dialog shows it without reading it
  // again.
  d->onEdited([this](const VehicleDocumentForm& f) { documentDraft_ = f; });
  d->onSave([this](const VehicleDocumentForm& f) {
    if (!saveVehicleDocumentForm(store_, selectedId(), f))
      return false;
    documentDraft_ = {};
    return true;
  });
  dialog_ = d;
  d->open();
}

void VehiclesPage::openPolicyDialog(const std::string& editId) {
  if (dialog_)
    dialog_->close();
  // The copy keeps the policy that editing points to valid while the dialog is built.
  const AppState state = store_.state();
  const InsurancePolicy* editing = editId.empty() ? nullptr : state.insurance.findById(editId);
  // An id that is no longer found is dropped, so title, starting values and save all treat the
  // form as a new policy. The handler below keeps its own copy of the result.
  const std::string id = editing ? editId : std::string();
  const std::string cur = currencyOf(state);
  auto* d =
      new Dialog<PolicyForm>(this, editing ? "Edit Policy" : "New Vehicle Insurance", "Save",
                             editing ? vehiclePolicyFormOf(*editing) : newVehiclePolicyForm());
  d->addFields("Name *", d->text(&PolicyForm::name), "Provider", d->text(&PolicyForm::provider));
  d->addFields("Policy number", d->text(&PolicyForm::policyNumber), "Type",
               d->combo(&PolicyForm::type, valuesOf(kVehiclePolicyTypes)));
  d->addFields(withCurrency("Premium", cur), d->number(&PolicyForm::premium), "Frequency",
               d->combo(&PolicyForm::premiumFrequency, valuesOf(kFrequencies)));
  d->addFields(withCurrency("Coverage", cur), d->number(&PolicyForm::coverageAmount), "Status",
               d->combo(&PolicyForm::status, ui::choicesOf({"active", "lapsed"})));
  d->addFields("Start date", d->date(&PolicyForm::startDate), "Renewal date",
               d->date(&PolicyForm::renewalDate));
  d->addField("Nominee", d->text(&PolicyForm::nominee));
  d->addField("Notes", d->multiline(&PolicyForm::notes));
  // A name of three spaces trims to nothing and cannot be saved.
  d->canSave([](const PolicyForm& f) { return !text::trimmed(f.name).empty(); });
  d->onSave([this, id](const PolicyForm& f) { return saveVehiclePolicyForm(store_, id, f); });
  dialog_ = d;
  d->open();
}

// --- Opening a document ---------------------------------------------------------------------

void VehiclesPage::openDocument(const std::string& id) {
  const VehicleDocument* d = store_.state().vehicleDocuments.findById(id);
  if (!d)
    return;
  // The stored file is a data URL; no value means that it could not be decoded, which is reported
  // instead of opening an empty window.
  std::optional<std::string> bytes = dataUrlContent(d->dataUri);
  if (!bytes) {
    platform_.showMessage("The file of " + d->title + " could not be read.");
    return;
  }
  const QString title = qs(d->title);
  // Returning means a window was opened. Every break leads to offerCopy below, so a picture that
  // fails to decode can still be saved.
  switch (documentViewFor(*bytes)) {
  case DocumentView::Image: {
    QImage image =
        QImage::fromData(QByteArray::fromStdString(*bytes), imageFormatOf(sniffMediaType(*bytes)));
    if (image.isNull())
      break; // damaged: offered as a file
    auto* window = new ui::ImageWindow(this, title, std::move(image));
    window->show();
    return;
  }
  case DocumentView::Pdf: {
    // The window gets its own copy of the bytes and does not depend on the stored document staying
    // there.
    auto* window = new ui::PdfWindow(this, title, QByteArray::fromStdString(*bytes));
    window->show();
    return;
  }
  case DocumentView::SaveCopy:
    break;
  }
  offerCopy(*d, std::move(*bytes));
}

void VehiclesPage::offerCopy(const VehicleDocument& d, std::string bytes) {
  if (dialog_)
    dialog_->close();
  // The name part of the stored file name is suggested, without folders; a document with no file
  // name falls back to its title.
  const std::string name = d.fileName.empty() ? d.title : fileNameOf(d.fileName);
  auto* offer = new ui::FormDialog(this, qs(d.title), "Save a copy…");
  QLabel* why = plain(qs(name + " is not a picture or a PDF, so it is not shown here. You can "
                                "save a copy and open it with a program you trust."),
                      "text-sm text-2", offer);
  why->setWordWrap(true);
  offer->addWidget(why);
  // The bytes are moved into the handler and live as long as it does, so the copy can be saved
  // even if the document is deleted meanwhile. The document itself is not captured, as it belongs
  // to the store's state.
  offer->setSave([this, offer, name, bytes = std::move(bytes)] {
    // A failure is explained in the dialog. Any other outcome that is not a save returns false
    // without a message.
    const SaveResult result = platform_.saveFileCopy(name, bytes);
    if (result.outcome == SaveResult::Outcome::Failed)
      offer->setMessage(qs(result.error));
    return result.saved();
  });
  dialog_ = offer;
  offer->open();
}

} // namespace tavelo
