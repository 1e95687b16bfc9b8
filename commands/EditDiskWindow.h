// "Изменение диска": rename, change type, clear history, view history.
#pragma once

#include <QWidget>

struct Services;
class Hub;

class TForm14 : public QWidget {
    Q_OBJECT
public:
    TForm14(Services &services, QWidget *parent = nullptr);
    void setHub(Hub *hub) { m_hub = hub; }

    // Menu "Изменить": with a selected list entry, it becomes the subject and the window shows.
    void openCommand();
    // The main window's selection sets the subject and the type field.
    void setSubject(const QString &disk);
    QString subject() const;
    void setTypeText(const QString &type);
    void setTypes(const QStringList &types);

private:
    Services &m_services;
    Hub *m_hub = nullptr;
};
