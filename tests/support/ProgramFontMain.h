// A test main() with the program's font, so that geometry checks see what the user sees.
#pragma once

#include <QApplication>
#include <QFont>
#include <QTest>

// Defines a main() that creates the QApplication, makes DejaVu Sans at 11 pixels the application
// font and then runs the test class. The font is set before the test object exists, so widgets
// made in its constructor or slots start with it. What qExec returns becomes the exit code.
#define KELVARO_PROGRAM_FONT_TEST_MAIN(TestClass)                                                  \
    int main(int argc, char *argv[])                                                               \
    {                                                                                              \
        QApplication app(argc, argv);                                                              \
        QFont font(QStringLiteral("DejaVu Sans"));                                                 \
        font.setPixelSize(11);                                                                     \
        QApplication::setFont(font);                                                               \
        TestClass test;                                                                            \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
