// SPDX-FileCopyrightText: 2026 The Farbo 2 developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A form without child controls on a real X server (CTest gives it its own Xvfb): the X server
// fills it, and a colour set reaches the screen once per pass, not once per change.

#include "vcl/TApplication.h"
#include "platform/xcb/X11Fill.h"

#include <QEventLoop>
#include <QTest>
#include <QTimer>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

using namespace vcl;

namespace {

// The pixel the X server holds at (x, y) of the window, as 0x00RRGGBB.
TColor serverPixel(QWidget *window, int x, int y)
{
    auto *c = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    const auto cookie = xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP,
        static_cast<xcb_window_t>(window->winId()), int16_t(x), int16_t(y), 1, 1, ~0u);
    std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> reply(
        xcb_get_image_reply(c, cookie, nullptr), &std::free);
    if (!reply || xcb_get_image_data_length(reply.get()) < 4)
        return -1;
    const uint8_t *p = xcb_get_image_data(reply.get()); // B, G, R, unused on a 24-bit screen
    return TColor(p[2] << 16 | p[1] << 8 | p[0]);
}

// A form's colour is a TColor (0x00BBGGRR); the server holds 0x00RRGGBB.
TColor asPixel(TColor colour)
{
    return TColor((colour & 0xFF) << 16 | (colour & 0xFF00) | (colour >> 16 & 0xFF));
}

} // namespace

class tst_ServerFill : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_app = std::make_unique<TApplication>(s_argc, s_argv);
        m_app->Initialize();
        QVERIFY2(platform::xcb::canFillOnServer(), "needs an X server with a 24-bit TrueColor screen");
        m_app->CreateForm(m_form);
        m_form->setBorderStyle(bsNone);
        m_form->setGeometry(10, 10, 64, 48);
        m_form->Show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form));
    }
    void cleanup()
    {
        m_form = nullptr;
        m_app.reset();
    }

    void firstFrameHasTheColour()
    {
        QCOMPARE(serverPixel(m_form, 0, 0), asPixel(clMedGray));
        QCOMPARE(serverPixel(m_form, 63, 47), asPixel(clMedGray));
    }

    // One tick sets the channels one by one: the screen shows none of the in-between colours
    // until events are processed, then the last one.
    void colourShownOncePerPass_data()
    {
        QTest::addColumn<bool>("byProcessMessages");
        QTest::newRow("ProcessMessages") << true;
        QTest::newRow("event loop about to wait") << false;
    }
    void colourShownOncePerPass()
    {
        QFETCH(bool, byProcessMessages);
        m_form->setColor(0x0000FF);
        m_form->setColor(0x00FF00);
        m_form->setColor(0x123456);
        QCOMPARE(serverPixel(m_form, 5, 5), asPixel(clMedGray));

        if (byProcessMessages) {
            m_app->ProcessMessages();
        } else {
            QEventLoop loop;
            QTimer::singleShot(20, &loop, &QEventLoop::quit);
            loop.exec();
        }
        QCOMPARE(serverPixel(m_form, 5, 5), asPixel(0x123456));
        QCOMPARE(m_form->Color(), 0x123456);
    }

    // The server keeps the colour for every expose: hidden and shown again, still the same.
    void colourSurvivesHideAndShow()
    {
        m_form->setColor(0x00FF00);
        m_app->ProcessMessages();
        m_form->Hide();
        m_form->Show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form));
        QCOMPARE(serverPixel(m_form, 30, 30), asPixel(0x00FF00));
    }

private:
    static inline int s_argc = 1;
    static inline char s_name[] = "tst_serverfill";
    static inline char *s_argv[] = { s_name, nullptr };
    std::unique_ptr<TApplication> m_app;
    TForm *m_form = nullptr;
};

QTEST_APPLESS_MAIN(tst_ServerFill)
#include "tst_serverfill.moc"
