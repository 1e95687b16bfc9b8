/*
 * Puts failures into Russian: systemErrorText turns an error number into a short phrase, and
 * message sets the phrase stored as the status's reason into a sentence about the file.
 */
#include "base/Status.h"

#include <QtGlobal>

#include <cerrno>

namespace statusdetail {

// The reason of a failed system call in the words of the program, not of the C library:
// the rest of every message is Russian.
QString systemErrorText(int error)
{
    switch (error) {
    case ENOENT:
        return QStringLiteral("нет такого файла или папки");
    case ENOTDIR:
        return QStringLiteral("часть пути — не папка, а файл");
    case EACCES:
    case EPERM:
        return QStringLiteral("нет прав доступа");
    case EROFS:
        return QStringLiteral("диск доступен только для чтения");
    case ENOSPC:
        return QStringLiteral("на диске нет места");
#ifdef EDQUOT
    // Not every platform defines this number, hence the guard.
    case EDQUOT:
        return QStringLiteral("превышена дисковая квота");
#endif
    case EFBIG:
        return QStringLiteral("файл слишком велик");
    case ENAMETOOLONG:
        return QStringLiteral("слишком длинное имя файла");
    case EISDIR:
        return QStringLiteral("это папка, а не файл");
    case EEXIST:
        return QStringLiteral("такой файл уже есть");
    case ENOTEMPTY:
        return QStringLiteral("папка не пуста");
    case EBUSY:
        return QStringLiteral("файл занят");
    case EIO:
        return QStringLiteral("ошибка ввода-вывода");
    case ELOOP:
        return QStringLiteral("символические ссылки замкнуты в круг");
    case ENXIO:
        return QStringLiteral("нет такого устройства");
    case EXDEV:
        return QStringLiteral("нельзя перенести файл на другой диск");
    // Zero is no error number; a caller that has none to give still gets a phrase that fits after
    // the colon in message.
    case 0:
        return QStringLiteral("неизвестная ошибка");
    default:
        // Numbers without a phrase above fall back to the system's own text, which need not be
        // Russian.
        return qt_error_string(error);
    }
}

} // namespace statusdetail

QString Status::message() const
{
    switch (m_kind) {
    case Kind::Ok:
        return QString();
    case Kind::RecordMissing:
        // The stored reason is left out, since the sentence already states it.
        return QStringLiteral("Запись диска не найдена: файл «%1» отсутствует.").arg(m_file);
    case Kind::NotReadable:
        // With the reason "файл занят" the sentence ends in "»: файл занят."; without one the
        // colon goes too. Both values go into a single arg call, so a "%2" within a file name is
        // not taken for a placeholder.
        return m_reason.isEmpty()
                   ? QStringLiteral("Не удалось прочитать файл «%1».").arg(m_file)
                   : QStringLiteral("Не удалось прочитать файл «%1»: %2.").arg(m_file, m_reason);
    case Kind::NotOverwritten:
        // There is no form without a reason here, so a status of this kind needs one.
        return QStringLiteral("Не удалось прочитать файл «%1»: %2. Файл оставлен как есть, "
                              "изменения в него не записаны.")
            .arg(m_file, m_reason);
    case Kind::WriteFailed:
        break;
    }
    // Reached by WriteFailed alone, as the other kinds return inside the switch.
    return m_reason.isEmpty() ? QStringLiteral("Не удалось записать файл «%1».").arg(m_file)
                              : QStringLiteral("Не удалось записать файл «%1»: %2.").arg(m_file, m_reason);
}
