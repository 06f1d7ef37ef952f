#pragma once

#include "shell/ui/widgets.h"

#include <QFrame>
#include <QString>
#include <initializer_list>
#include <vector>

class QLabel;
class QPushButton;

namespace tavelo {
class AppStore;
}

// Overview pages: figures that lead to their page, and short lists of what is next.
namespace tavelo::ui {

// A stat card that, given a page id, is also a way to that page: Tab reaches it, Enter, Space or a
// click activates it, and a screen reader sees a button named by its label and value.
class StatTile : public StatCard {
  Q_OBJECT
public:
  StatTile(const QString& icon, const QString& label, const QString& value, const QString& sub = {},
           const QString& pageId = {}, QWidget* parent = nullptr);
  void setValue(const QString& value) override;
  void setLabel(const QString& icon, const QString& label) override;
  // An empty id makes it a plain card again.
  void setPageId(const QString& pageId);
  QString pageId() const { return pageId_; }
  // Opens the tile's page on activation (the page may connect `activated` itself instead).
  void opensPageIn(AppStore& store);
  void activate();

signals:
  void activated(const QString& pageId);

protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

private:
  void rename();

  QString label_;
  QString pageId_;
  bool pressed_ = false;
};

// A titled card with the first few of a list (today's doses, upcoming bills), an optional action
// ("See all") in its header, and a text of its own when the list is empty.
class ShortList : public QFrame {
  Q_OBJECT
public:
  struct Row {
    QString icon;
    QString text;
    QString rightText;
    QString badge;
    // A badge colour name of the kit ("cyan", "green", …) or a record's own colour "#RRGGBB".
    QString badgeColour = QStringLiteral("cyan");
    QString sub; // a quieter line under the text
    // A row with a page is a way to it, as a tile is (see `rowActivated`).
    QString pageId;
    bool alert = false; // red-tinted, its right text red: overdue
  };

  ShortList(const QString& title, int maxRows, const QString& emptyText, QWidget* parent = nullptr);
  // Puts the action button in the header (once); its clicks come as `actionClicked`.
  QPushButton* setAction(const QString& text);
  QPushButton* action() const { return action_; }
  void setEmptyText(const QString& text);
  // Replaces the rows; only the first maxRows are shown.
  void setRows(std::vector<Row> rows);
  int rowCount() const { return total_; }
  int shownCount() const { return static_cast<int>(rows_.size()); }
  const std::vector<ListRow*>& rowWidgets() const { return rows_; }
  QLabel* emptyLabel() const { return empty_; }
  // Opens a row's page on activation (the page may connect `rowActivated` itself instead).
  void opensPagesIn(AppStore& store);

signals:
  void actionClicked();
  void rowActivated(int row, const QString& pageId);

private:
  void describe();

  int maxRows_;
  int total_ = 0;
  QHBoxLayout* header_;
  QVBoxLayout* list_;
  QLabel* empty_;
  QPushButton* action_ = nullptr;
  std::vector<ListRow*> rows_;
};

// A list row that paints its icon, texts, badge and right text itself: a list of many rows would
// otherwise cost four or five styled labels a row. Widgets put in row() (a "×") sit at its right
// end, after a stretch, and the texts keep clear of them.
class ShortRow : public ListRow {
  Q_OBJECT
public:
  ShortRow(ShortList::Row row, QWidget* parent = nullptr);
  const ShortList::Row& content() const { return row_; }
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  // The sizes of the base font, "text-sm", "text-xs" and "badge".
  struct Fonts {
    QFont icon, text, sub, badge;
  };
  Fonts fonts() const;
  int reserved() const; // the width the row's own widgets take
  int iconWidth(const Fonts& f) const;
  int textWidth(const Fonts& f) const;
  int badgeWidth(const Fonts& f) const;
  int rightWidth(const Fonts& f) const;
  int contentHeight(const Fonts& f) const;

  ShortList::Row row_;
};

// Tiles side by side in equal widths, each opening its page in the store: an overview's figures.
QHBoxLayout* tileRow(std::initializer_list<StatTile*> tiles, AppStore& store);

// A card that is one button, a hub's way to a page: the caller fills its layout (labels only;
// they let the clicks through) and names it for a screen reader.
QPushButton* cardButton(const QString& name, const QString& styles = "card",
                        QWidget* parent = nullptr);
// A label inside a card button.
QLabel* cardText(const QString& text, const QString& styles, QPushButton* card);

} // namespace tavelo::ui
