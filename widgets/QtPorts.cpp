/*
 * Implements the prompt and launcher ports with Qt's message boxes, detached processes and the
 * desktop's own handlers. A prompt blocks its caller until the box is closed, while the launcher
 * calls return at once with Qt's success flag.
 */
#include "widgets/QtPorts.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <QProcess>
#include <QUrl>

PromptAnswer MessageBoxPrompts::show(const Prompt &prompt)
{
    QMessageBox box;
    switch (prompt.icon) {
    case PromptIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    case PromptIcon::Information: box.setIcon(QMessageBox::Information); break;
    case PromptIcon::Warning: box.setIcon(QMessageBox::Warning); break;
    case PromptIcon::Error: box.setIcon(QMessageBox::Critical); break;
    }
    box.setWindowTitle(prompt.title.isEmpty() ? QStringLiteral(" ") : prompt.title);
    box.setText(prompt.text);
    // A blank title would leave a screen reader nothing to announce for the box.
    if (prompt.title.trimmed().isEmpty())
        box.setAccessibleName(prompt.text);
    if (prompt.buttons == PromptButtons::YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        // Esc or closing the box counts as No, the only button with a rejecting role, while Enter
        // takes the default Yes.
        return box.exec() == QMessageBox::Yes ? PromptAnswer::Yes : PromptAnswer::No;
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    return PromptAnswer::Ok;
}

bool ProcessLauncher::startProgram(const QString &program, const QStringList &arguments,
                                   const QString &workingDirectory)
{
    // True means the process was started, not that it succeeded; it runs on after this program
    // ends.
    return QProcess::startDetached(program, arguments, workingDirectory);
}

bool ProcessLauncher::openPath(const QString &path)
{
    // fromLocalFile keeps characters such as "#" part of the file name, where parsing the path as
    // a URL would start a fragment.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool ProcessLauncher::openUrl(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}
