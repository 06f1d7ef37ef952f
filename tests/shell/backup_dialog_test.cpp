/*
 * Drives the backup dialog with mouse clicks and key presses against a fixture store and a fake
 * platform, then reads what the platform recorded: saved files, sounds and reloads. Results are
 * read after the dialog's finished signal, because the work is not over when the click returns.
 * The store is changed before and after a backup is made, so a restore shows up in the profile
 * name. The last test leaves the dialog out and checks that a background job hands back its value
 * or its error text.
 */
#include "shell/background.h"
#include "shell/backup_dialog.h"
#include "shell/ui/widgets.h"
#include "store/actions.h"
#include "store/backup.h"
#include "support/fake_platform.h"
#include "support/store_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace tavelo {
namespace {

class BackupDialogTest : public ::testing::Test {
protected:
  // The profile is named before the dialog opens, so an export made in a test has "Asha" in it.
  void SetUp() override {
    window.resize(1000, 700);
    window.show();
    updateProfile(*f.store, [](Profile& p) { p.name = "Asha"; });
    dialog = openBackupDialog(*f.store, platform, &window);
  }
  // The dialog goes while the store, platform and parent window it was given still exist. If it is
  // already gone, the QPointer reads null and the delete does nothing.
  void TearDown() override { delete dialog; }

  // Presses a button and waits until the dialog is done with it.
  void pressAndWait(QPushButton* button) {
    // The spy has to exist before the click: a refusal may be signalled during the click itself,
    // and a wait begun after that would sit until it timed out.
    QSignalSpy done(dialog, &BackupDialog::finished);
    QTest::mouseClick(button, Qt::LeftButton);
    if (done.count() == 0) {
      ASSERT_TRUE(done.wait(10000));
    }
  }
  void typePassphrase(const QString& text) {
    // The field follows the current tab, so a test must switch tabs before it types. Clearing
    // comes first because keyClicks adds to what is there.
    QLineEdit* field = dialog->tabs()->current() == "export" ? dialog->exportPassphrase()
                                                             : dialog->importPassphrase();
    field->clear();
    QTest::keyClicks(field, text);
  }
  // Counts from the start of the test, so the expected numbers are running totals: 1 after a
  // refusal, 2 after the success that follows it.
  int cues() const { return static_cast<int>(platform.sounds.size()); }

  testing::StoreFixture f;
  testing::FakePlatform platform;
  QWidget window;
  QPointer<BackupDialog> dialog;
};

TEST_F(BackupDialogTest, EncryptedExportNeedsSixCharactersAndWorksOffTheWindowThread) {
  typePassphrase("12345");
  pressAndWait(dialog->exportButton());
  EXPECT_EQ(dialog->message()->text(), "Passphrase must be at least 6 characters.");
  EXPECT_TRUE(platform.saved.empty());
  EXPECT_EQ(cues(), 1);

  // Six spaces pass, so the length is counted without trimming.
  typePassphrase("      ");
  QSignalSpy done(dialog, &BackupDialog::finished);
  QTest::mouseClick(dialog->exportButton(), Qt::LeftButton);
  // The busy state is read before done.wait runs the event loop; pressAndWait would return too
  // late to see it.
  EXPECT_TRUE(dialog->busy());
  EXPECT_EQ(dialog->exportButton()->text(), "Working…");
  EXPECT_FALSE(dialog->exportButton()->isEnabled());
  ASSERT_TRUE(done.wait(10000));
  EXPECT_EQ(dialog->exportButton()->text(), "Download backup file");
  ASSERT_EQ(platform.saved.size(), 1u);
  EXPECT_TRUE(QString::fromStdString(platform.saved[0].name).endsWith(".enc.json"));
  EXPECT_TRUE(QString::fromStdString(platform.saved[0].name).startsWith("tavelo-backup-"));
  EXPECT_EQ(platform.saved[0].mediaType, "application/json");
  EXPECT_EQ(dialog->message()->text(), "Backup file downloaded.");
  EXPECT_EQ(cues(), 2);
  // What was saved opens with the passphrase and holds the profile.
  const PlainDocumentResult opened = plainDocumentOf(platform.saved[0].text, "      ");
  ASSERT_TRUE(opened.ok) << opened.error;
  EXPECT_NE(opened.text.find("\"Asha\""), std::string::npos);
}

TEST_F(BackupDialogTest, PlainExportWhenNotEncrypting) {
  QTest::mouseClick(dialog->encryptBox(), Qt::LeftButton);
  // isVisibleTo leaves the dialog's own visibility out of the answer.
  EXPECT_FALSE(dialog->exportPassphrase()->isVisibleTo(dialog));
  pressAndWait(dialog->exportButton());
  ASSERT_EQ(platform.saved.size(), 1u);
  EXPECT_FALSE(QString::fromStdString(platform.saved[0].name).endsWith(".enc.json"));
  // Equal text needs the clock to read the same for both exports.
  EXPECT_EQ(platform.saved[0].text, exportBackup(f.state(), f.clock));
}

TEST_F(BackupDialogTest, RestoreAsksForAFileRefusesAWrongPassphraseThenRestoresAndReloads) {
  // Sealed while the name is still "Asha"; the change to "Changed" below is what a restore has to
  // undo.
  const BackupFileResult sealed =
      makeBackupFile(exportBackup(f.state(), f.clock), f.clock.now(), true, "secret phrase");
  ASSERT_TRUE(sealed.ok);
  updateProfile(*f.store, [](Profile& p) { p.name = "Changed"; });
  QTest::mouseClick(dialog->tabs()->buttonFor("import"), Qt::LeftButton);

  pressAndWait(dialog->restoreButton());
  EXPECT_EQ(dialog->message()->text(), "Pick a file first.");
  EXPECT_EQ(cues(), 0) << "no cue for a missing file";

  // The picked file outlasts the failed attempt, so the second try needs a new passphrase and no
  // new choice.
  platform.fileToOpen = sealed.file.text;
  platform.fileName = sealed.file.name;
  QTest::mouseClick(dialog->chooseButton(), Qt::LeftButton);
  typePassphrase("wrong phrase");
  pressAndWait(dialog->restoreButton());
  EXPECT_EQ(dialog->message()->text(), "Import failed");
  EXPECT_EQ(f.state().profile->name, "Changed");
  EXPECT_EQ(cues(), 1);

  typePassphrase("secret phrase");
  EXPECT_EQ(dialog->exportPassphrase()->text(), "secret phrase") << "one passphrase for both tabs";
  pressAndWait(dialog->restoreButton());
  EXPECT_EQ(dialog->message()->text(), "Backup restored. Reloading…");
  EXPECT_EQ(f.state().profile->name, "Asha");
  EXPECT_EQ(platform.reloads, 0) << "the message is shown before the reload";
  EXPECT_TRUE(QTest::qWaitFor([&] { return platform.reloads == 1; }, 5000));
}

} // namespace
} // namespace tavelo

namespace tavelo {
namespace {

// Background work hands back its result, or its failure, so that nothing waits for good.
TEST(BackgroundWork, ResultOrFailureAlwaysComesBack) {
  // The list below is written by the callbacks and read here without a lock, which relies on the
  // callbacks running on this thread.
  QObject context;
  std::vector<std::string> heard;
  runInBackground<int>(
      &context, [] { return 7; }, [&](int v) { heard.push_back("done " + std::to_string(v)); },
      [&](const std::string& e) { heard.push_back("failed " + e); });
  ASSERT_TRUE(QTest::qWaitFor([&] { return heard.size() == 1; }, 10'000));
  // Started after the first result has arrived, so the order of the two entries is fixed.
  runInBackground<int>(
      &context, []() -> int { throw std::runtime_error("disk unreadable"); },
      [&](int) { heard.push_back("done"); },
      [&](const std::string& e) { heard.push_back("failed " + e); });
  ASSERT_TRUE(QTest::qWaitFor([&] { return heard.size() == 2; }, 10'000));
  EXPECT_EQ(heard, (std::vector<std::string>{"done 7", "failed disk unreadable"}));
}

} // namespace
} // namespace tavelo
