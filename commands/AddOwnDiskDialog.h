// "Добавление диска": enters a new own disk into the catalogue.
#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class AddOwnDiskDialog;
}
struct Services;
class Hub;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class AddOwnDiskDialog : public QWidget {
    Q_OBJECT
public:
    AddOwnDiskDialog(Services &services, QWidget *parent = nullptr);
    ~AddOwnDiskDialog() override;
    void setHub(Hub *hub) { m_hub = hub; }

    // Menu "&Свой": Click sound, then show.
    void openCommand();
    // The type chooser's list: the session's known types.
    QStringList types() const;

    // The show logic: the one place that a fade-in joins.
    void FormShow();
    void Button1Click();
    void Button2Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    Services &m_services;
    Hub *m_hub = nullptr;
    std::unique_ptr<Ui::AddOwnDiskDialog> ui;

    QLineEdit *Edit1 = nullptr;
    QComboBox *ComboBox1 = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *Button2 = nullptr;
};
