// "Настройка прозрачности": the transparency level and effect speed.
#pragma once

#include <QWidget>

class TForm8 : public QWidget {
    Q_OBJECT
public:
    explicit TForm8(QWidget *parent = nullptr);
};
