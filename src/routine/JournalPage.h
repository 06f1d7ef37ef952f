#pragma once

#include "journal.h"
#include "shell/page_registry.h"
#include "shell/ui/widgets.h"
#include "store/app_store.h"

#include <QString>
#include <string>
#include <utility>
#include <vector>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace tavelo {

class Platform;

namespace ui {
class CardList;
class DateField;
} // namespace ui

// Page "journal": the form card above the list of entries, newest date first. The form is page
// state: it keeps what was typed while a save is refused.
class JournalPage : public ui::Page {
  Q_OBJECT
public:
  explicit JournalPage(PageContext& context, QWidget* parent = nullptr);

  bool formOpen() const;
  const JournalForm& form() const { return form_; }
  const std::string& editId() const { return editId_; }
  QFrame* formCard() const { return formCard_; }
  ui::CardList* list() const { return list_; }

  // Resets the form to a new entry for today and opens it.
  void openNew();
  // Opens the entry with that id in the form.
  void openEntry(const std::string& id);

private:
  void refresh();
  void showForm();
  void closeForm();
  void save();
  void askDelete();

  AppStore& store_;
  Platform& platform_;
  Observation observation_;

  JournalForm form_;
  std::string editId_;

  QFrame* formCard_;
  QLabel* formTitle_;
  ui::DateField* date_;
  std::vector<std::pair<std::int64_t, QPushButton*>> moods_;
  QPlainTextEdit* wins_;
  QPlainTextEdit* lesson_;
  QPlainTextEdit* gratitude_;
  QPushButton* delete_;
  QFrame* listCard_;
  ui::CardList* list_;
  QWidget* empty_;
};

} // namespace tavelo
