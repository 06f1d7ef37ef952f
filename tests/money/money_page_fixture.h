#pragma once

#include "money/TransactionsPage.h"
#include "shell/app_shell.h"
#include "shell/page_registry.h"
#include "shell/theme.h"
#include "store/actions.h"
#include "support/fake_platform.h"
#include "support/store_fixture.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace tavelo::testing {

// The shell with the application's views, showing the Transactions page, in UTC.
class MoneyPageFixture : public ::testing::Test {
protected:
  void SetUp() override {
    clearPageViews();
    clearStartOfDayTasks();
    registerApplicationViews();
  }
  void TearDown() override {
    shell.reset();
    clearPageViews();
    clearStartOfDayTasks();
    setLockViewFactory(nullptr);
  }

  TransactionsPage& open() {
    setModule(*f.store, "money");
    shell = std::make_unique<AppShell>(*f.store, platform);
    shell->resize(1200, 800);
    shell->show();
    QSignalSpy shown(shell.get(), &AppShell::pageShown);
    setPage(*f.store, "money");
    EXPECT_TRUE(shown.wait(2000));
    auto* page = qobject_cast<TransactionsPage*>(shell->pageView());
    EXPECT_NE(page, nullptr);
    return *page;
  }

  static QPushButton* buttonIn(QWidget* root, const QString& text) {
    for (QPushButton* b : root->findChildren<QPushButton*>())
      if (b->text() == text && b->isVisible())
        return b;
    return nullptr;
  }
  static bool visibleButton(QWidget* root, const QString& text) {
    return buttonIn(root, text) != nullptr;
  }
  static void press(QWidget* root, const QString& text) {
    QPushButton* b = buttonIn(root, text);
    ASSERT_NE(b, nullptr) << text.toStdString();
    QTest::mouseClick(b, Qt::LeftButton);
  }
  static bool shows(QWidget* root, const QString& text) {
    for (QLabel* l : root->findChildren<QLabel*>())
      if (l->isVisible() && l->text() == text)
        return true;
    return false;
  }
  template <class T> static T* field(QWidget* root, const QString& name) {
    for (T* w : root->findChildren<T*>())
      if (w->accessibleName() == name)
        return w;
    return nullptr;
  }
  static QString recurringTab(QWidget* root) {
    for (QPushButton* b : root->findChildren<QPushButton*>())
      if (b->text().startsWith("Recurring"))
        return b->text();
    return {};
  }

  ScopedTimeZone zone{"UTC"};
  StoreFixture f;
  FakePlatform platform;
  std::unique_ptr<AppShell> shell;
};

} // namespace tavelo::testing
