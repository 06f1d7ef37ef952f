#pragma once

#include "dialog.h"
#include "fields.h"
#include "widgets.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QLabel;

namespace tavelo::ui {

// One entry of a choice field: the value kept in the form and the text shown.
struct Choice {
  QString key;
  QString text;
};
std::vector<Choice> choicesOf(const std::vector<std::string_view>& keys);
// The keys shown capitalised; a `current` value that is not among them (one another writer
// stored) is offered too, so that it stays as it is.
std::vector<Choice> capitalisedChoicesOf(const std::vector<std::string_view>& keys,
                                         std::optional<std::string_view> current = std::nullopt);
// Replaces a combo box's entries, keeping its signals quiet.
void setChoices(QComboBox* combo, const std::vector<Choice>& choices);

// An in-window dialog for one form: labelled fields in a column, an optional red message line,
// and the standard footer (Cancel + the primary button, enabled while the form can be saved).
// Enter saves (a focused button is pressed instead), Escape and a click outside close.
// FormDialogOf<Form> binds the fields to a plain form struct of a feature's logic layer.
class FormDialog : public Dialog {
  Q_OBJECT
public:
  FormDialog(QWidget* anywhere, const QString& title, const QString& primaryText);

  QPushButton* primaryButton() const { return primary_; }
  QPushButton* cancelButton() const { return cancel_; }

  // A labelled field, or two side by side; the label is the field's buddy and accessible name.
  void addField(const QString& label, QWidget* field);
  void addFields(const QString& label1, QWidget* field1, const QString& label2, QWidget* field2);
  // Anything else in the column (a hint, a row of tabs), with space after it.
  void addWidget(QWidget* widget, Qt::Alignment alignment = {}, int spaceAfter = 0);

  // The red line under the fields; an empty text hides it.
  void setMessage(const QString& text);
  QString message() const;

  // Whether the primary button is enabled, asked after every edit.
  void setCanSave(std::function<bool()> canSave);
  // What the primary button does; true when it saved, and the dialog then emits saved() and
  // closes. False leaves the dialog open (the function may have set a message).
  void setSave(std::function<bool()> save);
  // Looks at canSave again and emits edited(); the field bindings call it after each change.
  void fieldEdited();

public slots:
  void save();

signals:
  void edited();
  void saved();

protected:
  void keyPressEvent(QKeyEvent* event) override;

private:
  QPushButton* cancel_;
  QPushButton* primary_;
  QLabel* message_;
  std::function<bool()> canSave_;
  std::function<bool()> save_;
};

// A form dialog over the form struct `Form`. Each field maker builds the widget, shows the
// form's member in it and writes every change back, so form() is always what is typed. The
// makers do not place the widget: pass it to addField / addFields.
//
//   auto* d = new ui::FormDialogOf<BudgetForm>(this, "Set Monthly Budget", "Save Budget", draft);
//   d->addField("Category", d->combo(&BudgetForm::category, categories));
//   d->addField("Monthly Limit (₹)", d->number(&BudgetForm::limit, "e.g. 5000"));
//   d->onSave([this](const BudgetForm& f) { return saveBudgetForm(store_, f); });
template <class Form> class FormDialogOf : public FormDialog {
public:
  FormDialogOf(QWidget* anywhere, const QString& title, const QString& primaryText, Form values)
      : FormDialog(anywhere, title, primaryText), values_(std::move(values)) {
    setCanSave([this] { return !canSave_ || canSave_(values_); });
    setSave([this] { return save_ && save_(values_); });
  }

  const Form& form() const { return values_; }

  void canSave(std::function<bool(const Form&)> f) {
    canSave_ = std::move(f);
    fieldEdited();
  }
  void onSave(std::function<bool(const Form&)> f) { save_ = std::move(f); }
  // Every edit hands the form over, e.g. to keep what was typed for the next opening.
  void onEdited(std::function<void(const Form&)> f) {
    QObject::connect(this, &FormDialog::edited, this, [this, f = std::move(f)] { f(values_); });
  }
  // Changes the form in code (one field decides another) and shows the result in every field.
  void edit(const std::function<void(Form&)>& change) {
    change(values_);
    for (const auto& load : loads_)
      load();
    fieldEdited();
  }

  QLineEdit* text(std::string Form::*member, const QString& placeholder = {}) {
    auto* field = new QLineEdit();
    field->setPlaceholderText(placeholder);
    bind(field, [this, field, member] { field->setText(qs(values_.*member)); });
    QObject::connect(field, &QLineEdit::textChanged, this,
                     [this, member](const QString& t) { write(member, t.toStdString()); });
    return field;
  }

  QPlainTextEdit* multiline(std::string Form::*member, const QString& placeholder = {},
                            int height = 80) {
    auto* field = new QPlainTextEdit();
    field->setPlaceholderText(placeholder);
    field->setTabChangesFocus(true);
    field->setFixedHeight(height);
    bind(field, [this, field, member] { field->setPlainText(qs(values_.*member)); });
    QObject::connect(field, &QPlainTextEdit::textChanged, this,
                     [this, field, member] { write(member, field->toPlainText().toStdString()); });
    return field;
  }

  QLineEdit* number(std::string Form::*member, const QString& placeholder = {},
                    NumberRule rule = kAmountRule) {
    QLineEdit* field = numberField({}, placeholder, rule);
    bind(field, [this, field, member] { field->setText(qs(values_.*member)); });
    QObject::connect(field, &QLineEdit::textChanged, this,
                     [this, field, member] { write(member, numberText(field).toStdString()); });
    return field;
  }

  // A date key; an empty or invalid key shows an empty field and stays as it is until the date
  // is changed.
  DateField* date(std::string Form::*member, bool required = false) {
    auto* field = new DateField();
    field->setRequired(required);
    bind(field, [this, field, member] {
      if (ui::qs(values_.*member) != field->dateKey())
        field->setDateKey(qs(values_.*member));
    });
    QObject::connect(field, &DateField::changed, this,
                     [this, member](const QString& key) { write(member, key.toStdString()); });
    return field;
  }

  TimeField* time(std::string Form::*member) {
    auto* field = new TimeField();
    bind(field, [this, field, member] { field->setTime(qs(values_.*member)); });
    QObject::connect(field, &QLineEdit::textChanged, this,
                     [this, field, member] { write(member, field->time().toStdString()); });
    return field;
  }

  // A drop-down list. A value that is none of the choices leaves the list unchosen and stays in
  // the form until another is chosen.
  QComboBox* combo(std::string Form::*member, const std::vector<Choice>& choices) {
    auto* field = new QComboBox();
    setChoices(field, choices);
    bind(field,
         [this, field, member] { field->setCurrentIndex(field->findData(qs(values_.*member))); });
    QObject::connect(field, &QComboBox::currentIndexChanged, this,
                     [this, field, member](int index) {
                       if (index >= 0)
                         write(member, field->itemData(index).toString().toStdString());
                     });
    return field;
  }

  // Pills of which one is chosen: Look::Tabs or Look::Chips.
  Segmented* chips(std::string Form::*member, const std::vector<Choice>& choices,
                   Segmented::Look look = Segmented::Look::Chips) {
    std::vector<Segmented::Item> items;
    for (const Choice& c : choices)
      items.push_back({c.key, c.text});
    auto* field = new Segmented(std::move(items), look);
    bind(field, [this, field, member] { field->setCurrent(qs(values_.*member)); });
    QObject::connect(field, &Segmented::selected, this,
                     [this, member](const QString& key) { write(member, key.toStdString()); });
    return field;
  }

  ColorDots* colours(std::string Form::*member, const QStringList& colours) {
    auto* field = new ColorDots(colours);
    bind(field, [this, field, member] { field->setCurrent(qs(values_.*member)); });
    QObject::connect(field, &ColorDots::chosen, this,
                     [this, member](const QString& c) { write(member, c.toStdString()); });
    return field;
  }

  AvatarPicker* emoji(std::string Form::*member, const QStringList& emoji) {
    auto* field = new AvatarPicker(emoji);
    bind(field, [this, field, member] { field->setCurrent(qs(values_.*member)); });
    QObject::connect(field, &AvatarPicker::chosen, this,
                     [this, member](const QString& e) { write(member, e.toStdString()); });
    return field;
  }

  CheckBox* check(bool Form::*member, const QString& accessibleName) {
    auto* field = new CheckBox(accessibleName);
    bind(field, [this, field, member] { field->setChecked(values_.*member); });
    QObject::connect(field, &QAbstractButton::toggled, this, [this, member](bool on) {
      values_.*member = on;
      fieldEdited();
    });
    return field;
  }

  // A widget of the page's own: `load` shows the form in it, and the page calls changed() after
  // writing an edit to the form through edit() or `writeBack`.
  template <class W> W* custom(W* widget, std::function<void(W*, const Form&)> load) {
    bind(widget, [this, widget, load = std::move(load)] { load(widget, values_); });
    return widget;
  }
  // Writes an edit of a custom field into the form without showing it again in the fields.
  void writeBack(const std::function<void(Form&)>& change) {
    change(values_);
    fieldEdited();
  }

private:
  void bind(QWidget* field, std::function<void()> load) {
    {
      const QSignalBlocker quiet(field);
      load();
    }
    loads_.push_back([field, load = std::move(load)] {
      const QSignalBlocker quiet(field);
      load();
    });
  }
  void write(std::string Form::*member, std::string value) {
    values_.*member = std::move(value);
    fieldEdited();
  }

  Form values_;
  std::function<bool(const Form&)> canSave_;
  std::function<bool(const Form&)> save_;
  std::vector<std::function<void()>> loads_;
};

} // namespace tavelo::ui
