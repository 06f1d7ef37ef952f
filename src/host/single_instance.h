#pragma once

#include <QObject>
#include <QString>
#include <filesystem>

class QLocalServer;

namespace tavelo {

// One running copy per data folder. Two writers on one store hand out the same chunk ids and
// overwrite each other's records, so a second start hands over to the first instead.
//
// The claim is a lock on a file named after the data folder, held for the life of the process (the
// system drops it when the process dies, so a crash never leaves a stale lock), and a local socket
// beside it on which the running copy is asked to come to the front.
class SingleInstance : public QObject {
  Q_OBJECT
public:
  enum class Claim {
    First,        // this copy owns the data folder
    HandedOver,   // a running copy owns it and came to the front
    NotAnswering, // a running copy owns it but did not answer in time (hung, or stopped)
  };

  // `runtimeFolder` holds the lock and the socket; it is created when missing.
  SingleInstance(std::filesystem::path dataFolder, std::filesystem::path runtimeFolder);
  ~SingleInstance() override;

  // Takes the data folder, or asks its owner to come to the front and waits up to `answerMs` for
  // its answer. Only the first copy listens for others afterwards.
  Claim claim(int answerMs = 3000);

  const std::filesystem::path& lockFile() const { return lockFile_; }
  const QString& socketPath() const { return socketPath_; }

signals:
  // Another start on the same data folder asked this copy to come to the front.
  void activationRequested();

private:
  bool askOwnerToActivate(int answerMs) const;
  void listen();

  std::filesystem::path lockFile_;
  QString socketPath_;
  int lockFd_ = -1;
  QLocalServer* server_ = nullptr;
};

// Where the lock and the socket live: $XDG_RUNTIME_DIR (private to the user), else the cache
// folder.
std::filesystem::path defaultRuntimeFolder();

// What a second start says when the running copy does not answer.
QString alreadyRunningMessage(const std::filesystem::path& dataFolder);

} // namespace tavelo
