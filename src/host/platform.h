#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tavelo {

class LocalStore;

struct OpenedFile {
  std::string name; // the file's name, without its folder
  std::string text;
};

struct SaveResult {
  enum class Outcome { Saved, Cancelled, Failed };
  Outcome outcome = Outcome::Cancelled;
  std::string error; // for Failed: what went wrong, ready to show
  bool saved() const { return outcome == Outcome::Saved; }
};

// What a listening for speech reports, on the window's thread: the transcript so far while it
// listens, then either the final transcript or a message ready to show. Nothing comes after
// `finished` or `failed`.
struct SpeechListener {
  std::function<void(const std::string&)> heard;
  std::function<void(const std::string&)> finished;
  std::function<void(const std::string&)> failed;
};

// One utterance being listened to. `stop` ends listening now (the final transcript follows);
// dropping the session cancels it, and its listener hears nothing more.
class SpeechSession {
public:
  virtual ~SpeechSession() = default;
  virtual void stop() = 0;
};

// What the application needs of the system. Views and features reach the operating system only
// through this, so tests can put a fake in its place.
class Platform {
public:
  using Unsubscribe = std::function<void()>;

  virtual ~Platform() = default;

  // The per-user local store; null when it is not available (the application then runs in
  // memory only).
  virtual LocalStore* localStore() = 0;

  // Modal boxes: a message with one button; a question with OK and Cancel (true for OK).
  virtual void showMessage(const std::string& text) = 0;
  virtual bool askYesNo(const std::string& question) = 0;

  // Offers `text` for saving under `suggestedName`; mediaType is "application/json" or
  // "text/plain". The file is written exactly, UTF-8.
  virtual SaveResult saveTextFile(const std::string& suggestedName, const std::string& mediaType,
                                  const std::string& text) = 0;
  // Asks where to save a file, offering `suggestedName` in the user's documents folder; `filter`
  // names the kind ("PDF documents (*.pdf)"). The chosen path, or nullopt when cancelled.
  virtual std::optional<std::string> chooseSavePath(const std::string& suggestedName,
                                                    const std::string& filter) = 0;
  // Lets the user pick one file (`extension` such as ".json") and returns its whole text;
  // nullopt when cancelled. Throws std::runtime_error when the file cannot be read.
  virtual std::optional<OpenedFile> openTextFile(const std::string& extension) = 0;

  // Lets the user pick picture files (one, or several when `several`) and returns their paths in
  // the order the chooser gives them; empty when cancelled.
  virtual std::vector<std::string> pickImageFiles(bool several) = 0;
  // Decodes the picture at `path` and returns it fitted inside 600 × 600 as a JPEG data URL
  // ("data:image/jpeg;base64,…"). Throws std::runtime_error with a message ready to show when the
  // file is not a picture. Called away from the window's thread: must not touch widgets.
  virtual std::string prepareImage(const std::string& path) = 0;
  // Lets the user pick one document (pictures and PDF files) and returns its path; empty when
  // cancelled.
  virtual std::string pickDocumentFile() = 0;
  // The whole file at `path`, or nullopt, reading nothing, when it is larger than `limit` bytes.
  // Throws std::runtime_error with a message ready to show when it cannot be read. Called away
  // from the window's thread: must not touch widgets.
  virtual std::optional<std::string> readFile(const std::string& path, std::size_t limit) = 0;
  // Offers `bytes` for saving under `suggestedName` (any kind of file); written exactly.
  virtual SaveResult saveFileCopy(const std::string& suggestedName, const std::string& bytes) = 0;

  // The text of the picture at `imagePath`, read by the OCR engine with its English data; the
  // engine starts at the first call and is kept. Blocks while it reads, so call it away from the
  // window's thread (calls are thread-safe and wait for one another). Throws std::runtime_error
  // with the engine's message when the picture cannot be read or the engine cannot start.
  virtual std::string recognizeText(const std::string& imagePath) = 0;

  // Speech input of one utterance from the default input device, recognised on this machine
  // (nothing leaves it). Why it cannot be used now, ready to show (no input device, no speech
  // model), or "" when it can.
  virtual std::string speechUnavailableReason() = 0;
  // Starts listening; null (and nothing reported) while speech input cannot be used.
  virtual std::unique_ptr<SpeechSession> listenForSpeech(SpeechListener listener) = 0;

  // Best effort; failures are ignored.
  virtual void writeClipboard(const std::string& text) = 0;
  // Opens a web address (http or https only; anything else is refused) in the system browser.
  // Best effort; failures are ignored.
  virtual void openWebLink(const std::string& url) = 0;

  // Whether the system prefers a light appearance, and its changes while the window is open.
  virtual bool prefersLightScheme() = 0;
  virtual Unsubscribe onColorSchemeChange(std::function<void(bool light)> listener) = 0;

  // Plays mono samples. The shared output serves the short effect sounds for the whole run; any
  // other sound gets an output of its own. Silently nothing without an audio device.
  virtual void playSound(const std::vector<float>& samples, int sampleRate, bool sharedOutput) = 0;

  // Desktop notifications. The permission is "default", "granted" or "denied".
  // `askNotificationPermission` yields "denied" when the system shows no notifications, asks the
  // user while it is still "default", and otherwise yields the permission without asking; the
  // answer may come later. `showNotification` shows a notification only while the permission is
  // "granted", and never throws.
  virtual std::string notificationPermission() = 0;
  virtual void askNotificationPermission(std::function<void(const std::string&)> answer) = 0;
  virtual void showNotification(const std::string& title, const std::string& body) = 0;
  // The same with one button (`actionKey` names it, `actionLabel` is its text), where the desktop
  // shows buttons on notices; elsewhere the notice comes without it. A press reaches the listeners
  // of `onNotificationAction` with the key, on the window's thread.
  virtual void showNotification(const std::string& title, const std::string& body,
                                const std::string& actionKey, const std::string& actionLabel) = 0;
  virtual Unsubscribe
  onNotificationAction(std::function<void(const std::string& key)> listener) = 0;

  // Shows the system's print dialog for an HTML document laid out on pages of the given size in
  // millimetres, with `marginMm` all round (printing to a PDF file is one of its choices). False
  // when nothing was printed.
  virtual bool printDocument(const std::string& title, const std::string& html, double widthMm,
                             double heightMm, double marginMm = 3) = 0;

  // Starts the application afresh: the store document is read again, every view rebuilt.
  virtual void reload() = 0;
};

} // namespace tavelo
