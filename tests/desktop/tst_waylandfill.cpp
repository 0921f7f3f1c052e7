// SPDX-FileCopyrightText: 2026 The Farbo 2 developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A form without child controls on a Wayland compositor: weston nested in an X server (CTest
// starts both, see harness/wayland.py), whose output is read back from that X server, named by
// WESTON_X_DISPLAY. Each case runs on every road to the screen: the compositor's fill (a scaled
// buffer on Qt's own surface) from single-pixel buffers where weston makes them, from shared
// memory where it does not (here: it offers none, as sandbox.c makes it seem), on a sub-surface
// of its own where Qt is a release whose viewports the fill does not know (sandbox.c tells one),
// and Qt's painting, which takes over where the compositor's fill cannot be made (no
// single-pixel buffers and no memory shared with the compositor, as in a sandbox that denies
// memfd_create).

#include "platform/qt/PaletteFill.h"
#include "platform/wayland/Wayland.h"
#include "platform/wayland/WaylandFill.h"
#include "vcl/TApplication.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTest>
#include <QTimer>

#include <xcb/xcb.h>

#include <cstdlib>
#include <map>
#include <memory>

using namespace vcl;

namespace {

// What weston shows: its output's pixels, read from the X server it draws into.
class Output
{
public:
    Output()
        : m_connection(xcb_connect(qgetenv("WESTON_X_DISPLAY").constData(), nullptr))
    { }
    ~Output() { xcb_disconnect(m_connection); }

    bool usable() const { return !xcb_connection_has_error(m_connection); }

    // Weston draws its pointer's sprite over what it shows: the pointer goes to (x, y).
    void movePointer(int x, int y) const
    {
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        xcb_warp_pointer(m_connection, XCB_NONE, screen->root, 0, 0, 0, 0, int16_t(x), int16_t(y));
        xcb_flush(m_connection);
    }

    // How many pixels of the rectangle show each colour, as 0x00RRGGBB.
    std::map<TColor, int> colours(int x, int y, int width, int height) const
    {
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        const auto cookie = xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root,
            int16_t(x), int16_t(y), uint16_t(width), uint16_t(height), ~0u);
        std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> reply(
            xcb_get_image_reply(m_connection, cookie, nullptr), &std::free);
        std::map<TColor, int> counts;
        if (!reply)
            return counts;
        const uint8_t *p = xcb_get_image_data(reply.get()); // B, G, R, unused at depth 24
        const int pixels = xcb_get_image_data_length(reply.get()) / 4;
        for (int i = 0; i < pixels; ++i, p += 4)
            ++counts[TColor(p[2] << 16 | p[1] << 8 | p[0])];
        return counts;
    }

private:
    xcb_connection_t *m_connection;
};

// Runs the event loop as a program does (it waits, so fills show what is pending before it
// does) until `holds()` or five seconds have passed.
template<typename Predicate> bool eventually(Predicate holds)
{
    QElapsedTimer waited;
    waited.start();
    while (!holds()) {
        if (waited.elapsed() > 5000)
            return false;
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

// A form's colour is a TColor (0x00BBGGRR); the X server holds 0x00RRGGBB.
TColor asPixel(TColor colour)
{
    return TColor((colour & 0xFF) << 16 | (colour & 0xFF00) | (colour >> 16 & 0xFF));
}

} // namespace

class tst_WaylandFill : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        QFETCH_GLOBAL(bool, singlePixelBuffers);
        QFETCH_GLOBAL(bool, sharedMemory);
        QFETCH_GLOBAL(bool, knownQt);
        const bool compositorFill = singlePixelBuffers || sharedMemory;
        // sandbox.c, linked in, reads them whenever the application connects.
        qputenv("FARBO2_SANDBOX_HIDDEN_GLOBALS",
            singlePixelBuffers ? QByteArray() : "wp_single_pixel_buffer_manager_v1");
        qputenv("FARBO2_SANDBOX_NO_MEMFD", sharedMemory ? "0" : "1");
        qputenv("FARBO2_SANDBOX_QT_VERSION", knownQt ? QByteArray() : "6.99.0");
        QVERIFY2(m_output.usable(), "needs WESTON_X_DISPLAY: run through harness/wayland.py");
        m_app = std::make_unique<TApplication>(s_argc, s_argv);
        m_app->Initialize();
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("wayland"));
        if (!singlePixelBuffers)
            QVERIFY(!platform::wayland::globals()->singlePixelBuffers);
        m_app->CreateForm(m_form);
        m_form->setBorderStyle(bsNone);
        m_form->setAlign(alClient); // the whole output: weston puts it at the output's origin
        m_size = QGuiApplication::primaryScreen()->geometry().size();
        // The sprite to the output's last pixel, where little of it shows.
        m_output.movePointer(m_size.width() - 1, m_size.height() - 1);
        m_form->Show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form));
        // The road taken: a row must not pass on the other one.
        const auto *surfaceFill = m_form->findChild<platform::wayland::SurfaceFill *>();
        const bool paletteFill = m_form->findChild<platform::qt::PaletteFill *>();
        QCOMPARE(surfaceFill != nullptr, compositorFill);
        QCOMPARE(paletteFill, !compositorFill);
        // On Qt's surface Qt paints nothing; on a sub-surface Qt paints what lies beneath.
        if (surfaceFill)
            QCOMPARE(surfaceFill->replacesPainting(), knownQt);
    }
    void cleanup()
    {
        m_form = nullptr;
        m_app.reset();
    }

    void initTestCase_data()
    {
        QTest::addColumn<bool>("singlePixelBuffers"); // where the compositor makes them
        QTest::addColumn<bool>("sharedMemory");
        QTest::addColumn<bool>("knownQt"); // a Qt release whose viewports the fill knows
        QTest::newRow("compositor's fill") << true << true << true;
        QTest::newRow("compositor's fill from shared memory") << false << true << true;
        QTest::newRow("compositor's fill on a sub-surface") << true << true << false;
        QTest::newRow("compositor's fill on a sub-surface, shared memory")
            << false << true << false;
        QTest::newRow("Qt's painting, no shared memory") << false << false << true;
    }

    // A burst of colours: the last one covers the whole output.
    void showsTheLatestColour()
    {
        for (TColor c : { 0x0000FF, 0x00FF00, 0xFF0000, 0x123456 })
            m_form->setColor(c);
        m_app->ProcessMessages();
        QVERIFY2(eventually([&] { return wholeOutputIs(0x123456); }), described());
        m_form->setColor(0x654321);
        QVERIFY2(eventually([&] { return wholeOutputIs(0x654321); }),
            described()); // without ProcessMessages
    }

    // Hidden and shown again, the window has a new surface of Qt's; the colours still show.
    void followsANewSurface()
    {
        m_form->setColor(0x00FF00);
        QVERIFY2(eventually([&] { return wholeOutputIs(0x00FF00); }), described());
        m_form->Hide();
        m_form->Show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form));
        m_form->setColor(0x3366CC);
        m_app->ProcessMessages();
        QVERIFY2(eventually([&] { return wholeOutputIs(0x3366CC); }), described());
    }

    // A smaller window: the colour covers it, the compositor's background the rest.
    void followsTheWindowSize()
    {
        m_form->setAlign(alNone);
        m_form->resize(200, 100);
        m_form->setColor(0x2040C0);
        m_app->ProcessMessages();
        QVERIFY2(eventually([&] { return covers(0x2040C0, 200 * 100); }), described());
    }

private:
    std::map<TColor, int> shown() const
    {
        return m_output.colours(0, 0, m_size.width(), m_size.height());
    }
    // What weston shows, for a failure: its colours (as 0xRRGGBB) and how many pixels of each.
    QByteArray described() const
    {
        QByteArray text = "the output shows";
        for (const auto &[colour, count] : shown())
            text += ' ' + QByteArray::number(colour, 16) + ':' + QByteArray::number(count);
        return text;
    }
    // The colour on `pixels` pixels of the output, but for those the pointer's sprite may hide.
    bool covers(TColor colour, int pixels) const
    {
        const int count = shown()[asPixel(colour)];
        return count <= pixels && count >= pixels - SpriteSize * SpriteSize;
    }
    bool wholeOutputIs(TColor colour) const
    {
        return covers(colour, m_size.width() * m_size.height());
    }

    static constexpr int SpriteSize = 32;

    static inline int s_argc = 1;
    static inline char s_name[] = "tst_waylandfill";
    static inline char *s_argv[] = { s_name, nullptr };
    Output m_output;
    std::unique_ptr<TApplication> m_app;
    TForm *m_form = nullptr;
    QSize m_size;
};

QTEST_APPLESS_MAIN(tst_WaylandFill)
#include "tst_waylandfill.moc"
