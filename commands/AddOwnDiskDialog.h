// "Добавление диска": enters a new own disk into the catalogue.
#pragma once

#include <QWidget>

struct Services;
class Hub;
class TForm7;

class TForm2 : public QWidget {
    Q_OBJECT
public:
    TForm2(Services &services, QWidget *parent = nullptr);
    void setHub(Hub *hub) { m_hub = hub; }
    void linkTypeTwin(TForm7 *twin) { m_twin = twin; }

    // Menu "&Свой": Click sound, then show.
    void openCommand();
    // The type chooser's list, loaded at start-up and shared with the add-another's dialog.
    void setTypes(const QStringList &types);
    QStringList types() const;
    void addType(const QString &type); // appended to the list only (no file write)

private:
    Services &m_services;
    Hub *m_hub = nullptr;
    TForm7 *m_twin = nullptr;
};
