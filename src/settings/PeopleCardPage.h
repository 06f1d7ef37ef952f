#pragma once

#include "settings.h"
#include "shell/ui/form_dialog.h"
#include "store/app_store.h"

#include <QFrame>
#include <QPointer>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace tavelo {

class Platform;

namespace ui {
class AvatarPicker;
class ColorDots;
} // namespace ui

// The add / edit form of a person. "self" keeps its name and relationship; the others need a
// name. Saving closes the dialog.
class PersonDialog : public ui::FormDialogOf<PersonForm> {
public:
  // `editId` is empty for a new person; `values` fill the fields.
  PersonDialog(QWidget* anywhere, AppStore& store, const std::string& editId,
               const PersonForm& values);

  QLineEdit* nameField() const { return name_; }
  QComboBox* relationshipField() const { return relationship_; }
  QLineEdit* heightField() const { return height_; }

private:
  QLineEdit* name_;
  QComboBox* relationship_;
  QLineEdit* height_;
};

// "👨👩👧 People": one line per person with "Edit" and (except for "self") "✕".
class PeopleCard : public QFrame {
  Q_OBJECT
public:
  PeopleCard(AppStore& store, Platform& platform, QWidget* parent = nullptr);

  PersonDialog* dialog() const { return dialog_; }
  // Opens the form for a new person (empty id) or for the person with that id.
  void openDialog(const std::string& editId = {});

private:
  void rebuild(const AppState& state);
  QWidget* personRow(const Person& person, QWidget* parent);

  AppStore& store_;
  Platform& platform_;
  Observation observation_;
  QPushButton* add_;
  QVBoxLayout* listBox_;
  QWidget* list_ = nullptr;
  QPointer<PersonDialog> dialog_;
};

} // namespace tavelo
