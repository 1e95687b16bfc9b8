// "О программе" and the debug memo.
#pragma once

#include <QWidget>

#include <functional>
#include <memory>

struct Services;

namespace Ui {
class AboutWindow;
class DebugWindow;
}

class AboutWindow : public QWidget {
    Q_OBJECT
public:
    // The string library's version comes from `libraryVersion` (GetVer unless a test says).
    explicit AboutWindow(Services &services, std::function<QString()> libraryVersion = {},
                     QWidget *parent = nullptr);
    ~AboutWindow() override;

    static QString emailAddress();
    static QString siteAddress();
    // "Версия ядра :", "2.9.3", "Версия Lexfold:" and the library's version, a line each.
    static QString versionText(const QString &libraryVersion);

    void showCredits();  // each show: the credits sound, the versions and the date
    void closeWindow();  // "Закрыть"
    void writeEmail();   // the e-mail address
    void openSite();     // the site

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::unique_ptr<Ui::AboutWindow> ui;
    Services &m_services;
    std::function<QString()> m_libraryVersion;
};

class DebugWindow : public QWidget {
    Q_OBJECT
public:
    explicit DebugWindow(QWidget *parent = nullptr);
    ~DebugWindow() override;

    void clearLog(); // "Очистить"

private:
    std::unique_ptr<Ui::DebugWindow> ui;
};
