#pragma once

#include "core/collection.h"
#include "shell/ui/paint.h"

#include <QAbstractListModel>
#include <QColor>
#include <QListView>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

// The card rows most pages list: a leading check box, icon tile or dot, a title with badges over a
// sub-line, a value at the right and a few row actions. Rows are described on demand, so a list
// of 100,000 records costs only the rows on screen.
namespace tavelo::ui {

struct CardBadge {
  CardBadge(QString text, Tone tone, QString spoken = {});
  // In a record's own colour.
  CardBadge(QString text, QColor colour, QString spoken = {});

  QString text;
  Tone tone = Tone::Primary;
  QColor colour;  // a record's own colour; when valid it is used instead of the tone
  QString spoken; // what a screen reader hears when the text is a sign ("↺"); empty: the text
};

enum class ActionLook {
  Danger,  // quiet until pointed at, then red: a "✕" on every row must not shout
  Outline, // a bordered button
  Primary, // the filled accent button
  Check,   // a check box at the row's left edge
};

struct CardAction {
  static CardAction button(QString key, QString text, ActionLook look, QString name = {});
  static CardAction check(QString key, bool checked, QColor colour, QString name);

  QString key;  // given back by actionTriggered; the Delete key triggers the one named "delete"
  QString text; // what the button shows: "✕", "Edit", "✓ Settle"
  QString name; // tooltip and spoken name ("Delete transaction"); empty: the text
  ActionLook look = ActionLook::Outline;
  bool space = false; // the Space key triggers it
  bool checked = false;
  QColor colour; // a check box's own colour; empty: the theme's quiet line
};

struct CardRow {
  std::string id;
  // At the left: an emoji on a tinted square, else a dot in `dot` when it is valid.
  QString icon;
  Tone iconTone = Tone::Primary;
  QColor iconColour; // a record's own colour for the tile; when valid it replaces the tone
  QColor dot;
  QString titleIcon; // drawn before the title, not spoken
  QString title;
  QString state;      // spoken after the title: what the row's look says ("Completed")
  bool done = false;  // faded, its title struck through
  bool faded = false; // faded only (a paused record)
  std::vector<CardBadge> badges;
  // The sub-line: `subLead` in its colour (the text's own when empty), then `sub` quietly.
  QString subLead;
  QColor subLeadColour;
  QString sub;
  QString value;
  Tone valueTone = Tone::Text;
  QColor valueColour; // a record's own colour for the value; when valid it replaces the tone
  std::vector<CardAction> actions; // a Check goes to the left, the others right in this order

  const CardAction* action(const QString& key) const;
  // Title, state, badges, sub-line, value, then the actions.
  QString accessibleText() const;
};

// What a list's rows are made of: the collections read (by pointer) and the page's choices that
// pick from them. Equal identities give the same rows, so nothing needs resetting.
class ListIdentity {
public:
  ListIdentity& addSource(const void* source);
  ListIdentity& add(std::string_view text);
  ListIdentity& add(const char* text) { return add(std::string_view(text)); }
  ListIdentity& add(const QString& text);
  ListIdentity& add(std::int64_t number);
  bool operator==(const ListIdentity&) const = default;

private:
  std::vector<std::variant<const void*, std::string, std::int64_t>> parts_;
};

struct CardSource {
  int count = 0;
  // A row's id without describing it: the current row follows its record across a reset.
  std::function<std::string(int row)> id;
  std::function<CardRow(int row)> describe;
};

// Rows over records of a collection, which the cards keep alive: `rows` point into `source`, and
// `describe` turns one record into its row when it is needed.
template <class T, class Describe>
CardSource recordCards(Collection<T> source, std::vector<const T*> rows, Describe describe) {
  struct Shown {
    Collection<T> source;
    std::vector<const T*> rows;
    Describe describe;
  };
  auto shown =
      std::make_shared<const Shown>(Shown{std::move(source), std::move(rows), std::move(describe)});
  CardSource cards;
  cards.count = static_cast<int>(shown->rows.size());
  cards.id = [shown](int row) { return shown->rows[static_cast<std::size_t>(row)]->id; };
  cards.describe = [shown](int row) {
    return shown->describe(*shown->rows[static_cast<std::size_t>(row)]);
  };
  return cards;
}

class CardListModel : public QAbstractListModel {
  Q_OBJECT
public:
  enum Role {
    IdRole = Qt::UserRole + 1, // QString
    ColourRole, // the row's own colour (its check box, dot or tile), none when it has none
  };

  using QAbstractListModel::QAbstractListModel;

  // Takes the rows `make` gives when `identity` differs from the one shown (one reset) and
  // returns true; with the same identity nothing happens and `make` is not called.
  bool update(const ListIdentity& identity, const std::function<CardSource()>& make);
  const ListIdentity* identity() const { return hasIdentity_ ? &identity_ : nullptr; }

  // Described now (and kept for the next paints); an empty row outside the list.
  CardRow card(int row) const;
  std::string idAt(int row) const;
  int rowOf(const std::string& id) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

private:
  CardSource source_;
  ListIdentity identity_;
  bool hasIdentity_ = false;
  mutable std::unordered_map<int, CardRow> described_;
};

// The list view of card rows. A click on an action, or Delete / Space on the current row, gives
// actionTriggered; a click elsewhere on a row, or Enter, gives rowActivated.
class CardList : public QListView {
  Q_OBJECT
public:
  explicit CardList(int rowHeight, QWidget* parent = nullptr);

  CardListModel* cards() const { return model_; }
  int rowHeight() const { return rowHeight_; }
  // The list is as tall as its rows up to `most` of them (0: all, the page scrolls instead).
  void setVisibleRows(int most);

  // Where a row's parts are, in the viewport's coordinates; an empty rect for an action the row
  // does not have.
  QRect actionRect(int row, const QString& key) const;
  QRect textRect(int row) const;

signals:
  void actionTriggered(const std::string& id, const QString& key);
  void rowActivated(const std::string& id);

protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  bool viewportEvent(QEvent* event) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
  friend class CardDelegate;
  struct Hit {
    int row = -1;
    QString action;    // empty: the row itself
    bool miss = false; // just beside an action: neither the action nor the row
    bool operator==(const Hit&) const = default;
  };
  struct Layout {
    QRect check, icon, text, value;
    std::vector<std::pair<QString, QRect>> actions;
  };
  Layout layoutOf(const CardRow& card, const QRect& rowRect) const;
  Hit hitAt(const QPoint& at) const;
  void setHover(const Hit& hit);
  void fitHeight();

  CardListModel* model_;
  int rowHeight_;
  int visibleRows_ = -1; // -1: the page sizes the list
  Hit hover_;
  Hit pressed_;
  std::string keptId_; // the current row's record while a reset is under way
  int keptRow_ = -1;
  bool keptSelected_ = false;
};

// The usual place of a list on a page: a card holding a CardList that grows with its rows (the page
// scrolls), and in its place, while there are no rows, an empty card (see emptyCard).
using MakeWidget = std::function<QWidget*()>;

class ListCard : public QWidget {
  Q_OBJECT
public:
  // `name` names the list for a screen reader, `hint` says what its keys do; `empty` is taken over.
  ListCard(int rowHeight, const QString& name, const QString& hint, QWidget* empty,
           QWidget* parent = nullptr);
  // The empty card made only when the list is first empty: most lists never are, and a card
  // made and styled in vain costs as much as a few rows.
  ListCard(int rowHeight, const QString& name, const QString& hint, MakeWidget makeEmpty,
           QWidget* parent = nullptr);
  CardList* list() const { return list_; }
  // As CardListModel::update, then the list or the empty card shows.
  bool update(const ListIdentity& identity, const std::function<CardSource()>& make);

private:
  QWidget* card_;
  CardList* list_;
  QWidget* empty_ = nullptr;
  MakeWidget makeEmpty_;
};

} // namespace tavelo::ui
