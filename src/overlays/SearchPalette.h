#pragma once

#include "search.h"
#include "shell/page_registry.h"
#include "shell/ui/dialog.h"
#include "store/app_store.h"

#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tavelo {

namespace ui {
class CardList;
}

// The search palette: a field, and under it the pages and records whose texts hold what is typed,
// at most 400 pixels of them. A click on a result, or Enter on the highlighted one (Up and Down
// move the highlight; the first is highlighted to begin with), opens its page and closes the
// palette. It opens empty each time.
class SearchPalette : public ui::Dialog {
  Q_OBJECT
public:
  explicit SearchPalette(PageContext& context);

  QLineEdit* field() const { return field_; }
  ui::CardList* results() const { return list_; }
  const std::vector<SearchResult>& shown() const { return results_; }
  // The highlighted result's row, or -1.
  int highlighted() const;

  static ui::Dialog* make(PageContext& context) { return new SearchPalette(context); }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void refresh();
  void moveHighlight(int by);
  void choose(int row);

  AppStore& store_;
  Observation observation_;
  QLineEdit* field_;
  QPushButton* closeButton_;
  QLabel* emptyLine_;
  ui::CardList* list_;
  std::vector<SearchResult> results_;
  SearchCache cache_;
  int generation_ = 0; // one list identity per search
};

} // namespace tavelo
