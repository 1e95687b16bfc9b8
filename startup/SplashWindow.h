// The start-up splash: no border, on top, centred.
#pragma once

#include <QWidget>

class TForm9 : public QWidget {
    Q_OBJECT
public:
    explicit TForm9(QWidget *parent = nullptr);
};
