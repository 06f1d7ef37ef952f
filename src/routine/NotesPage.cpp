/*
 * Shows notes as painted cards in a grid that a search text and a mood narrow down, with one
 * dialog to read a note and another to write it. The page picks pointers to the matching notes and
 * hands them to the grid along with the collection they came from; the grid's delegate then paints
 * straight from those notes. Opening a card passes the note's id to the reading dialog, whose edit
 * button closes it and asks the page for the form. Changes go to the store, and the page and the
 * reading dialog each observe it and redraw when its notes differ.
 */
#include "NotesPage.h"

#include "core/dates.h"
#include "host/platform.h"
#include "shell/theme.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace tavelo {

using ui::column;
using ui::qs;
using ui::row;

namespace {

// A grid cell is a card plus one gap, so a column needs at least 280 + 14 = 294 pixels and a row
// is 168 + 14 = 182 high. The delegate takes the gap off again when it paints.
constexpr int kMinCardWidth = 280;
constexpr int kGap = 14;
constexpr int kCardHeight = 168;
constexpr int kPad = 16;
constexpr int kContentLines = 3;
// In the light theme a note's colour (dark by default) would hide the text: it tints the card.
constexpr double kLightThemeShare = 0.1;

// Sizes are in pixels because the delegate places its text in boxes of fixed pixel size.
QFont pixelFont(const QFont& base, int pixels, QFont::Weight weight = QFont::Normal) {
  QFont f = base;
  f.setPixelSize(pixels);
  f.setWeight(weight);
  return f;
}

// The background a note is shown on: its own colour, or the theme's card colour without one.
QColor noteBackground(const ThemeTokens& k, const std::string& colour) {
  // A text that Qt can't read as a colour gives an invalid QColor, which counts as having no
  // colour.
  const QColor own(qs(colour));
  if (!own.isValid())
    return k.bgCard;
  if (!k.light)
    return own;
  // Each channel is mixed on its own: a card at 1.0 and a note at 0.2 give 0.9 + 0.02 = 0.92, so
  // the result stays light.
  const double s = kLightThemeShare;
  return QColor::fromRgbF(static_cast<float>(k.bgCard.redF() * (1 - s) + own.redF() * s),
                          static_cast<float>(k.bgCard.greenF() * (1 - s) + own.greenF() * s),
                          static_cast<float>(k.bgCard.blueF() * (1 - s) + own.blueF() * s));
}

// Empty both for a note without a mood and for a key that noteMood() doesn't find; callers test
// for that and leave the emoji out.
QString moodEmoji(const std::optional<std::string>& mood) {
  const NoteMood* m = mood ? noteMood(*mood) : nullptr;
  return m ? qs(m->emoji) : QString();
}

// "work +2": the first tag and how many more there are.
QString tagBadge(const std::vector<std::string>& tags) {
  if (tags.empty())
    return {};
  QString text = qs(tags.front());
  if (tags.size() > 1)
    text += QStringLiteral(" +%1").arg(tags.size() - 1);
  return text;
}

// The local day of a timestamp as "5 Mar"; empty when it is no timestamp.
QString shortDay(const std::string& timestamp) {
  const std::optional<dates::Millis> t = dates::parseIsoTimestamp(timestamp);
  if (!t)
    return {};
  const std::string shown = dates::displayDate(dates::localDateKey(*t));
  // Cuts at the last space, which turns "5 Mar 2026" into "5 Mar". Without a space rfind() gives
  // npos and the text stays whole.
  return qs(shown.substr(0, shown.rfind(' ')));
}

// The local date and time of a timestamp as the "en-IN" locale writes both: "10/3/2026, 3:00:00
// pm".
QString localDateTime(const std::string& timestamp) {
  // Unlike shortDay(), a text that can't be parsed is shown as it stands rather than dropped.
  const std::optional<dates::Millis> t = dates::parseIsoTimestamp(timestamp);
  if (!t)
    return qs(timestamp);
  const QDateTime local = QDateTime::fromMSecsSinceEpoch(*t).toLocalTime();
  return QLocale(QLocale::English, QLocale::India).toString(local, "d/M/yyyy, h:mm:ss ap");
}

// The cards are painted, so this sentence is what assistive tools get to read. Parts the note
// lacks are left out, as in "Shopping. Pinned. Tags home, food. Milk and bread. Updated 5 Mar".
// The title comes first, which also lets the list view's type-to-find match on it.
QString spokenNote(const Note& n) {
  QStringList parts;
  parts << (n.title.empty() ? QStringLiteral("Note") : qs(n.title));
  if (n.pinned)
    parts << "Pinned";
  if (const NoteMood* m = n.mood ? noteMood(*n.mood) : nullptr)
    parts << "Mood " + qs(m->label);
  if (!n.tags.empty()) {
    QStringList tags;
    for (const std::string& t : n.tags)
      tags << qs(t);
    parts << "Tags " + tags.join(", ");
  }
  if (!n.content.empty())
    parts << qs(n.content);
  parts << "Updated " + shortDay(n.updatedAt);
  return parts.join(". ");
}

} // namespace

// --- Grid ------------------------------------------------------------------------------------

class NoteGrid::Model : public QAbstractListModel {
public:
  using QAbstractListModel::QAbstractListModel;

  // The rows point at notes of `source` and own nothing, so both are replaced within the same
  // reset and belong together afterwards.
  void set(Collection<Note> source, std::vector<const Note*> rows) {
    // A reset makes the view forget its current card, so an unchanged set is skipped. The rows are
    // compared as pointers, not by content; a different collection is caught by sameAs().
    if (source.sameAs(source_) && rows == rows_)
      return;
    beginResetModel();
    source_ = std::move(source);
    rows_ = std::move(rows);
    endResetModel();
  }
  // Null for a row outside the list, including the -1 of an invalid index, so callers can pass an
  // index's row unchecked.
  const Note* at(int row) const {
    return row >= 0 && row < count() ? rows_[static_cast<std::size_t>(row)] : nullptr;
  }
  int count() const { return static_cast<int>(rows_.size()); }
  int rowOf(const std::string& id) const {
    for (std::size_t i = 0; i < rows_.size(); ++i)
      if (rows_[i]->id == id)
        return static_cast<int>(i);
    return -1;
  }

  // A flat list: a valid parent is a card, and cards have no children.
  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : count();
  }
  QVariant data(const QModelIndex& index, int role) const override {
    const Note* n = at(index.row());
    if (!n)
      return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
      return spokenNote(*n);
    return {};
  }

private:
  Collection<Note> source_;
  std::vector<const Note*> rows_;
};

namespace {

class NoteCardDelegate : public QStyledItemDelegate {
public:
  // The grid is also the QObject parent and so outlives the delegate's use of it.
  NoteCardDelegate(NoteGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

  void paint(QPainter* p, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    const Note* n = grid_->noteAt(index.row());
    if (!n)
      return;
    const ThemeTokens& k = currentTokens();
    // Half the gap comes off each side, so neighbouring cards end up a full gap apart: a cell of
    // 294 by 182 holds a card of 280 by 168.
    const QRect card = option.rect.adjusted(kGap / 2, kGap / 2, -kGap / 2, -kGap / 2);
    // The view paints its cards with the same painter, so pen, brush and render hint must be put
    // back by the restore() at the end.
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // The half pixel puts the middle of a one-pixel outline on pixel centres, which keeps it sharp
    // under antialiasing.
    shape.addRoundedRect(QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
    p->fillPath(shape, noteBackground(k, n->color));
    // The keyboard's card and the one under the mouse get the same stronger outline.
    const bool current =
        option.state & QStyle::State_HasFocus || (option.state & QStyle::State_MouseOver);
    p->setPen(QPen(current ? k.primary : k.border, current ? 1.5 : 1));
    p->drawPath(shape);

    const QRect inner = card.adjusted(kPad, kPad - 2, -kPad, -kPad + 2);
    const QFont base = option.font;
    int y = inner.top();

    // Top line: mood, first tag; the pin in the corner.
    const QFont emojiFont = pixelFont(base, 16);
    // `x` moves on only when a mood is drawn, so without one the badge starts at the left edge.
    int x = inner.left();
    const QString mood = moodEmoji(n->mood);
    if (!mood.isEmpty()) {
      p->setFont(emojiFont);
      p->setPen(k.text1);
      p->drawText(QRect(x, y, 24, 22), Qt::AlignLeft | Qt::AlignVCenter, mood);
      x += 28;
    }
    const QString tag = tagBadge(n->tags);
    if (!tag.isEmpty()) {
      const QFont badgeFont = pixelFont(base, 11, QFont::DemiBold);
      const QFontMetrics bm(badgeFont);
      // The badge ends 28 pixels before the right edge at the latest. The pin's box takes 22 of
      // these, and they are kept free on unpinned cards too.
      const int w = std::min(bm.horizontalAdvance(tag) + 20, inner.right() - 28 - x);
      const QRect pill(x, y + 2, std::max(w, 0), 18);
      QColor fill = k.primary;
      fill.setAlpha(0x26);
      p->setPen(Qt::NoPen);
      p->setBrush(fill);
      p->drawRoundedRect(pill, 9, 9);
      p->setFont(badgeFont);
      p->setPen(k.primary);
      // The 14 pixels taken off here are less than the 20 added to the text's width above, so a
      // tag is shortened only when the pill itself was capped.
      p->drawText(pill.adjusted(7, 0, -7, 0), Qt::AlignCenter,
                  bm.elidedText(tag, Qt::ElideRight, pill.width() - 14));
    }
    if (n->pinned) {
      p->setFont(pixelFont(base, 14));
      p->setPen(k.text1);
      p->drawText(QRect(inner.right() - 22, y, 22, 22), Qt::AlignRight | Qt::AlignVCenter, "📌");
    }
    // Added even when the top line is empty, so that titles start at the same height on all cards.
    y += 28;

    if (!n->title.empty()) {
      const QFont titleFont = pixelFont(base, 15, QFont::Bold);
      p->setFont(titleFont);
      p->setPen(k.text1);
      const QFontMetrics tm(titleFont);
      p->drawText(QRect(inner.left(), y, inner.width(), tm.height()), Qt::AlignLeft,
                  tm.elidedText(qs(n->title), Qt::ElideRight, inner.width()));
      y += tm.height() + 4;
    }

    // The content, at most three lines, the last cut with "…".
    const QFont textFont = pixelFont(base, 13);
    const QFontMetrics fm(textFont);
    QString text = qs(n->content);
    // QTextLayout lays out a single paragraph and breaks at this character. It replaces one
    // character by one, so the line positions still fit `text`.
    text.replace('\n', QChar::LineSeparator);
    QTextLayout layout(text, textFont);
    QTextOption wrap;
    wrap.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(wrap);
    layout.beginLayout();
    std::vector<std::pair<int, int>> lines; // start, length
    // Lays out up to four lines though three are shown: the fourth merely tells that there is
    // more. With three or fewer the text is complete and gets no "…".
    while (static_cast<int>(lines.size()) <= kContentLines) {
      QTextLine line = layout.createLine();
      if (!line.isValid())
        break;
      // The width must be set before the start and length are read, as this is what decides where
      // the line breaks.
      line.setLineWidth(inner.width());
      lines.emplace_back(line.textStart(), line.textLength());
    }
    layout.endLayout();
    p->setFont(textFont);
    p->setPen(k.text2);
    const std::size_t shown = std::min<std::size_t>(lines.size(), kContentLines);
    for (std::size_t i = 0; i < shown; ++i) {
      QString piece = text.mid(lines[i].first, lines[i].second);
      // A line's length includes the separator that ended it, which must not be painted.
      piece.remove(QChar::LineSeparator);
      const bool last = i + 1 == shown && lines.size() > shown;
      // The added "…" marks the cut even when the third line is short; if it no longer fits,
      // elidedText() shortens the line until it does.
      if (last)
        piece = fm.elidedText(piece + "…", Qt::ElideRight, inner.width());
      p->drawText(QRect(inner.left(), y, inner.width(), fm.height()), Qt::AlignLeft, piece);
      y += fm.height();
    }

    p->setFont(pixelFont(base, 11));
    p->setPen(k.text3);
    // Placed from the bottom edge, not from `y`, so the dates line up however much text a card
    // has.
    p->drawText(QRect(inner.left(), inner.bottom() - 16, inner.width(), 16),
                Qt::AlignLeft | Qt::AlignBottom, shortDay(n->updatedAt));
    p->restore();
  }

  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
    // Follows the cell that fit() last chose, so the size of the items and of the grid can't drift
    // apart.
    return grid_->gridSize();
  }

private:
  NoteGrid* grid_;
};

} // namespace

// The list doesn't scroll by itself: both scroll bars are off and fit() makes it tall enough for
// all its rows. The model is set before anything can call fit(), which needs its count.
NoteGrid::NoteGrid(QWidget* parent) : QListView(parent), model_(new Model(this)) {
  setModel(model_);
  setItemDelegate(new NoteCardDelegate(this));
  setAccessibleName("Notes");
  setViewMode(QListView::IconMode);
  setFlow(QListView::LeftToRight);
  setWrapping(true);
  setResizeMode(QListView::Adjust);
  setMovement(QListView::Static);
  setUniformItemSizes(true);
  // The gap is already part of the cell and painted by the delegate; spacing here would come on
  // top of it and upset the column count.
  setSpacing(0);
  // Without tracking, moves with no button pressed aren't reported, and the outline under the
  // mouse depends on them.
  setMouseTracking(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setFrameShape(QFrame::NoFrame);
  // The cards stand on the page itself, not on a field's background.
  setStyleSheet("QListView { background: transparent; border: none; }");
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  viewport()->setAttribute(Qt::WA_Hover);
  connect(this, &QListView::clicked, this, [this](const QModelIndex& index) {
    if (const Note* n = noteAt(index.row()))
      emit opened(n->id);
  });
  // New notes can change the number of rows without any resize, so the height is worked out again
  // here as well.
  connect(model_, &QAbstractItemModel::modelReset, this, [this] { fit(); });
  fit();
}

void NoteGrid::setNotes(Collection<Note> source, std::vector<const Note*> rows) {
  // The id is copied before the model changes, because the reset loses the current index and the
  // old row may then hold another note. The keyboard's place thus follows the note, say from row 4
  // to row 0 after pinning; if it is gone, no card is made current.
  const std::string current = noteAt(currentIndex().row()) ? noteAt(currentIndex().row())->id : "";
  model_->set(std::move(source), std::move(rows));
  const int row = current.empty() ? -1 : model_->rowOf(current);
  if (row >= 0)
    setCurrentIndex(model_->index(row, 0));
}

int NoteGrid::count() const {
  return model_->count();
}

const Note* NoteGrid::noteAt(int row) const {
  return model_->at(row);
}

int NoteGrid::rowOf(const std::string& id) const {
  return model_->rowOf(id);
}

void NoteGrid::resizeEvent(QResizeEvent* event) {
  // The base class goes first. The fixed height set by fit() can cause another resize, but its
  // width is the same, so the second pass finds the same cell and height and it ends there.
  QListView::resizeEvent(event);
  fit();
}

void NoteGrid::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
      event->key() == Qt::Key_Space) {
    if (const Note* n = noteAt(currentIndex().row())) {
      emit opened(n->id);
      return;
    }
  }
  // Reached for other keys, and for the opening keys when no card is current.
  QListView::keyPressEvent(event);
}

void NoteGrid::fit() {
  // A pixel to spare: a row exactly as wide as the view would wrap its last card.
  const int width = std::max(viewport()->width() - 1, kMinCardWidth + kGap);
  // A viewport of 900 gives 899 / 294 = 3 columns of 299 pixels, so the width left over is shared
  // among the cards. Seven notes then need (7 + 2) / 3 = 3 rows, 3 * 182 = 546 pixels.
  const int columns = std::max(1, width / (kMinCardWidth + kGap));
  const QSize cell(width / columns, kCardHeight + kGap);
  // Setting the grid size makes the view lay out its cards again, so an equal size is not set.
  if (gridSize() != cell)
    setGridSize(cell);
  const int rows = (count() + columns - 1) / columns;
  // An empty grid keeps the height of one row.
  setFixedHeight(std::max(rows, 1) * cell.height());
}

// --- Form ------------------------------------------------------------------------------------

NoteFormDialog::NoteFormDialog(QWidget* anywhere, const std::string& editId, const NoteForm& values)
    : FormDialogOf(anywhere, editId.empty() ? "New Note" : "Edit Note",
                   editId.empty() ? "Save Note" : "Update", values) {
  // In this constructor `editId` just chooses the wording; the id to save under is held by the
  // callback the page gives to onSave().
  addField("Title (optional)", text(&NoteForm::title, "Note title…"));
  addField("Content *", multiline(&NoteForm::content, "Write your thoughts…", 140));

  // Five emoji; pressing the chosen one again clears the mood.
  auto* moods = new QWidget();
  auto* line = row(8);
  moods->setLayout(line);
  // Keys and buttons are kept in pairs and copied into the lambdas below, which run long after
  // this constructor's locals are gone.
  std::vector<std::pair<std::string, QPushButton*>> buttons;
  for (const NoteMood& m : kNoteMoods) {
    QPushButton* b = ui::button(qs(m.emoji), "btn btn-outline btn-icon", moods, qs(m.label));
    b->setCheckable(true);
    line->addWidget(b);
    buttons.emplace_back(std::string(m.key), b);
  }
  line->addStretch(1);
  // Sends focus meant for the row to its first button, which needs kNoteMoods to have at least one
  // entry.
  moods->setFocusProxy(buttons.front().second);
  auto show = [buttons](QWidget*, const NoteForm& f) {
    for (const auto& [key, b] : buttons) {
      // A checkable button flips itself when clicked. Setting all of them from the form makes the
      // form decide, so at most one stays checked.
      b->setChecked(key == f.mood);
      setActiveStyle(b, key == f.mood);
    }
  };
  custom<QWidget>(moods, show);
  for (const auto& [key, b] : buttons)
    connect(b, &QPushButton::clicked, this, [this, key, show, moods] {
      // With "a" chosen, pressing "a" stores an empty mood and pressing "b" stores "b". The
      // buttons are updated afterwards because they read the form's new value.
      writeBack([&](NoteForm& f) { f.mood = f.mood == key ? "" : key; });
      show(moods, form());
    });
  addField("Mood", moods);
  // The label named the first button after itself; it keeps its own name.
  buttons.front().second->setAccessibleName(qs(kNoteMoods.front().label));
  addField("Tags (comma-separated)", text(&NoteForm::tags, "work, ideas, personal…"));
  // The qualified name is needed: inside the class, the member canSave() hides the free function.
  canSave([](const NoteForm& f) { return tavelo::canSave(f); });
}

// --- Open note -------------------------------------------------------------------------------

QString noteHtml(const std::string& content, const QColor& linkColour) {
  // The order matters: the text is escaped piece by piece first, and line breaks and spaces become
  // markup afterwards. The other way round, the added tags would be escaped and shown as text.
  QString html;
  for (const TextPiece& piece : linkPieces(content)) {
    const QString escaped = qs(piece.text).toHtmlEscaped();
    // Escaping covers double quotes too, so the link's text can't end the href attribute early.
    // Both values go into one arg() call, which doesn't look for placeholders in what it inserts;
    // a "%2" inside a link stays as it is.
    if (piece.link)
      html += QStringLiteral("<a href=\"%1\" style=\"color: %2;\">%1</a>")
                  .arg(escaped, linkColour.name());
    else
      html += escaped;
  }
  // Goes before the single newline, so that a "\r\n" ends up as one break with no stray "\r".
  html.replace("\r\n", "\n");
  html.replace('\n', "<br>");
  // Runs of spaces stay as typed.
  html.replace("  ", "&nbsp; ");
  return html;
}

NoteView::NoteView(QWidget* anywhere, AppStore& store, Platform& platform, std::string noteId)
    : Dialog(anywhere, "Note"), store_(store), platform_(platform), noteId_(std::move(noteId)) {
  setMaximumCardWidth(560);
  QVBoxLayout* b = body();
  auto* actions = row(6);
  actions->addStretch(1);
  pin_ = ui::button("📌", "btn btn-ghost btn-icon", card(), "Pin");
  QPushButton* edit = ui::button("✏️", "btn btn-ghost btn-icon", card(), "Edit");
  QPushButton* remove = ui::button("🗑", "btn btn-ghost btn-icon", card(), "Delete");
  for (QPushButton* button : {pin_, edit, remove})
    actions->addWidget(button);
  b->addLayout(actions);
  b->addSpacing(6);
  // Just changes the store; the button's look follows through the observation and refresh().
  connect(pin_, &QPushButton::clicked, this, [this] { pinNote(store_, noteId_); });
  connect(edit, &QPushButton::clicked, this, [this] {
    // The id is taken before closing, and the dialog closes before the page is asked for the form,
    // so the two don't stand on top of each other.
    const std::string id = noteId_;
    close();
    emit editRequested(id);
  });
  connect(remove, &QPushButton::clicked, this, [this] {
    deleteNote(store_, noteId_); // at once: nothing is asked
    close();
  });

  tags_ = new QWidget(card());
  auto* tagRow = row(6);
  tags_->setLayout(tagRow);
  b->addWidget(tags_);
  b->addSpacing(10);

  content_ = ui::label({}, "text-base text-1", card());
  content_->setWordWrap(true);
  content_->setTextFormat(Qt::RichText);
  content_->setTextInteractionFlags(Qt::TextBrowserInteraction);
  // Keeps QLabel from opening links itself; it emits linkActivated instead, and the handler passes
  // on just those that isWebLink() accepts.
  content_->setOpenExternalLinks(false);
  content_->setAccessibleName("Note text");
  connect(content_, &QLabel::linkActivated, this, [this](const QString& url) {
    if (isWebLink(url.toStdString()))
      platform_.openWebLink(url.toStdString());
  });
  b->addWidget(content_);
  b->addSpacing(14);
  updated_ = ui::label({}, "text-xs text-3", card());
  b->addWidget(updated_);

  // Set up after the widgets, since refresh() writes to all of them. Changes elsewhere in the
  // state are ignored, and the call below fills the dialog for the first time.
  observation_ = Observation(store_.observe([this](const AppState& next, const AppState& prev) {
    if (!next.notes.sameAs(prev.notes))
      refresh();
  }));
  refresh();
}

void NoteView::refresh() {
  // The note is looked up by id each time and no pointer is kept, as a change may have replaced or
  // removed it. Once it is deleted, here or elsewhere, the dialog closes.
  const Note* n = store_.state().notes.findById(noteId_);
  if (!n) {
    close();
    return;
  }
  const QString mood = moodEmoji(n->mood);
  const QString title = n->title.empty() ? QStringLiteral("Note") : qs(n->title);
  setTitle(mood.isEmpty() ? title : mood + " " + title);
  pin_->setToolTip(n->pinned ? "Unpin" : "Pin");
  pin_->setAccessibleName(n->pinned ? "Unpin" : "Pin");
  setActiveStyle(pin_, n->pinned);

  auto* tagRow = static_cast<QHBoxLayout*>(tags_->layout());
  // takeAt() hands over the item but deletes neither it nor its widget, so both are deleted here.
  // The stretch at the end has no widget, and deleting null does nothing; it is added anew after
  // the badges.
  while (QLayoutItem* item = tagRow->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  for (const std::string& t : n->tags)
    tagRow->addWidget(ui::badge(qs(t), "cyan", tags_));
  tagRow->addStretch(1);
  tags_->setVisible(!n->tags.empty());

  content_->setText(noteHtml(n->content, currentTokens().primary));
  updated_->setText("Updated " + localDateTime(n->updatedAt));
  ui::tint(card(), noteBackground(currentTokens(), n->color).name(), 0xFF, false);
}

// --- Page ------------------------------------------------------------------------------------

NotesPage::NotesPage(PageContext& context, QWidget* parent)
    : Page("Notes", {}, parent), store_(context.store), platform_(context.platform) {
  connect(addHeaderButton("+ New Note"), &QPushButton::clicked, this, [this] { openForm(); });

  QVBoxLayout* c = body();
  search_ = new QLineEdit(this);
  search_->setPlaceholderText("🔍 Search notes…");
  search_->setAccessibleName("Search notes");
  connect(search_, &QLineEdit::textChanged, this, [this] { rebuild(); });
  c->addWidget(search_);
  c->addSpacing(10);

  // "all" comes first and stands beside the mood keys; the chosen key is handed to shownNotes() as
  // it is.
  std::vector<ui::Segmented::Item> moods{{"all", "All"}};
  for (const NoteMood& m : kNoteMoods)
    moods.push_back({qs(m.key), qs(m.emoji) + " " + qs(m.label)});
  moods_ = new ui::Segmented(std::move(moods), ui::Segmented::Look::Tabs, this);
  moods_->setAccessibleName("Mood");
  connect(moods_, &ui::Segmented::selected, this, [this](const QString& key) {
    mood_ = key;
    rebuild();
  });
  c->addWidget(moods_, 0, Qt::AlignLeft);
  c->addSpacing(12);

  auto* content = new QWidget(this);
  // Grid and empty card share this column, and rebuild() shows one of them at a time.
  auto* stack = column(0);
  content->setLayout(stack);
  grid_ = new NoteGrid(content);
  grid_->setContentsMargins(0, 0, 0, 0);
  connect(grid_, &NoteGrid::opened, this, [this](const std::string& id) { openNote(id); });
  stack->addWidget(grid_);

  auto* emptyCard = ui::emptyCard(
      "📝", "No notes yet", "Capture thoughts, journal entries, ideas", "Write First Note",
      [this] { openForm(); }, content);
  empty_ = emptyCard;
  stack->addWidget(emptyCard);
  setContent(content);

  // Comes last because rebuild() uses the search field, the grid and the empty card.
  observation_ = Observation(store_.observe([this](const AppState& next, const AppState& prev) {
    if (!next.notes.sameAs(prev.notes))
      rebuild();
  }));
  rebuild();
}

void NotesPage::rebuild() {
  const AppState state = store_.state();
  // Counts the whole collection, not what the search leaves: with 12 notes the header says 12 even
  // while two cards are shown.
  const auto pinned =
      std::count_if(state.notes.begin(), state.notes.end(), [](const Note& n) { return n.pinned; });
  header()->setSub(QStringLiteral("%1 notes · %2 pinned").arg(state.notes.size()).arg(pinned));
  std::vector<const Note*> rows =
      shownNotes(state, search_->text().toStdString(), mood_.toStdString());
  // Read before `rows` is moved into the grid, after which its content can't be relied on.
  const bool none = rows.empty();
  // The collection comes from the same `state` the rows were picked from, as NoteGrid::setNotes()
  // needs.
  grid_->setNotes(state.notes, std::move(rows));
  grid_->setVisible(!none);
  empty_->setVisible(none);
}

void NotesPage::openForm(const std::string& editId) {
  if (dialog_)
    dialog_->close();
  // An id that is no longer in the store is treated like none: the form opens blank as a new note,
  // and saving uses the empty id.
  const Note* editing = editId.empty() ? nullptr : store_.state().notes.findById(editId);
  const std::string id = editing ? editId : std::string();
  dialog_ = new NoteFormDialog(this, id, editing ? formOf(*editing) : NoteForm{});
  // The callback holds the id by value and no pointer to the note, which may change while the form
  // is open.
  dialog_->onSave([this, id](const NoteForm& f) {
    saveNoteForm(store_, id, f);
    return true;
  });
  dialog_->open();
}

void NotesPage::openNote(const std::string& id) {
  // One reading dialog at a time: an open one is closed before the next is made.
  if (view_)
    view_->close();
  view_ = new NoteView(this, store_, platform_, id);
  connect(view_, &NoteView::editRequested, this, [this](const std::string& id) { openForm(id); });
  view_->open();
}

} // namespace tavelo
