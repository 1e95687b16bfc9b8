// "О программе" and the debug memo.
#pragma once

#include <QWidget>

class TForm13 : public QWidget {
    Q_OBJECT
public:
    explicit TForm13(QWidget *parent = nullptr);
};

class TForm15 : public QWidget {
    Q_OBJECT
public:
    explicit TForm15(QWidget *parent = nullptr);
};
