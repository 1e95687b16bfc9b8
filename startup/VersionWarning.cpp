#include "VersionWarning.h"

#include "ShortString.h"

namespace startup {

std::optional<QString> versionWarning(const QString &versionText)
{
    const QString reinstall = QStringLiteral("Возможно необходимо переустановить Kelvaro.");
    // TEMP until the library helper tells the two apart.
    const qsizetype dot = versionText.indexOf(u'.');
    bool okMajor = false, okMinor = false;
    const int major = versionText.left(dot < 0 ? versionText.size() : dot).toInt(&okMajor);
    const int minor = dot < 0 ? 0 : versionText.mid(dot + 1).remove(u'.').toInt(&okMinor);
    enum class VersionCheck { Accepted, Outdated, Unrecognised } check =
        !okMajor || !okMinor ? VersionCheck::Unrecognised
        : ((major & 0xFF) >= 1 && (minor & 0xFF) >= 2) ? VersionCheck::Accepted : VersionCheck::Outdated;
    switch (check) {
    case VersionCheck::Accepted:
        return std::nullopt;
    case VersionCheck::Unrecognised:
        return QStringLiteral("Не могу распознать версию библиотеки lexfold.dll возможны проблемы с поиском !!!\n")
               + reinstall;
    case VersionCheck::Outdated:
        break;
    }
    return QStringLiteral("Обнаружена устаревшая версия библиотеки lexfold.dll поиск может работать не правильно !!!\n")
           + reinstall;
}

} // namespace startup
