#include "base/FolderLock.h"

#include "base/FolderChange.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSysInfo>

#include <sys/stat.h>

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

QString FolderLock::elsewhereQuestion(const QString &folder, const QString &host)
{
    return QStringLiteral("Каталог в папке «%1» открыт на другом компьютере, «%2»: так говорит "
                          "скрытый файл блокировки «%3» в этой папке. Если там Kelvaro уже не "
                          "работает (папку скопировали или открыли по сети, не закрыв программу), "
                          "каталог можно открыть здесь. Если программа там ещё открыта, две копии "
                          "затрут изменения друг друга.\n\nОткрыть каталог?")
        .arg(QDir::toNativeSeparators(folder), host, lockFileName());
}

QString FolderLock::folderInTheWayQuestion(const QString &folder)
{
    return QStringLiteral("В папке каталога «%1» вместо скрытого файла блокировки «%2» лежит "
                          "папка с файлами. Kelvaro её не трогает, но без блокировки не заметит "
                          "вторую копию программы на этом каталоге.\n\nОткрыть каталог без "
                          "блокировки?")
        .arg(QDir::toNativeSeparators(folder), lockFileName());
}

namespace {

// What lies under the lock file's name, as the name itself (a link is not followed).
enum class InTheWay { Nothing, File, EmptyFolder, Folder, Other };

InTheWay whatIsAt(const QString &path)
{
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return InTheWay::Nothing;
    if (S_ISREG(st.st_mode))
        return InTheWay::File;
    if (S_ISDIR(st.st_mode))
        return QDir(path).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
                   ? InTheWay::EmptyFolder
                   : InTheWay::Folder;
    return InTheWay::Other;
}

} // namespace

FolderLock::Outcome FolderLock::take(const QString &folder)
{
    const QString clean = QDir::cleanPath(QDir(folder).absolutePath());
    if (m_lock && clean == m_folder)
        return Outcome::Taken;
    m_holderHost.clear();
    const QString path = clean + u'/' + lockFileName();
    auto lock = std::make_unique<QLockFile>(path);
    // The program stays open for hours: a lock is stale only when its copy is gone, never
    // because it is old.
    lock->setStaleLockTime(0);
    // tryLock removes a lock naming a process gone by itself, so what lies there is seen first.
    bool leftThere = false;
    // Two rounds at most: what is in the way is cleared once, then the lock is tried again.
    for (int round = 0; round < 2; ++round) {
        leftThere = leftThere || whatIsAt(path) != InTheWay::Nothing;
        if (lock->tryLock(0)) {
            m_lock = std::move(lock);
            m_folder = clean;
            m_tookOverLeftLock = leftThere;
            return Outcome::Taken;
        }
        if (lock->error() != QLockFile::LockFailedError)
            return Outcome::NotPossible;
        if (round == 1)
            break;
        switch (whatIsAt(path)) {
        case InTheWay::Nothing:
            continue; // gone in the meantime
        case InTheWay::EmptyFolder:
            if (FolderChange::rmdir(QFile::encodeName(path).constData()) != 0)
                return Outcome::FolderInTheWay;
            continue;
        case InTheWay::Folder:
            return Outcome::FolderInTheWay;
        case InTheWay::Other:
            // A link, a FIFO: nothing this program makes, nothing that holds data.
            FolderChange::unlink(QFile::encodeName(path).constData());
            continue;
        case InTheWay::File:
            break;
        }
        qint64 pid = 0;
        QString host, application;
        if (!lock->getLockInfo(&pid, &host, &application)) {
            // Empty or unreadable: its copy stopped before it wrote who it is. Removed only
            // when no process holds it locked (a copy that is writing it this very moment).
            if (!lock->removeStaleLockFile())
                return Outcome::HeldByAnother;
            continue;
        }
        if (!host.isEmpty() && host != QSysInfo::machineHostName()) {
            m_holderHost = host;
            return Outcome::HeldElsewhere;
        }
        // A copy of this computer that QLockFile found running.
        return Outcome::HeldByAnother;
    }
    return Outcome::HeldByAnother;
}

FolderLock::Outcome FolderLock::takeOver(const QString &folder)
{
    const QString clean = QDir::cleanPath(QDir(folder).absolutePath());
    const QString path = clean + u'/' + lockFileName();
    QLockFile lock(path);
    // Refused while a process holds the file locked: then a copy does have it open.
    if (!lock.removeStaleLockFile() && whatIsAt(path) != InTheWay::Nothing)
        return Outcome::HeldByAnother;
    const Outcome outcome = take(folder);
    // The user has said the copy that left it runs no more.
    if (outcome == Outcome::Taken)
        m_tookOverLeftLock = true;
    return outcome == Outcome::HeldElsewhere ? Outcome::HeldByAnother : outcome;
}

void FolderLock::release()
{
    m_lock.reset();
    m_folder.clear();
    m_tookOverLeftLock = false;
}
