#pragma once

#include "notes.h"
#include "shell/page_registry.h"
#include "shell/ui/dialog.h"
#include "shell/ui/form_dialog.h"
#include "shell/ui/widgets.h"
#include "store/app_store.h"

#include <QAbstractListModel>
#include <QListView>
#include <QPointer>
#include <QString>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;

namespace tavelo {

class Platform;

// The notes as a grid of painted cards, each at least 280 px wide, as tall as its rows (the page
// scrolls). The cards hold the collection they point into, so the rows stay valid until reset.
class NoteGrid : public QListView {
  Q_OBJECT
public:
  explicit NoteGrid(QWidget* parent = nullptr);

  // Shows `rows` (pointers into `source`); the same source and rows keep the current card.
  void setNotes(Collection<Note> source, std::vector<const Note*> rows);
  int count() const;
  const Note* noteAt(int row) const;
  int rowOf(const std::string& id) const;

signals:
  void opened(const std::string& id);

protected:
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

private:
  void fit();

  class Model;
  Model* model_;
};

// The add / edit form: title, content, a mood that can be chosen and cleared, and the tags.
class NoteFormDialog : public ui::FormDialogOf<NoteForm> {
public:
  NoteFormDialog(QWidget* anywhere, const std::string& editId, const NoteForm& values);
};

// One note opened: its mood and title, pin / edit / delete, its tags, its text as written (links
// open in the browser) and when it was last changed. It follows the store while open.
class NoteView : public ui::Dialog {
  Q_OBJECT
public:
  NoteView(QWidget* anywhere, AppStore& store, Platform& platform, std::string noteId);
  const std::string& noteId() const { return noteId_; }
  QLabel* contentLabel() const { return content_; }

signals:
  void editRequested(const std::string& id);

private:
  void refresh();

  AppStore& store_;
  Platform& platform_;
  std::string noteId_;
  Observation observation_;
  QPushButton* pin_;
  QWidget* tags_;
  QLabel* content_;
  QLabel* updated_;
};

// The note's text as the open view shows it: escaped, line breaks kept, web links clickable.
QString noteHtml(const std::string& content, const QColor& linkColour);

// Page "notes": the notes searched and filtered by mood, pinned first.
class NotesPage : public ui::Page {
  Q_OBJECT
public:
  explicit NotesPage(PageContext& context, QWidget* parent = nullptr);

  NoteGrid* grid() const { return grid_; }
  NoteFormDialog* dialog() const { return dialog_; }
  NoteView* view() const { return view_; }
  QLineEdit* searchField() const { return search_; }

  // Opens the form for a new note (empty id) or for the note with that id.
  void openForm(const std::string& editId = {});
  void openNote(const std::string& id);

private:
  void rebuild();

  AppStore& store_;
  Platform& platform_;
  Observation observation_;

  QString mood_ = "all";
  QLineEdit* search_;
  ui::Segmented* moods_;
  NoteGrid* grid_ = nullptr;
  QWidget* empty_ = nullptr;
  QPointer<NoteFormDialog> dialog_;
  QPointer<NoteView> view_;
};

} // namespace tavelo
