/*
 * Stands in for the message boxes and the launching of programs, files and links: each call is
 * noted in a list and answered at once, so a test never waits for a user. Launches always report
 * success.
 */
#include "tests/support/RecordingPorts.h"

#include <QTest>

PromptAnswer RecordingPrompts::show(const Prompt &prompt)
{
    shown.append(prompt);
    // The box is already in the list when the hook runs, so the hook can look there too.
    if (whileShown)
        whileShown(prompt);
    // An Ok box leaves the queue untouched, so queued answers wait for real questions.
    if (prompt.buttons == PromptButtons::Ok)
        return PromptAnswer::Ok;
    return m_answers.isEmpty() ? PromptAnswer::Yes : m_answers.takeFirst();
}

QStringList RecordingPrompts::texts() const
{
    QStringList out;
    for (const Prompt &p : shown)
        out.append(p.text);
    return out;
}

bool RecordingLauncher::startProgram(const QString &program, const QStringList &arguments,
                                     const QString &workingDirectory)
{
    started.append({program, arguments, workingDirectory});
    return true;
}

bool RecordingLauncher::openPath(const QString &path)
{
    opened.append(path);
    return true;
}

bool RecordingLauncher::openUrl(const QUrl &url)
{
    urls.append(url);
    return true;
}

char *toString(const Prompt &prompt)
{
    const QString s = QStringLiteral("Prompt(icon=%1, title=\"%2\", text=\"%3\", buttons=%4)")
                          .arg(int(prompt.icon))
                          .arg(prompt.title, prompt.text)
                          .arg(int(prompt.buttons));
    return qstrdup(s.toUtf8().constData());
}
