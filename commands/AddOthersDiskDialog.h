// "Добавление чужого диска": records a disk borrowed from its owner.
#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class TForm7;
}
struct Services;
class Hub;
class TForm2;
class QComboBox;
class QLineEdit;
class QPushButton;

class TForm7 : public QWidget {
    Q_OBJECT
public:
    TForm7(Services &services, QWidget *parent = nullptr);
    ~TForm7() override;
    void setHub(Hub *hub) { m_hub = hub; }
    void linkTypeTwin(TForm2 *twin) { m_twin = twin; }

    // Menu "Чужой": Click sound, then show (or bring to the front).
    void openCommand();
    void setTypes(const QStringList &types);
    QStringList types() const;
    void addType(const QString &type);
    void setOwners(const QStringList &owners);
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
    TForm2 *m_twin = nullptr;
    std::unique_ptr<Ui::TForm7> ui;

    QLineEdit *Edit1 = nullptr;     // name
    QComboBox *ComboBox1 = nullptr; // owner
    QComboBox *ComboBox2 = nullptr; // type
    QPushButton *Button1 = nullptr;
    QPushButton *Button2 = nullptr;
};
