// "О программе" and the debug memo.
#pragma once

#include <QWidget>

#include <functional>
#include <memory>

struct Services;

namespace Ui {
class TForm13;
class TForm15;
}

class TForm13 : public QWidget {
    Q_OBJECT
public:
    // The string library's version comes from `libraryVersion` (GetVer unless a test says).
    explicit TForm13(Services &services, std::function<QString()> libraryVersion = {},
                     QWidget *parent = nullptr);
    ~TForm13() override;

    static QString emailAddress();
    static QString siteAddress();
    // "Версия ядра :", "2.9.3", "Версия Lexfold:" and the library's version, a line each.
    static QString versionText(const QString &libraryVersion);

    void FormShow();
    void Button1Click(); // "Закрыть"
    void Label5Click();  // the e-mail address
    void Label7Click();  // the site

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::unique_ptr<Ui::TForm13> ui;
    Services &m_services;
    std::function<QString()> m_libraryVersion;
};

class TForm15 : public QWidget {
    Q_OBJECT
public:
    explicit TForm15(QWidget *parent = nullptr);
    ~TForm15() override;

    void Button1Click(); // "Очистить"

private:
    std::unique_ptr<Ui::TForm15> ui;
};
