/*
 * Builds the frame that a form's fields sit in and runs the path from an edit to a save. An edit
 * bound through FormDialogOf reaches fieldEdited(), which asks canSave_ whether the primary button
 * may be pressed and then emits edited(). A click on that button or Enter leads to save(), which
 * calls save_ and, once that succeeds, emits saved() and closes the dialog.
 */
#include "form_dialog.h"

#include "core/text.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

namespace tavelo::ui {

std::vector<Choice> choicesOf(const std::vector<std::string_view>& keys) {
  std::vector<Choice> out;
  out.reserve(keys.size());
  for (std::string_view k : keys)
    out.push_back({qs(k), qs(k)});
  return out;
}

std::vector<Choice> capitalisedChoicesOf(const std::vector<std::string_view>& keys,
                                         std::optional<std::string_view> current) {
  std::vector<Choice> out;
  for (std::string_view k : keys)
    out.push_back({qs(k), qs(text::capitalised(k))});
  // Added last, so a combo box bound to the form can find and select the stored value. An empty
  // string counts as a value too; nullopt does not.
  if (current && std::find(keys.begin(), keys.end(), *current) == keys.end())
    out.push_back({qs(*current), qs(text::capitalised(*current))});
  return out;
}

void setChoices(QComboBox* combo, const std::vector<Choice>& choices) {
  // The first entry added to an emptied combo box becomes current; unblocked, that change would be
  // written into a bound form as if chosen.
  const QSignalBlocker quiet(combo);
  combo->clear();
  for (const Choice& c : choices)
    combo->addItem(c.text, c.key);
}

FormDialog::FormDialog(QWidget* anywhere, const QString& title, const QString& primaryText)
    : Dialog(anywhere, title) {
  message_ = label({}, "text-sm text-red", this);
  message_->setWordWrap(true);
  message_->hide();
  body()->addWidget(message_);

  cancel_ = button("Cancel", "btn btn-outline", this);
  connect(cancel_, &QPushButton::clicked, this, &Dialog::close);
  footer()->addWidget(cancel_);
  primary_ = button(primaryText, "btn btn-primary", this);
  connect(primary_, &QPushButton::clicked, this, &FormDialog::save);
  footer()->addWidget(primary_);
}

void FormDialog::addField(const QString& label, QWidget* field) {
  addWidget(new FormRow(label, field));
}

void FormDialog::addFields(const QString& label1, QWidget* field1, const QString& label2,
                           QWidget* field2) {
  addWidget(new FormRow(label1, field1, label2, field2));
}

void FormDialog::addWidget(QWidget* widget, Qt::Alignment alignment, int spaceAfter) {
  // The message line stays last.
  body()->insertWidget(body()->indexOf(message_), widget, 0, alignment);
  // Inserting the widget moved the message down one, so its index is asked for again.
  if (spaceAfter > 0)
    body()->insertSpacing(body()->indexOf(message_), spaceAfter);
}

void FormDialog::setMessage(const QString& text) {
  message_->setText(text);
  message_->setVisible(!text.isEmpty());
}

QString FormDialog::message() const {
  return message_->text();
}

void FormDialog::setCanSave(std::function<bool()> canSave) {
  canSave_ = std::move(canSave);
  fieldEdited();
}

void FormDialog::setSave(std::function<bool()> save) {
  save_ = std::move(save);
}

void FormDialog::fieldEdited() {
  primary_->setEnabled(!canSave_ || canSave_());
  emit edited();
}

void FormDialog::save() {
  // Enter comes here without the button, so its enabled state is checked too. save_ runs last,
  // once the other conditions hold.
  if (!isOpen() || !primary_->isEnabled() || !save_ || !save_())
    return;
  emit saved();
  close();
}

void FormDialog::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    // Fields that do not take Enter themselves pass it here; a focused button is pressed.
    if (auto* b = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
        b && isAncestorOf(b)) {
      // click() does nothing on a disabled button, so Enter there neither presses nor saves.
      b->click();
    } else {
      save();
    }
    event->accept();
    return;
  }
  Dialog::keyPressEvent(event);
}

} // namespace tavelo::ui
