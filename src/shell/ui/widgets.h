#pragma once

#include "shell/ui/paint.h"

#include <QAbstractButton>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QVariantAnimation>
#include <functional>
#include <string_view>
#include <vector>

class QHBoxLayout;
class QPainter;
class QVBoxLayout;

// The shared widget kit: every page is built from these, styled only through the theme's style
// names, so that a change of appearance reaches everything at once.
namespace tavelo::ui {

// UTF-8 text of the model as a QString.
QString qs(std::string_view text);
// Layouts without margins of their own (the card or page around them gives the padding).
QVBoxLayout* column(int spacing);
QHBoxLayout* row(int spacing);

// A label carrying style names.
QLabel* label(const QString& text, const QString& styles = {}, QWidget* parent = nullptr);
// A button carrying style names ("btn btn-primary btn-sm"); its accessible name is its text, or
// `tooltip` for a button that shows only an icon.
QPushButton* button(const QString& text, const QString& styles = "btn btn-primary",
                    QWidget* parent = nullptr, const QString& tooltip = {});
// A self-drawn button that the keyboard reaches and that a screen reader names: `name` is its
// accessible name and its tooltip.
void makePressable(QAbstractButton* button, const QString& name);
// A frame carrying style names ("card", "card card-sm", …).
QFrame* frame(const QString& styles, QWidget* parent = nullptr);
// A badge pill: colour is one of "cyan", "purple", "green", "amber", "red".
QLabel* badge(const QString& text, const QString& colour, QWidget* parent = nullptr);
// A section's heading: small, bold, in capitals.
QLabel* sectionTitle(const QString& text, QWidget* parent = nullptr);
// A button in a pill style ("chip", "person-chip"), tall enough for the pill's round ends.
QPushButton* chip(const QString& text, const QString& styles, QWidget* parent = nullptr);

// Title, sub-line and a place for the page's buttons on the right.
class PageHeader : public QFrame {
  Q_OBJECT
public:
  PageHeader(const QString& title, const QString& sub, QWidget* parent = nullptr);
  void setTitle(const QString& title);
  void setSub(const QString& sub);
  QHBoxLayout* actions() const { return actions_; }
  QLabel* titleLabel() const { return title_; }

private:
  QLabel* title_;
  QLabel* sub_;
  QHBoxLayout* actions_;
};

// A page's scrolling body with the page-body padding; add sections to its layout.
class PageBody : public QFrame {
  Q_OBJECT
public:
  explicit PageBody(QWidget* parent = nullptr);
  QVBoxLayout* column() const { return column_; }

private:
  QVBoxLayout* column_;
};

// Puts `next` into `box` in place of `current` (deleted later: one of its buttons may be what led
// here) and sets `current` to it. Keyboard focus inside the old widget moves to the same place in
// the new one (by tab order), else to `fallback`.
void replaceKeepingFocus(QVBoxLayout* box, QWidget*& current, QWidget* next, QWidget* fallback);

// While one lives, the next page made without a parent is made inside `host`: its widgets are
// then styled once, where they will be shown, rather than again when the finished page is moved
// into place (with the application's style sheet, moving a tree of widgets restyles every one).
class PageHostScope {
public:
  explicit PageHostScope(QWidget* host);
  ~PageHostScope();
  PageHostScope(const PageHostScope&) = delete;
  PageHostScope& operator=(const PageHostScope&) = delete;

private:
  QWidget* previous_;
};

// The host of the scope above, given once: a page that is not a Page calls it for its parent.
QWidget* takePageHost();

// A page: its header over its body, named after its title. Feature pages derive from it and add
// their sections to body(); what they rebuild after a change goes through setContent().
class Page : public QFrame {
  Q_OBJECT
public:
  Page(const QString& title, const QString& sub = {}, QWidget* parent = nullptr);
  PageHeader* header() const { return header_; }
  QVBoxLayout* body() const { return body_; }
  // A button at the header's right.
  QPushButton* addHeaderButton(const QString& text, const QString& styles = "btn btn-primary");
  // Shows `content` in place of the last content, below the sections. Keyboard focus inside the
  // old content moves to the same place in the new one, else to `focusFallback`.
  void setContent(QWidget* content, QWidget* focusFallback = nullptr);
  QWidget* content() const { return content_; }
  // Where to make the next content: made in place, its widgets are not styled again as they move.
  QWidget* contentParent() const;

private:
  PageHeader* header_;
  QVBoxLayout* body_;
  QVBoxLayout* contentBox_ = nullptr;
  QWidget* content_ = nullptr;
};

class StatCard : public QFrame {
  Q_OBJECT
public:
  StatCard(const QString& icon, const QString& label, const QString& value, const QString& sub = {},
           QWidget* parent = nullptr);
  virtual void setValue(const QString& value); // a tile names itself by its value too
  // A card whose figure changes meaning ("Net saved" / "Net deficit") is renamed with it.
  virtual void setLabel(const QString& icon, const QString& label);
  void setSub(const QString& sub);
  QLabel* valueLabel() const { return value_; }

private:
  void setIcon(const QString& icon);

  QVBoxLayout* column_;
  QHBoxLayout* top_;
  QLabel* name_;
  QLabel* value_;
  QLabel* icon_ = nullptr; // made when first set
  QLabel* sub_ = nullptr;  // made when first set
};

// A row of pills of which one is selected: "tab" or "chip" look.
class Segmented : public QFrame {
  Q_OBJECT
public:
  struct Item {
    QString key;
    QString text;
  };
  enum class Look { Tabs, Chips };
  Segmented(std::vector<Item> items, Look look, QWidget* parent = nullptr);
  QString current() const { return current_; }
  void setCurrent(const QString& key); // does not emit
  void setItemText(const QString& key, const QString& text);
  QPushButton* buttonFor(const QString& key) const;

signals:
  void selected(const QString& key);

private:
  std::vector<std::pair<QString, QPushButton*>> buttons_;
  QString current_;
};

class EmptyState : public QFrame {
  Q_OBJECT
public:
  EmptyState(const QString& icon, const QString& title, const QString& sub = {},
             QWidget* parent = nullptr);
  // The small primary button under the texts ("Add Medication").
  QPushButton* addButton(const QString& text);
};

// An empty state in a card of its own, as lists show when they have nothing; with `action`, its
// button calls `onAction`.
QFrame* emptyCard(const QString& icon, const QString& title, const QString& sub,
                  const QString& action = {}, std::function<void()> onAction = {},
                  QWidget* parent = nullptr);

// A 6 px bar whose fill glides to a new value over 0.4 s.
class ProgressBar : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QString fillName READ fillName)
public:
  explicit ProgressBar(QWidget* parent = nullptr);
  // 0 … 1
  void setValue(double value);
  double value() const { return target_; }
  // The accent gradient unless set: a warning tone, or a record's own colour.
  void setFill(const Paint& fill);
  const Paint& fill() const { return fill_; }
  QString fillName() const { return fill_.name(); }
  QSize sizeHint() const override { return {120, 6}; }

protected:
  void paintEvent(QPaintEvent*) override;

private:
  double shown_ = 0;
  double target_ = 0;
  Paint fill_;
  QVariantAnimation animation_;
};

// A 20 px square check box drawn in the theme's colours.
class CheckBox : public QAbstractButton {
  Q_OBJECT
  Q_PROPERTY(QString colourName READ colourName)
public:
  explicit CheckBox(const QString& accessibleName, QWidget* parent = nullptr);
  QSize sizeHint() const override { return {20, 20}; }
  // What fills the checked box: the primary tone unless set. A record's own colour also rings the
  // unchecked box, so the record's colour shows either way.
  void setColour(const Paint& colour);
  const Paint& colour() const { return colour_; }
  QString colourName() const { return colour_.name(); }

protected:
  void paintEvent(QPaintEvent*) override;

private:
  Paint colour_ = Tone::Primary;
};

// The check box's look for views that paint one per row: `rect` is the 20 px square, filled with
// `fill` and ticked when checked, else ringed with `outline`.
void paintCheckBox(QPainter* painter, const QRect& rect, bool checked, const QColor& fill,
                   const QColor& outline);

// A list row: highlighted under the pointer, a line between consecutive rows.
class ListRow : public QFrame {
  Q_OBJECT
public:
  explicit ListRow(QWidget* parent = nullptr);
  QHBoxLayout* row() const { return row_; }
  void setLast(bool last);

protected:
  void enterEvent(QEnterEvent*) override;
  void leaveEvent(QEvent*) override;

private:
  QHBoxLayout* row_;
};

// A labelled form line; the label is the field's buddy, so the field gets its name.
class FormRow : public QWidget {
  Q_OBJECT
public:
  FormRow(const QString& label, QWidget* field, QWidget* parent = nullptr);
  // Two fields side by side, each with its label.
  FormRow(const QString& label1, QWidget* field1, const QString& label2, QWidget* field2,
          QWidget* parent = nullptr);
};

// A small round-cornered square (a circle with the default radius) filled with a paint: the dot
// of a record's colour, a legend's key. Painted, not styled: lists hold many.
class Swatch : public QWidget {
  Q_OBJECT
public:
  explicit Swatch(const Paint& paint, int size = 10, qreal radius = -1, QWidget* parent = nullptr);
  const Paint& paint() const { return paint_; }

protected:
  void paintEvent(QPaintEvent*) override;

private:
  Paint paint_;
  qreal radius_;
};

// Colour swatches of which one is chosen.
class ColorDots : public QWidget {
  Q_OBJECT
public:
  ColorDots(QStringList colours, QWidget* parent = nullptr);
  QString current() const { return current_; }
  void setCurrent(const QString& colour);

signals:
  void chosen(const QString& colour);

private:
  std::vector<std::pair<QString, QAbstractButton*>> dots_;
  QString current_;
};

// Emoji tiles of which one is chosen.
class AvatarPicker : public QWidget {
  Q_OBJECT
public:
  AvatarPicker(QStringList avatars, QWidget* parent = nullptr);
  QString current() const { return current_; }
  void setCurrent(const QString& avatar);

signals:
  void chosen(const QString& avatar);

private:
  std::vector<std::pair<QString, QPushButton*>> tiles_;
  QString current_;
};

// A record's own colour (a medication's, a person's) is data, not a theme token: these lay it over
// a widget's shared style. `colour` is "#RRGGBB"; `alpha` is 0–255.
// A badge pill in the colour: the colour at 15% behind text in the colour.
QLabel* colourBadge(const QString& text, const QString& colour, QWidget* parent = nullptr);
// Text in the colour (a figure in its category's colour); an empty colour takes it off again.
void colourText(QLabel* label, const QString& colour);
// The colour at `alpha` as background and, with `border`, a 1 px line of the colour. Meant for
// widgets without children; an empty colour takes the tint off again.
void tint(QWidget* widget, const QString& colour, int alpha, bool border = false);

// The lock screen's shake: 0.4 s of horizontal offsets 0, −8, 8, −6, 6, 0 px.
void shake(QWidget* widget);

// A finished timer's blink: 0.7 s, opacity 1 → 0.4 → 1 with a red glow, repeating until stopped.
class Blink : public QObject {
  Q_OBJECT
public:
  explicit Blink(QWidget* target);
  ~Blink() override;
  void start();
  void stop();
  bool running() const;

private:
  QWidget* target_;
  QVariantAnimation animation_;
};

} // namespace tavelo::ui
