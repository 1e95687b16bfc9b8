/*
 * Turns the verdict of lexfold::checkVersion() into the Russian text the splash shows, or into
 * nothing when the version is accepted.
 */
#include "startup/VersionWarning.h"

#include "stringlib/ShortString.h"

namespace startup {

std::optional<QString> versionWarning(const QString &versionText)
{
    const QString reinstall = QStringLiteral("Возможно необходимо переустановить Kelvaro.");
    switch (lexfold::checkVersion(versionText)) {
    case lexfold::VersionCheck::Accepted:
        return std::nullopt;
    case lexfold::VersionCheck::Unrecognised:
        return QStringLiteral("Не могу распознать версию библиотеки lexfold.dll возможны проблемы с поиском !!!\n")
               + reinstall;
    case lexfold::VersionCheck::Outdated:
        // Leaves the switch for the text below, which a verdict without its own case would also
        // get.
        break;
    }
    return QStringLiteral("Обнаружена устаревшая версия библиотеки lexfold.dll поиск может работать не правильно !!!\n")
           + reinstall;
}

} // namespace startup
