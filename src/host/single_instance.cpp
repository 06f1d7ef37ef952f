#include "single_instance.h"

#include "host.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace tavelo {

namespace {

constexpr char kActivate[] = "activate\n";
constexpr char kActivated[] = "ok\n";

// The same folder reached by another spelling (a trailing slash, a symbolic link) is the same
// store, so the name comes from its resolved path.
QString keyOf(const std::filesystem::path& dataFolder) {
  std::error_code error;
  std::filesystem::path resolved = std::filesystem::weakly_canonical(dataFolder, error);
  if (error)
    resolved = std::filesystem::absolute(dataFolder, error);
  resolved = resolved.lexically_normal();
  if (!resolved.has_filename() && resolved.has_parent_path())
    resolved = resolved.parent_path(); // "…/Tavelo/" is "…/Tavelo"
  const QByteArray hash = QCryptographicHash::hash(QByteArray::fromStdString(resolved.string()),
                                                   QCryptographicHash::Sha256);
  return QString::fromLatin1(hash.toHex().left(16));
}

} // namespace

std::filesystem::path defaultRuntimeFolder() {
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime == '/')
    return runtime;
  return defaultCacheFolder();
}

QString alreadyRunningMessage(const std::filesystem::path& dataFolder) {
  return QStringLiteral("Tavelo is already running with this data (%1), but it does not answer. "
                        "Close that window, or wait for it, and start Tavelo again.")
      .arg(QString::fromStdString(dataFolder.string()));
}

SingleInstance::SingleInstance(std::filesystem::path dataFolder,
                               std::filesystem::path runtimeFolder) {
  const QString key = keyOf(dataFolder);
  lockFile_ = runtimeFolder / ("tavelo-" + key.toStdString() + ".lock");
  socketPath_ =
      QString::fromStdString((runtimeFolder / ("tavelo-" + key.toStdString() + ".sock")).string());
  std::error_code ignored;
  std::filesystem::create_directories(runtimeFolder, ignored);
}

SingleInstance::~SingleInstance() {
  if (server_)
    server_->close(); // removes the socket file
  if (lockFd_ >= 0)
    ::close(lockFd_);
}

SingleInstance::Claim SingleInstance::claim(int answerMs) {
  lockFd_ = ::open(lockFile_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (lockFd_ >= 0 && ::flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
    const bool taken = errno == EWOULDBLOCK;
    ::close(lockFd_);
    lockFd_ = -1;
    if (taken)
      return askOwnerToActivate(answerMs) ? Claim::HandedOver : Claim::NotAnswering;
  }
  // With no usable runtime folder there is nothing to guard with; the program still starts.
  if (lockFd_ >= 0)
    listen();
  return Claim::First;
}

void SingleInstance::listen() {
  // The lock is ours, so a socket file left there belongs to a copy that died.
  QLocalServer::removeServer(socketPath_);
  server_ = new QLocalServer(this);
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  if (!server_->listen(socketPath_))
    return; // others then say the copy does not answer, and still never open the store
  connect(server_, &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket* peer = server_->nextPendingConnection()) {
      connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
      connect(peer, &QLocalSocket::readyRead, this, [this, peer] {
        if (!peer->canReadLine()) {
          if (peer->bytesAvailable() > 64)
            peer->abort(); // not one of ours
          return;
        }
        if (peer->readLine(64) != kActivate) {
          peer->abort();
          return;
        }
        peer->write(kActivated);
        peer->flush();
        peer->disconnectFromServer();
        emit activationRequested();
      });
    }
  });
}

bool SingleInstance::askOwnerToActivate(int answerMs) const {
  // The owner may have taken the lock a moment ago and not be listening yet: keep trying until
  // the deadline.
  const QDeadlineTimer deadline(answerMs);
  while (!deadline.hasExpired()) {
    QLocalSocket socket;
    socket.connectToServer(socketPath_);
    if (!socket.waitForConnected(static_cast<int>(deadline.remainingTime()))) {
      QThread::msleep(50);
      continue;
    }
    socket.write(kActivate);
    if (!socket.waitForBytesWritten(static_cast<int>(deadline.remainingTime())))
      return false;
    QByteArray answer;
    while (!answer.endsWith('\n') && !deadline.hasExpired() &&
           socket.waitForReadyRead(static_cast<int>(deadline.remainingTime())))
      answer += socket.readAll();
    return answer == kActivated;
  }
  return false;
}

} // namespace tavelo
