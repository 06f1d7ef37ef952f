/*
 * Gives tests of the Transactions page a way to open it in the shell and find its buttons by text.
 */
#pragma once

#include "money/TransactionsPage.h"
#include "support/page_fixture.h"

namespace tavelo::testing {

// The Transactions page in the shell.
class MoneyPageFixture : public PageFixture {
protected:
  TransactionsPage& open() { return openPage<TransactionsPage>("money", "money"); }

  static QPushButton* buttonIn(QWidget* root, const QString& text) { return button(root, text); }
  static bool visibleButton(QWidget* root, const QString& text) {
    return button(root, text) != nullptr;
  }
  // Matches only the start and returns the whole text, or an empty string if there is none.
  static QString recurringTab(QWidget* root) {
    for (QPushButton* b : root->findChildren<QPushButton*>())
      if (b->text().startsWith("Recurring"))
        return b->text();
    return {};
  }
};

} // namespace tavelo::testing
