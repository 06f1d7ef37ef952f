#pragma once

#include "shell/ui/card_list.h"
#include "shell/ui/widgets.h"

#include <QLabel>
#include <memory>
#include <string_view>
#include <vector>

// For pages that build their content whole each time their records change: texts taken from
// records, and lists whose rows are made once.
namespace tavelo::ui {

// A label showing a record's text as it is, never read as markup.
inline QLabel* recordLabel(std::string_view text, const QString& styles, QWidget* parent) {
  QLabel* l = label(qs(text), styles, parent);
  l->setTextFormat(Qt::PlainText);
  return l;
}

// Card rows already described, for a list shown once.
inline CardSource rowCards(std::vector<CardRow> rows) {
  auto shared = std::make_shared<const std::vector<CardRow>>(std::move(rows));
  CardSource cards;
  cards.count = static_cast<int>(shared->size());
  cards.id = [shared](int i) { return (*shared)[static_cast<std::size_t>(i)].id; };
  cards.describe = [shared](int i) { return (*shared)[static_cast<std::size_t>(i)]; };
  return cards;
}

} // namespace tavelo::ui
