/*
 * Looks for the help page on disk and hands it to the launcher, with a separate warning box for a
 * missing page and for one that fails to open. The F1 shortcut takes the same path with the
 * running program's own folder, so the page is looked up afresh at each press.
 */
#include "widgets/Handbook.h"

#include "widgets/Services.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QShortcut>
#include <QWidget>

namespace handbook {

QString indexPath(const QString &programDir)
{
    const QDir dir(programDir);
    // The order decides when both exist. With programDir /opt/k/bin the second candidate resolves
    // to /opt/k/share/kelvaro/help/index.html once cleanPath has removed the "..".
    for (const QString &candidate : {dir.filePath(QStringLiteral("help/index.html")),
                                     dir.filePath(QStringLiteral("../share/kelvaro/help/index.html"))}) {
        if (QFileInfo(candidate).isFile())
            return QDir::cleanPath(QFileInfo(candidate).absoluteFilePath());
    }
    return QString();
}

void open(Services &services, const QString &programDir)
{
    const QString page = indexPath(programDir);
    if (page.isEmpty()) {
        services.prompts.message(PromptIcon::Warning, QStringLiteral("Kelvaro"),
                                 QStringLiteral("Справка не найдена: программа установлена без неё."));
        return;
    }
    if (!services.launcher.openPath(page))
        services.prompts.message(PromptIcon::Warning, QStringLiteral("Kelvaro"),
                                 QStringLiteral("Не удалось открыть справку в браузере:\n%1").arg(page));
}

void open(Services &services)
{
    open(services, QCoreApplication::applicationDirPath());
}

void openOnF1(QWidget *window, Services &services)
{
    auto *f1 = new QShortcut(QKeySequence(Qt::Key_F1), window);
    f1->setContext(Qt::WindowShortcut);
    // The lambda keeps a reference, so services must outlive window, whose destruction ends the
    // connection.
    QObject::connect(f1, &QShortcut::activated, window, [&services] { open(services); });
}

} // namespace handbook
