/*
 * Ties the Platform interface to Qt and to the helpers for sound, notices, colour scheme, text
 * recognition and speech. The object is built with a store and a reload callback, and setWindow
 * supplies the parent for its dialogs; until then they open without one. Subscribing puts a
 * listener in one of two maps and returns a function that removes it again and holds a pointer to
 * this object, so it must not be called once the object is gone.
 */
#pragma once

#include "ocr_engine.h"
#include "platform.h"
#include "speech_input.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>

namespace tavelo {

// Declared only, since the class holds plain pointers to them; they are created and deleted in the
// .cpp, where the full types are known.
class AudioOutput;
class ColorSchemeWatcher;
class DesktopNotifier;

// The Platform of the real program: Qt dialogs and clipboard, the desktop's colour scheme, and the
// SQLite local store in the per-user data folder.
class QtPlatform final : public Platform {
public:
  // `store` may be null and must outlive this object, which hands it out without owning it.
  // `reload` may be empty.
  QtPlatform(LocalStore* store, std::function<void()> reload);
  ~QtPlatform() override;

  // The window that owns the modal boxes.
  void setWindow(QWidget* window) { window_ = window; }

  LocalStore* localStore() override { return store_; }
  void showMessage(const std::string& text) override;
  bool askYesNo(const std::string& question) override;
  SaveResult saveTextFile(const std::string& suggestedName, const std::string& mediaType,
                          const std::string& text) override;
  std::optional<OpenedFile> openTextFile(const std::string& extension) override;
  std::vector<std::string> pickImageFiles(bool several) override;
  std::string prepareImage(const std::string& path) override;
  std::string recognizeText(const std::string& imagePath) override;
  std::string pickDocumentFile() override;
  std::optional<std::string> readFile(const std::string& path, std::size_t limit) override;
  SaveResult saveFileCopy(const std::string& suggestedName, const std::string& bytes) override;
  std::string speechUnavailableReason() override;
  std::unique_ptr<SpeechSession> listenForSpeech(SpeechListener listener) override;
  void writeClipboard(const std::string& text) override;
  void openWebLink(const std::string& url) override;
  bool prefersLightScheme() override;
  Unsubscribe onColorSchemeChange(std::function<void(bool light)> listener) override;
  void playSound(const std::vector<float>& samples, int sampleRate, bool sharedOutput) override;
  bool printDocument(const std::string& title, const std::string& html, double widthMm,
                     double heightMm, double marginMm = 3) override;
  std::optional<std::string> chooseSavePath(const std::string& suggestedName,
                                            const std::string& filter) override;
  void reload() override;
  std::string notificationPermission() override;
  void askNotificationPermission(std::function<void(const std::string&)> answer) override;
  void showNotification(const std::string& title, const std::string& body) override;
  void showNotification(const std::string& title, const std::string& body,
                        const std::string& actionKey, const std::string& actionLabel) override;
  Unsubscribe onNotificationAction(std::function<void(const std::string&)> listener) override;

private:
  LocalStore* store_;
  std::function<void()> reload_;
  // Becomes null by itself when the window is destroyed, so a later dialog gets no parent instead
  // of a dangling one.
  QPointer<QWidget> window_;
  // Owned, like audio_ and notifier_, and deleted in the destructor.
  ColorSchemeWatcher* scheme_;
  // Null until the first playSound.
  AudioOutput* audio_ = nullptr;
  DesktopNotifier* notifier_;
  // Keyed by rising ids, so listeners are told in the order in which they subscribed.
  std::map<int, std::function<void(bool)>> schemeListeners_;
  std::map<int, std::function<void(const std::string&)>> actionListeners_;
  // The next id for both maps; it only counts up.
  int nextListener_ = 1;
  // Its destructor waits for a recognition still running on another thread, so destroying the
  // platform can block.
  OcrEngine ocr_;
  MicrophoneSpeech speech_;
};

// Writes `text` to `path` atomically (a complete file or none). Returns an error text, empty on
// success.
std::string writeTextFileAtomically(const QString& path, const std::string& text);

} // namespace tavelo
