// SPDX-FileCopyrightText: 2026 The Farbo 2 developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The benchmark's toolkit baseline: the least a Qt 6 Widgets program can show, one titled, empty
// window of the settings window's size. Its memory and start-up are what Farbo 2 is held to.
// With --label it also shows one line of text, which brings in the font system (fontconfig,
// FreeType, HarfBuzz): what any window with text costs, whatever else it does.

#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Qt baseline"));
    window.resize(218, 162);
    if (QCoreApplication::arguments().contains(QStringLiteral("--label")))
        (new QLabel(QStringLiteral("Timer:"), &window))->move(8, 100);
    window.show();
    return QApplication::exec();
}
