// "Добавление диска": enters a new own disk into the catalogue.
#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class TForm2;
}
struct Services;
class Hub;
class TForm7;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TForm2 : public QWidget {
    Q_OBJECT
public:
    TForm2(Services &services, QWidget *parent = nullptr);
    ~TForm2() override;
    void setHub(Hub *hub) { m_hub = hub; }
    void linkTypeTwin(TForm7 *twin) { m_twin = twin; }

    // Menu "&Свой": Click sound, then show.
    void openCommand();
    // The type chooser's list, loaded at start-up and shared with the add-another's dialog.
    void setTypes(const QStringList &types);
    QStringList types() const;
    void addType(const QString &type); // appended to the list only (no file write)

    // The show logic: the one place that a fade-in joins.
    void FormShow();
    void Button1Click();
    void Button2Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Steps 1 and 2 of an add: false (and the name field emptied) for a refused name.
    bool nameAccepted(const QString &name);

    Services &m_services;
    Hub *m_hub = nullptr;
    TForm7 *m_twin = nullptr;
    std::unique_ptr<Ui::TForm2> ui;

    QLineEdit *Edit1 = nullptr;
    QComboBox *ComboBox1 = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *Button2 = nullptr;
};
