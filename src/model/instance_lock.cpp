/*
 * Keeps one running instance per lock file by taking an exclusive flock on an open descriptor.
 * tryAcquire hands back an owner of the descriptor when it gets the lock. The lock lasts until the
 * destructor closes that descriptor.
 */
#include "model/instance_lock.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QFile>

#include "model/error.h"

namespace solvane {

std::unique_ptr<InstanceLock> InstanceLock::tryAcquire(const QString& lockFile) {
  const QByteArray path = QFile::encodeName(lockFile);
  // O_CLOEXEC keeps started programs from inheriting the descriptor, and with it the lock.
  const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0)
    throw Error(QStringLiteral("%1: cannot open the instance lock (%2)")
                    .arg(lockFile, QString::fromLocal8Bit(std::strerror(errno))));
  // The lock attempt does not block, so a held lock returns at once instead of waiting.
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
    return std::unique_ptr<InstanceLock>(new InstanceLock(fd));
  const int err = errno;
  ::close(fd);
  // A lock held by another process is not an error: nullptr tells the caller an instance already
  // runs. Every other failure throws.
  if (err == EWOULDBLOCK) return nullptr;
  throw Error(QStringLiteral("%1: cannot take the instance lock (%2)")
                  .arg(lockFile, QString::fromLocal8Bit(std::strerror(err))));
}

InstanceLock::~InstanceLock() { ::close(fd_); }

}  // namespace solvane
