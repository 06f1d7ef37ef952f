#pragma once

#include "settings.h"
#include "shell/backup_dialog.h"
#include "shell/page_registry.h"
#include "store/app_store.h"

#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QString>
#include <array>
#include <cstdint>
#include <string_view>

class QComboBox;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace tavelo {

class PeopleCard;
class Platform;
class SyncCard;

namespace ui {
class AvatarPicker;
class Segmented;
} // namespace ui

// Helpers the settings page's files share.
namespace settings_view {

// Makes `card` a settings card: a heading (with `action` on its right, when given) and, when
// given, a wrapped explanatory line under it. Returns the column where the card's content goes.
QVBoxLayout* makeSettingsCard(QFrame* card, const QString& title, const QString& line = {},
                              QWidget* action = nullptr);

} // namespace settings_view

// The page's confirmation line: each message empties it when its own time runs out, so a later
// message is never cut short by the timer of an earlier one.
class ConfirmationBanner : public QLabel {
  Q_OBJECT
public:
  explicit ConfirmationBanner(QWidget* parent = nullptr);
  void showLine(const ConfirmationLine& line);

private:
  std::uint64_t serial_ = 0;
};

// Page "settings": the profile, the people, the PIN, the pomodoro lengths, the language, the
// appearance, notifications, sounds, tags, templates, the sync preview, diagnostics and backups, in
// one column of cards.
class SettingsPage : public QFrame {
  Q_OBJECT
public:
  explicit SettingsPage(PageContext& context, QWidget* parent = nullptr);

  // For tests.
  ConfirmationBanner* confirmation() const { return confirmation_; }
  PeopleCard* peopleCard() const { return people_; }
  SyncCard* syncCard() const { return sync_; }
  BackupDialog* backupDialog() const { return backupDialog_; }
  QWidget* templatesCard() const { return templatesCard_; }

  void showConfirmation(const ConfirmationLine& line);

private:
  void onChange(const AppState& next, const AppState& previous);
  QWidget* buildProfileCard();
  QWidget* buildPomodoroCard();
  QWidget* buildLanguageCard();
  QWidget* buildAppearanceCard();
  QWidget* buildNotificationsCard();
  QWidget* buildSoundCard();
  QWidget* buildTagsCard();
  QWidget* buildTemplatesCard();
  QWidget* buildGetStartedCard();
  void refreshSampleButton();
  QWidget* buildDiagnosticsCard();
  QWidget* buildBackupCard();
  void refreshProfile(const Profile& profile);
  void refreshPomodoro(const PomodoroConfig& config, bool keepTyped);
  void refreshLanguage(const std::string& code);
  void refreshSettings(const Settings& settings);
  void rebuildTags(const AppState& state);
  void rebuildTemplates(const AppState& state);
  void refreshDiagnostics();

  AppStore& store_;
  Platform& platform_;
  Observation observation_;

  ConfirmationBanner* confirmation_;

  ui::AvatarPicker* profileAvatar_;
  QLineEdit* profileName_;
  QComboBox* currency_;

  PeopleCard* people_;

  std::array<QLineEdit*, kPomodoroFields.size()> pomodoroFields_{};

  QComboBox* language_;
  ui::Segmented* themeMode_;

  QPushButton* notifications_;
  QPushButton* sound_;
  QWidget* soundTries_;

  QVBoxLayout* tagsBox_;
  QWidget* tagList_ = nullptr;
  QLineEdit* newTag_;

  QWidget* cards_ = nullptr; // the column the cards are made in
  QWidget* templatesCard_;
  QVBoxLayout* templatesBox_;
  QWidget* templateList_ = nullptr;

  SyncCard* sync_;

  QPushButton* sampleData_;
  bool samplePresent_ = false; // tested when the page opens, then kept by the page

  QPushButton* exportCrashLog_;
  QPushButton* clearCrashLog_;

  QPointer<BackupDialog> backupDialog_;
};

} // namespace tavelo
