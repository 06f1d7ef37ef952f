/*
 * Gives page tests one check that walks a widget tree and reports each visible button, text field
 * or combo box that lacks an accessible name or can't be reached with Tab.
 */
#pragma once

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWidget>
#include <gtest/gtest.h>

namespace tavelo::testing {

// Every visible control under `root` has a name and takes the keyboard.
inline void expectNamedAndReachable(QWidget* root, const char* where) {
  int controls = 0;
  for (QWidget* w : root->findChildren<QWidget*>()) {
    const bool control = qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) ||
                         qobject_cast<QComboBox*>(w) || qobject_cast<QPlainTextEdit*>(w);
    if (!control || !w->isVisible())
      continue;
    ++controls;
    EXPECT_FALSE(w->accessibleName().isEmpty()) << where << ": " << w->metaObject()->className();
    EXPECT_TRUE(w->focusPolicy() & Qt::TabFocus)
        << where << ": " << w->accessibleName().toStdString();
  }
  // Without this, a tree with no visible controls would pass with nothing checked.
  EXPECT_GT(controls, 0) << where;
}

} // namespace tavelo::testing
