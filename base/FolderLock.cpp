#include "FolderLock.h"

#include <QDir>
#include <QLockFile>

FolderLock::FolderLock() = default;
FolderLock::~FolderLock() = default;

QString FolderLock::lockFileName()
{
    return QStringLiteral(".kelvaro.lock");
}

QString FolderLock::heldMessage(const QString &folder)
{
    return QStringLiteral("Каталог в папке «%1» уже открыт другой копией Kelvaro. Две копии "
                          "на одной папке затёрли бы изменения друг друга, поэтому эта копия "
                          "закрывается, ничего не записав.")
        .arg(QDir::toNativeSeparators(folder));
}

FolderLock::Outcome FolderLock::take(const QString &folder)
{
    const QString clean = QDir::cleanPath(QDir(folder).absolutePath());
    if (m_lock && clean == m_folder)
        return Outcome::Taken;
    auto lock = std::make_unique<QLockFile>(clean + u'/' + lockFileName());
    // The program stays open for hours: a lock is stale only when its copy is gone, never
    // because it is old.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        m_lock = std::move(lock);
        m_folder = clean;
        return Outcome::Taken;
    }
    return lock->error() == QLockFile::LockFailedError ? Outcome::HeldByAnother : Outcome::NotPossible;
}

void FolderLock::release()
{
    m_lock.reset();
    m_folder.clear();
}
