// "Добавление чужого диска": records a disk borrowed from its owner.
#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class AddOthersDiskDialog;
}
struct Services;
class Hub;
class QComboBox;
class QLineEdit;
class QPushButton;

class AddOthersDiskDialog : public QWidget {
    Q_OBJECT
public:
    AddOthersDiskDialog(Services &services, QWidget *parent = nullptr);
    ~AddOthersDiskDialog() override;
    void setHub(Hub *hub) { m_hub = hub; }

    // Menu "Чужой": Click sound, then show (or bring to the front).
    void openCommand();
    // The choosers' lists: the session's known types and owners.
    QStringList types() const;
    QStringList owners() const;

    // The show logic: the one place that a fade-in joins.
    void FormShow();
    void Button1Click();
    void Button2Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    Services &m_services;
    Hub *m_hub = nullptr;
    std::unique_ptr<Ui::AddOthersDiskDialog> ui;

    QLineEdit *Edit1 = nullptr;     // name
    QComboBox *ComboBox1 = nullptr; // owner
    QComboBox *ComboBox2 = nullptr; // type
    QPushButton *Button1 = nullptr;
    QPushButton *Button2 = nullptr;
};
