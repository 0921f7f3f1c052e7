// SPDX-FileCopyrightText: 2026 The Farbo 2 developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Forms on a Wayland compositor that tells clients nothing of its work area and leaves title bars
// to them: weston nested in an X server (CTest starts both, see harness/wayland.py).
// - A form aligned to the work area is maximized: the compositor gives it the work area (here,
//   without a panel, the whole output), and it asks for that again when the state is taken away,
//   as the user's or the compositor's unmaximize does.
// - A form with a frame draws its own title bar above its client area.

#include "vcl/TApplication.h"
#include "vcl/TLabel.h"
#include "vcl/TitleBar.h"

#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace vcl;

class tst_WaylandForms : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_app = std::make_unique<TApplication>(s_argc, s_argv);
        m_app->Initialize();
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("wayland"));
    }
    void cleanup()
    {
        m_form = nullptr;
        m_app.reset();
    }

    void alignedFormIsMaximizedAgain()
    {
        m_app->CreateForm(m_form);
        m_form->setBorderStyle(bsNone);
        m_form->setAlign(alClient);
        m_form->Show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form));
        const QSize output = QGuiApplication::primaryScreen()->geometry().size();
        QTRY_COMPARE(m_form->size(), output);
        QVERIFY(m_form->windowState() & Qt::WindowMaximized);

        // Taken away three times, each time given back.
        for (int i = 0; i < 3; ++i) {
            m_form->setWindowState(Qt::WindowNoState);
            QTRY_VERIFY(m_form->windowState() & Qt::WindowMaximized);
            QTRY_COMPARE(m_form->size(), output);
        }
    }

    // Released from the work area, the form takes a size of its own again (a maximized one
    // could not, and the compositor would end the connection).
    void releasedFormTakesItsOwnSize()
    {
        m_app->CreateForm(m_form);
        m_form->setBorderStyle(bsNone);
        m_form->setAlign(alClient);
        m_form->Show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form));
        m_form->setAlign(alNone);
        m_form->resize(200, 100);
        QVERIFY(QTest::qWaitForWindowExposed(m_form));
        QTRY_COMPARE(m_form->size(), QSize(200, 100));
        QVERIFY(!(m_form->windowState() & Qt::WindowMaximized));
    }

    void frameGetsOwnTitleBar_data()
    {
        QTest::addColumn<TBorderStyle>("style");
        QTest::addColumn<bool>("titleBar");
        QTest::newRow("dialog") << bsDialog << true;
        QTest::newRow("sizeable") << bsSizeable << true;
        QTest::newRow("frameless") << bsNone << false;
    }
    void frameGetsOwnTitleBar()
    {
        QFETCH(TBorderStyle, style);
        QFETCH(bool, titleBar);
        m_app->CreateForm(m_form);
        m_form->setBorderStyle(style);
        m_form->setWindowTitle(QStringLiteral("Einstellungen"));
        m_form->resize(218, 162);
        auto *label = new TLabel(m_form);
        label->setGeometry(8, 24, 100, 20);
        m_form->Show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form));

        const auto *bar = m_form->findChild<TitleBar *>();
        QCOMPARE(bar != nullptr, titleBar);
        const int barHeight = bar ? bar->height() : 0;
        if (bar) {
            QVERIFY(barHeight > 0);
            QCOMPARE(bar->geometry(), QRect(0, 0, 218, barHeight));
            QCOMPARE(bar->accessibleName(), QStringLiteral("Einstellungen"));
        }
        // The client area keeps its size and its layout, below the bar.
        QCOMPARE(m_form->size(), QSize(218, 162 + barHeight));
        QCOMPARE(label->geometry(), QRect(8, 24 + barHeight, 100, 20));
        // Qt draws no title bar of its own beside it.
        QCOMPARE(m_form->windowHandle()->frameMargins(), QMargins());
    }

private:
    static inline int s_argc = 1;
    static inline char s_name[] = "tst_waylandforms";
    static inline char *s_argv[] = { s_name, nullptr };
    std::unique_ptr<TApplication> m_app;
    TForm *m_form = nullptr;
};

QTEST_APPLESS_MAIN(tst_WaylandForms)
#include "tst_waylandforms.moc"
