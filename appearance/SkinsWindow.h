// "Скины": the skins found at start, activated and deactivated here.
#pragma once

#include <QStringList>
#include <QWidget>

#include <memory>

struct Services;
class QStringListModel;

namespace Ui {
class SkinsWindow;
}

class SkinsWindow : public QWidget {
    Q_OBJECT
public:
    explicit SkinsWindow(Services &services, QWidget *parent = nullptr);
    ~SkinsWindow() override;

    // The skins list, filled once at start.
    void setSkins(const QStringList &names);
    QStringList skins() const;
    // "-debugskins": "Обновить" shows, so a skin author can reload the pictures.
    void setDebugSkins(bool on);

    void reloadSkin();           // "Обновить"
    void activateSelectedSkin(); // "Активировать"
    void deactivateSkin();       // "Деактивировать"

Q_SIGNALS:
    // Skin.cfg holds the skin to show: the program loads it into every skinned window.
    void applySkinRequested();

private:
    bool writeSkinConfig(const QString &name);

    std::unique_ptr<Ui::SkinsWindow> ui;
    Services &m_services;
    QStringListModel *m_model = nullptr;
};
