#pragma once

#include "app/application_views.h"
#include "shell/app_shell.h"
#include "shell/page_registry.h"
#include "store/actions.h"
#include "support/fake_platform.h"
#include "support/require.h"
#include "support/store_fixture.h"
#include "support/widget_lookup.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace tavelo::testing {

// A page of the application in an offscreen shell with every view registered, on a store of its
// own and a fake platform; and what a user does with it: press by visible text, fill a field by
// its label, read what is shown.
class PageFixture : public ::testing::Test {
protected:
  void SetUp() override {
    clearPageViews();
    clearStartOfDayTasks();
    clearNotificationActions();
    registerApplicationViews();
  }
  void TearDown() override {
    shell.reset();
    clearPageViews();
    clearStartOfDayTasks();
    clearNotificationActions();
    setLockViewFactory(nullptr);
  }

  // Shows page `pageId` (in `module`, unless empty) and hands back its view; a page that does not
  // come fails the test and ends it.
  template <class Page>
  Page& openPage(const std::string& module, const std::string& pageId, QSize size = {1200, 800}) {
    if (!module.empty())
      setModule(*f.store, module);
    // A returning user: the first-use tour would cover the page.
    if (!showTour && !f.store->state().settings->tourCompleted)
      updateSettings(*f.store, [](Settings& s) { s.tourCompleted = true; });
    shell = std::make_unique<AppShell>(*f.store, platform);
    shell->resize(size);
    shell->show();
    QSignalSpy shown(shell.get(), &AppShell::pageShown);
    setPage(*f.store, pageId);
    EXPECT_TRUE(shown.wait(2000)) << pageId;
    return require(qobject_cast<Page*>(shell->pageView()), "the view of page " + pageId);
  }

  // Visible buttons whose text, or accessible name, is `text`.
  static std::vector<QPushButton*> buttons(QWidget* root, const QString& text) {
    std::vector<QPushButton*> out;
    for (QPushButton* b : root->findChildren<QPushButton*>())
      if (b->isVisible() && (b->text() == text || b->accessibleName() == text))
        out.push_back(b);
    return out;
  }
  static QPushButton* button(QWidget* root, const QString& text) {
    const auto all = buttons(root, text);
    return all.empty() ? nullptr : all.front();
  }
  // Laid out and scrolled into view first, as a user would see it, so the click lands on it.
  static void press(QWidget* root, const QString& text) {
    QPushButton* b = button(root, text);
    ASSERT_NE(b, nullptr) << text.toStdString();
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    for (QWidget* w = b->parentWidget(); w; w = w->parentWidget())
      if (auto* scroll = qobject_cast<QScrollArea*>(w))
        scroll->ensureWidgetVisible(b);
    QTest::mouseClick(b, Qt::LeftButton);
  }

  // The widget of type T whose accessible name (its label, for form fields) is `name`.
  template <class T> static T* field(QWidget* root, const QString& name) {
    return findNamed<T>(root, name);
  }
  // The same, among visible widgets only.
  template <class T> static T* named(QWidget* root, const QString& name) {
    return findNamed<T>(root, name, true);
  }
  // Types `text` into the emptied text field labelled `label`, key by key.
  static void fill(QWidget* root, const QString& label, const QString& text) {
    if (auto* line = named<QLineEdit>(root, label)) {
      line->clear();
      QTest::keyClicks(line, text);
    } else if (auto* area = named<QPlainTextEdit>(root, label)) {
      area->clear();
      QTest::keyClicks(area, text);
    } else {
      ADD_FAILURE() << "no text field " << label.toStdString();
    }
  }

  // How many visible labels read `text`.
  static int count(QWidget* root, const QString& text) {
    int n = 0;
    for (QLabel* l : root->findChildren<QLabel*>())
      if (l->isVisible() && l->text() == text)
        ++n;
    return n;
  }
  static bool shows(QWidget* root, const QString& text) { return count(root, text) > 0; }
  // The texts of the visible labels, in creation order.
  static QStringList shownTexts(QWidget* root) {
    QStringList out;
    for (QLabel* l : root->findChildren<QLabel*>())
      if (l->isVisible() && !l->text().isEmpty())
        out << l->text();
    return out;
  }

  // Pages show local days: every page test runs in UTC unless it sets a zone of its own.
  ScopedTimeZone zone{"UTC"};
  StoreFixture f;
  FakePlatform platform{&f.local};
  std::unique_ptr<AppShell> shell;
  bool showTour = false; // true: a first start, with the welcome tour over the page
};

} // namespace tavelo::testing
