// "История <disk>": the whole record of the current disk as lines.
#pragma once

#include "base/DiskRecord.h"

#include <QWidget>

#include <memory>

namespace Ui {
class HistoryWindow;
}
struct Services;
class Hub;
class QListWidget;
class QPushButton;

class HistoryWindow : public QWidget {
    Q_OBJECT
public:
    HistoryWindow(Services &services, QWidget *parent = nullptr);
    ~HistoryWindow() override;
    void setHub(Hub *hub) { m_hub = hub; }

    // Menu "&История": Click sound; with a current disk, show the window.
    void historyCommand();
    // Show without the Click sound (the edit window's "Просмотр истории"), current disk or not.
    void showForCurrentDisk();
    // The main window's selection: rebuild the list for the disk, fade-in untouched.
    void rebuild(const QString &disk, const DiskRecord &record);

    // "Закрыть" and the skin's close picture.
    void closeClicked();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // On showing: the list of the current disk (the fade-in is set up here once windows blend).
    void buildForCurrentDisk();
    void buildList(const QString &disk);
    void fillList(const QString &disk, const DiskRecord &record);
    static QString caption(const QString &disk);

    Services &m_services;
    Hub *m_hub = nullptr;
    std::unique_ptr<Ui::HistoryWindow> ui;
    QListWidget *m_lines = nullptr;
    QPushButton *m_closeButton = nullptr;
};
