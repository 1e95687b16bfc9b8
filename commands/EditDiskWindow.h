// "Изменение диска": rename, change type, clear history, view history.
#pragma once

#include <QWidget>

struct Services;
class Hub;
class QComboBox;
class QGroupBox;
class QLineEdit;

class EditDiskWindow : public QWidget {
    Q_OBJECT
public:
    EditDiskWindow(Services &services, QWidget *parent = nullptr);
    void setHub(Hub *hub) { m_hub = hub; }

    // Menu "Изменить": with a selected list entry, it becomes the subject and the window shows.
    void openCommand();
    // The main window's selection sets the subject and the type field.
    void setSubject(const QString &disk);
    QString subject() const;
    void setTypeText(const QString &type);

    void openHistory();       // "Просмотр истории"
    void clearHistory();      // "Очистка истории"
    void openNameField();     // "Переименовать": the name field over the button
    void onCloseClicked();    // "Закрыть"
    void renameSubject();     // Enter in the name field
    void changeSubjectType(); // Enter in the type field

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void closeNameField();

    Services &m_services;
    Hub *m_hub = nullptr;
    QString m_subject;

    QGroupBox *m_subjectPanel = nullptr; // titled with the subject
    QComboBox *m_typeChooser = nullptr;
    QLineEdit *m_newNameEdit = nullptr; // over the rename button
};
