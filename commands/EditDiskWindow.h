// "Изменение диска": rename, change type, clear history, view history.
#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class EditDiskWindow;
}
struct Services;
class Hub;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

class EditDiskWindow : public QWidget {
    Q_OBJECT
public:
    EditDiskWindow(Services &services, QWidget *parent = nullptr);
    ~EditDiskWindow() override;
    void setHub(Hub *hub) { m_hub = hub; }

    // Menu "Изменить": with a selected list entry, it becomes the subject and the window shows.
    void openCommand();
    // The main window's selection sets the subject and the type field.
    void setSubject(const QString &disk);
    QString subject() const;
    void setTypeText(const QString &type);

    void Button1Click(); // "Просмотр истории"
    void Button2Click(); // "Очистка истории"
    void Button3Click(); // "Переименовать"
    void Button4Click(); // "Закрыть"
    void Rename();       // Enter in the name field
    void ChangeType();   // Enter in the type field

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void closeNameField();

    Services &m_services;
    Hub *m_hub = nullptr;
    QString m_subject;
    std::unique_ptr<Ui::EditDiskWindow> ui;

    QGroupBox *GroupBox1 = nullptr;
    QComboBox *ComboBox1 = nullptr; // type
    QLineEdit *Edit1 = nullptr;     // new name, over the rename button
    QPushButton *Button1 = nullptr;
    QPushButton *Button2 = nullptr;
    QPushButton *Button3 = nullptr;
    QPushButton *Button4 = nullptr;
};
