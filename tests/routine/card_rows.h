#pragma once

#include "shell/ui/card_list.h"

#include <QAbstractItemModel>
#include <QStringList>
#include <QTest>
#include <gtest/gtest.h>

namespace tavelo::testing {

// Clicks the action `key` of the first row titled `title`, where a user would.
inline void clickRowAction(ui::CardList* list, const QString& title, const QString& key) {
  for (int row = 0; row < list->model()->rowCount(); ++row)
    if (list->cards()->card(row).title == title) {
      const QRect at = list->actionRect(row, key);
      ASSERT_FALSE(at.isEmpty()) << key.toStdString();
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at.center());
      return;
    }
  ADD_FAILURE() << "no row " << title.toStdString();
}

// The rows' titles, top to bottom.
inline QStringList rowTitles(const ui::CardList* list) {
  QStringList out;
  for (int row = 0; row < list->model()->rowCount(); ++row)
    out << list->cards()->card(row).title;
  return out;
}

} // namespace tavelo::testing
