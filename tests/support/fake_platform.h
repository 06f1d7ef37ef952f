#pragma once

#include "host/platform.h"

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tavelo::testing {

// A Platform that records what the application asked and answers from a script.
struct FakeSpeechSession final : SpeechSession {
  template <class Speech>
  explicit FakeSpeechSession(Speech& s) : listening(s.listening), stops(s.stops) {}
  ~FakeSpeechSession() override { listening = false; }
  void stop() override {
    listening = false;
    ++stops;
  }
  bool& listening;
  int& stops;
};

class FakePlatform final : public Platform {
public:
  explicit FakePlatform(LocalStore* store = nullptr) : store_(store) {}

  LocalStore* localStore() override { return store_; }
  void showMessage(const std::string& text) override { messages.push_back(text); }
  bool askYesNo(const std::string& question) override {
    questions.push_back(question);
    if (answers.empty())
      return false;
    const bool a = answers.front();
    answers.pop_front();
    return a;
  }
  SaveResult saveTextFile(const std::string& name, const std::string& mediaType,
                          const std::string& text) override {
    saved.push_back(SavedFile{name, mediaType, text});
    return saveResult;
  }
  std::optional<OpenedFile> openTextFile(const std::string& extension) override {
    openedExtensions.push_back(extension);
    if (!fileToOpen)
      return std::nullopt;
    return OpenedFile{fileName, *fileToOpen};
  }
  std::vector<std::string> pickImageFiles(bool several) override {
    imagePicks.push_back(several);
    return imagesToPick;
  }
  // Runs away from the test's thread, as the real one does: it only reads the script.
  std::string prepareImage(const std::string& path) override {
    auto it = preparedImages.find(path);
    if (it == preparedImages.end())
      throw std::runtime_error("Could not read " + path + " — not a picture");
    return it->second;
  }
  std::string pickDocumentFile() override {
    ++documentPicks;
    return documentToPick;
  }
  // Runs away from the test's thread, as the real one does: it only reads the script.
  std::optional<std::string> readFile(const std::string& path, std::size_t limit) override {
    auto it = files.find(path);
    if (it == files.end())
      throw std::runtime_error("Could not read " + path);
    if (it->second.size() > limit)
      return std::nullopt;
    return it->second;
  }
  SaveResult saveFileCopy(const std::string& name, const std::string& bytes) override {
    saved.push_back(SavedFile{name, {}, bytes});
    return saveResult;
  }
  // Runs away from the test's thread, as the real one does.
  std::string recognizeText(const std::string& imagePath) override {
    return recognizer ? recognizer(imagePath) : std::string();
  }
  std::string speechUnavailableReason() override { return speechUnavailable; }
  // The session the test speaks through: `speech.listener` hears what the test makes it hear.
  std::unique_ptr<SpeechSession> listenForSpeech(SpeechListener listener) override {
    if (!speechUnavailable.empty())
      return nullptr;
    speech.listener = std::move(listener);
    speech.listening = true;
    ++speech.starts;
    return std::make_unique<FakeSpeechSession>(speech);
  }
  void writeClipboard(const std::string& text) override { clipboard = text; }
  void openWebLink(const std::string& url) override { openedLinks.push_back(url); }
  bool prefersLightScheme() override { return light; }
  Unsubscribe onColorSchemeChange(std::function<void(bool)> listener) override {
    const int id = nextId_++;
    schemeListeners_[id] = std::move(listener);
    return [this, id] { schemeListeners_.erase(id); };
  }
  void reload() override { ++reloads; }
  std::string notificationPermission() override { return permission; }
  void askNotificationPermission(std::function<void(const std::string&)> answer) override {
    ++permissionRequests;
    if (holdPermissionAnswers) {
      heldPermissionAnswers.push_back(std::move(answer));
      return;
    }
    if (permission == "default")
      permission = permissionAnswer;
    answer(permission);
  }
  // Answers the questions held so far, as the system bus would, later.
  void answerHeldPermissionQuestions() {
    std::vector<std::function<void(const std::string&)>> held;
    held.swap(heldPermissionAnswers);
    for (auto& answer : held) {
      if (permission == "default")
        permission = permissionAnswer;
      answer(permission);
    }
  }
  void showNotification(const std::string& title, const std::string& body) override {
    showNotification(title, body, {}, {});
  }
  void showNotification(const std::string& title, const std::string& body,
                        const std::string& actionKey, const std::string& actionLabel) override {
    if (permission == "granted")
      notifications.push_back(Notification{title, body, actionKey, actionLabel});
  }
  Unsubscribe onNotificationAction(std::function<void(const std::string&)> listener) override {
    const int id = nextId_++;
    actionListeners_[id] = std::move(listener);
    return [this, id] { actionListeners_.erase(id); };
  }
  // The user presses the button of the notice with `key`.
  void pressNotificationAction(const std::string& key) {
    const auto listeners = actionListeners_;
    for (const auto& [id, fn] : listeners)
      fn(key);
  }
  bool printDocument(const std::string& title, const std::string& html, double widthMm,
                     double heightMm, double marginMm = 3) override {
    printed.push_back(PrintedDocument{title, html, widthMm, heightMm, marginMm});
    return printAnswer;
  }
  std::optional<std::string> chooseSavePath(const std::string& name,
                                            const std::string& filter) override {
    savePathRequests.push_back(name + " | " + filter);
    return savePath;
  }
  void playSound(const std::vector<float>& samples, int sampleRate, bool shared) override {
    sounds.push_back(PlayedSound{samples.size(), sampleRate, shared});
  }

  // Test controls.
  void setLight(bool value) {
    light = value;
    const auto listeners = schemeListeners_;
    for (const auto& [id, fn] : listeners)
      fn(value);
  }

  struct PlayedSound {
    std::size_t samples;
    int sampleRate;
    bool shared;
  };
  std::vector<PlayedSound> sounds;
  struct SavedFile {
    std::string name, mediaType, text;
  };
  struct Notification {
    std::string title, body;
    std::string actionKey, actionLabel; // empty: no button
  };
  std::vector<Notification> notifications;
  struct PrintedDocument {
    std::string title, html;
    double widthMm, heightMm, marginMm;
  };
  std::vector<PrintedDocument> printed;
  bool printAnswer = true; // whether the print dialog is accepted
  std::string permission = "default";
  std::string permissionAnswer = "granted"; // what the user answers when asked
  int permissionRequests = 0;
  std::vector<std::string> messages;
  std::vector<std::string> questions;
  std::deque<bool> answers;
  bool holdPermissionAnswers = false; // answer permission questions only when told
  std::vector<std::function<void(const std::string&)>> heldPermissionAnswers;
  std::vector<SavedFile> saved;
  SaveResult saveResult{SaveResult::Outcome::Saved, {}};
  std::optional<std::string> savePath;       // what the save chooser returns; unset: cancelled
  std::vector<std::string> savePathRequests; // each time it was opened: "name | filter"
  std::vector<std::string> openedExtensions;
  std::optional<std::string> fileToOpen;
  std::string fileName = "backup.json";
  std::string clipboard;
  std::vector<std::string> openedLinks;              // every address handed to the system browser
  std::vector<std::string> imagesToPick;             // what the image chooser returns
  std::vector<bool> imagePicks;                      // each time it was opened: several allowed
  std::map<std::string, std::string> preparedImages; // path → data URL; other paths fail
  std::string documentToPick;               // what the document chooser returns ("" cancels)
  int documentPicks = 0;                    // how often it was opened
  std::map<std::string, std::string> files; // path → content for readFile; other paths fail
  // What recognizeText answers (it may throw); unset, it reads no text.
  std::function<std::string(const std::string&)> recognizer;
  bool light = false;
  int reloads = 0;
  // Speech input: why it cannot be used ("" when it can), and the one listening going on.
  std::string speechUnavailable;
  struct Speech {
    SpeechListener listener;
    bool listening = false; // a session is alive and was not stopped
    int starts = 0;
    int stops = 0;
  } speech;

private:
  LocalStore* store_;
  std::map<int, std::function<void(bool)>> schemeListeners_;
  std::map<int, std::function<void(const std::string&)>> actionListeners_;
  int nextId_ = 1;
};

} // namespace tavelo::testing
