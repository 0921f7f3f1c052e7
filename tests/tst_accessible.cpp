// SPDX-FileCopyrightText: 2026 The Farbo 2 developers
// SPDX-License-Identifier: GPL-3.0-or-later
#define QTEST_QPA_MOUSE_HANDLING // mouse events go through the window, as a real click does
#include "Person.h"
#include "Program.h"

#include <QAccessible>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QSignalSpy>
#include <QToolButton>

#include <cmath>
#include <vector>

using namespace Qt::StringLiterals;

// The windows as a screen reader meets them through Qt's accessibility: what each control is
// and is called, the values and texts it gives, its actions, and what it announces. Each test
// runs the real windows, fresh, as the program builds them.
class tst_Accessible : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void roleAndName_data();
    void roleAndName();
    void labelRelations_data();
    void labelRelations();
    void valueRead_data();
    void valueRead();
    void valueSet_data();
    void valueSet();
    void buttonsPressAsAClick_data();
    void buttonsPressAsAClick();
    void panelPressIsTheApply();
    void announcements_data();
    void announcements();
    void focusIsAnnouncedOnTheField();
    void textAsTheFieldHoldsIt();
    void characterRects_data();
    void characterRects();

private:
    // Owns the program under test for one data row: init() builds it and cleanup() destroys it, so
    // Form1 and Form2 may be used only between the two.
    std::unique_ptr<Program> m_program;
};

namespace {

// A copy of what one QAccessibleEvent said, needed because Qt's event object is valid only while
// the handler runs. The object pointer is not owned.
struct Announcement
{
    QAccessible::Event type;
    QObject *object;
    QVariant value;
};
// Filled by record() in order of arrival, and global because Qt's update handler is a plain
// function with no data pointer. init() empties it for each row, and a test empties it again where
// earlier announcements would disturb its count.
std::vector<Announcement> g_announced;

// While installed, this handler takes the place of Qt's own delivery, so the tests see each event
// at the point where it would go out to a screen reader.
void record(QAccessibleEvent *event)
{
    QVariant value;
    // The cast is valid for this event type alone; for the others the value stays an invalid
    // QVariant.
    if (event->type() == QAccessible::ValueChanged)
        value = static_cast<QAccessibleValueChangeEvent *>(event)->value();
    g_announced.push_back({ event->type(), event->object(), value });
}

// Keeps one object's value changes in the order they came, repeats included, so a value announced
// twice gives two entries and fails the comparison with the expected list.
QList<int> valuesAnnounced(const QObject *object)
{
    QList<int> values;
    for (const Announcement &a : g_announced) {
        if (a.type == QAccessible::ValueChanged && a.object == object)
            values << a.value.toInt();
    }
    return values;
}

QWidget *control(const QString &name)
{
    // findChild() looks only below Form2 and cannot return Form2 itself, so the windows are
    // matched by name before the search. A name that matches nothing gives null.
    if (name == u"Form2"_s)
        return Form2;
    if (name == u"Form1"_s)
        return Form1;
    return Form2->findChild<QWidget *>(name);
}

vcl::TSpinEdit *field(const QString &name)
{
    return Form2->findChild<vcl::TSpinEdit *>(name);
}

QAccessibleInterface *iface(QObject *object)
{
    // Qt creates the interface on the first query and keeps it in its cache, so callers must not
    // delete it.
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(object);
    // qFatal() ends the process, which is why callers use the result without a null check.
    if (!iface)
        qFatal("no accessible interface for %s", qPrintable(object->objectName()));
    return iface;
}

} // namespace

// Sets up what each row starts from. The windows are shown before the list is emptied and the
// handler installed, so what showing them announced is not counted. A failed check here keeps
// QTest from running the row's test function.
void tst_Accessible::init()
{
    m_program = std::make_unique<Program>();
    QVERIFY(m_program->showSettings());
    g_announced.clear();
    QAccessible::installUpdateHandler(record);
    // Qt hands on announcements only while a screen reader could hear them: once it has reached
    // the accessibility bus, which the session bus starts on request.
    QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
    QVERIFY2(bus, "no session bus");
    if (!bus->isServiceRegistered(u"org.a11y.Bus"_s))
        QVERIFY(bus->startService(u"org.a11y.Bus"_s).isValid());
    // Activation arrives through the event loop, so this turns the loop for up to ten seconds.
    // Until it is active, Qt drops updates and the announcement tests would find an empty list.
    QTRY_VERIFY_WITH_TIMEOUT(QAccessible::isActive(), 10000);
}

void tst_Accessible::cleanup()
{
    // The handler goes before the windows do, otherwise their teardown would still be recorded,
    // with pointers to objects about to be destroyed.
    QAccessible::installUpdateHandler(nullptr);
    m_program.reset();
}

void tst_Accessible::roleAndName_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QAccessible::Role>("role");
    QTest::addColumn<QString>("name");
    // Whether the keyboard focus can rest on the control. The apply panel is a button to a screen
    // reader and yet not focusable, which panelPressIsTheApply() relies on.
    QTest::addColumn<bool>("focusable");

    QTest::newRow("settings window")
        << u"Form2"_s << QAccessible::Dialog << u"Einstellungen"_s << false;
    QTest::newRow("display window") << u"Form1"_s << QAccessible::Window << u"Form1"_s << false;
    // Row label and column label, as the window shows them.
    QTest::newRow("red rising step")
        << u"SpinEdit1"_s << QAccessible::SpinBox << u"Rot-Differenz: Vorw"_s << true;
    QTest::newRow("red falling step")
        << u"SpinEdit2"_s << QAccessible::SpinBox << u"Rot-Differenz: Rückw"_s << true;
    QTest::newRow("green rising step")
        << u"SpinEdit3"_s << QAccessible::SpinBox << u"Grün-Differenz: Vorw"_s << true;
    QTest::newRow("green falling step")
        << u"SpinEdit4"_s << QAccessible::SpinBox << u"Grün-Differenz: Rückw"_s << true;
    QTest::newRow("blue rising step")
        << u"SpinEdit5"_s << QAccessible::SpinBox << u"Blau-Differenz: Vorw"_s << true;
    QTest::newRow("blue falling step")
        << u"SpinEdit6"_s << QAccessible::SpinBox << u"Blau-Differenz: Rückw"_s << true;
    // Wide enough to stand under both column labels, so neither names it.
    QTest::newRow("interval") << u"SpinEdit7"_s << QAccessible::SpinBox << u"Timer:"_s << true;
    QTest::newRow("apply panel") << u"Panel1"_s << QAccessible::Button << u"übernehmen"_s << false;
    QTest::newRow("row label") << u"Label2"_s << QAccessible::StaticText << u"Grün-Differenz:"_s
                               << false;
    QTest::newRow("column label") << u"Label6"_s << QAccessible::StaticText << u"Rückw"_s << false;
}

void tst_Accessible::roleAndName()
{
    QFETCH(QString, control);
    QFETCH(QAccessible::Role, role);
    QFETCH(QString, name);
    QFETCH(bool, focusable);

    // The fetched variable hides the function of the same name, hence the leading colons.
    QAccessibleInterface *i = iface(::control(control));
    QCOMPARE(i->role(), role);
    QCOMPARE(i->text(QAccessible::Name), name);
    // The state is a set of bit-fields, so the flag is turned into a bool to give QCOMPARE two
    // operands of one type.
    QCOMPARE(bool(i->state().focusable), focusable);
}

void tst_Accessible::labelRelations_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QAccessible::Relation>("relation");
    // Object names in sorted order, because the test sorts what it finds before comparing.
    QTest::addColumn<QStringList>("related");
    // A field's relations carry Label, meaning the other object labels it; a label's relations
    // carry Labelled, meaning it names the other object. Each pair is therefore checked from both
    // ends.
    const QAccessible::Relation label = QAccessible::Label;
    const QAccessible::Relation labelled = QAccessible::Labelled;

    QTest::newRow("step field by its row and column")
        << u"SpinEdit4"_s << label << QStringList { u"Label2"_s, u"Label6"_s };
    QTest::newRow("interval field by its row only")
        << u"SpinEdit7"_s << label << QStringList { u"Label4"_s };
    QTest::newRow("row label for both fields of its row")
        << u"Label1"_s << labelled << QStringList { u"SpinEdit1"_s, u"SpinEdit2"_s };
    QTest::newRow("column label for the three steps under it")
        << u"Label5"_s << labelled
        << QStringList { u"SpinEdit1"_s, u"SpinEdit3"_s, u"SpinEdit5"_s };
    QTest::newRow("interval label") << u"Label4"_s << labelled << QStringList { u"SpinEdit7"_s };
}

void tst_Accessible::labelRelations()
{
    QFETCH(QString, control);
    QFETCH(QAccessible::Relation, relation);
    QFETCH(QStringList, related);

    QStringList found;
    // Asks for all relations instead of the expected kind alone, so that a link reported in the
    // wrong direction reaches the comparison below and fails there.
    for (const auto &[other, kind] :
        iface(::control(control))->relations(QAccessible::AllRelations)) {
        // Relations of other kinds are passed over, as they say nothing about names.
        if (kind == QAccessible::Label || kind == QAccessible::Labelled) {
            QCOMPARE(kind, relation);
            found << other->object()->objectName();
        }
    }
    found.sort();
    QCOMPARE(found, related);
}

void tst_Accessible::valueRead_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");

    QTest::newRow("in range") << u"SpinEdit1"_s << u"3"_s << 3;
    // Reading reports the number as typed, although this field's maximum is 5. Only leaving the
    // field or setting a value brings it into range.
    QTest::newRow("above the maximum, not pulled in") << u"SpinEdit1"_s << u"9"_s << 9;
    QTest::newRow("below the minimum, not pulled in") << u"SpinEdit7"_s << u"-1"_s << -1;
    // The dollar sign marks hexadecimal: 1 * 16 + 15 = 31.
    QTest::newRow("hex") << u"SpinEdit7"_s << u"$1F"_s << 31;
    QTest::newRow("no integer reads the minimum") << u"SpinEdit7"_s << u"abc"_s << 1;
    QTest::newRow("empty reads the minimum") << u"SpinEdit2"_s << QString() << 0;
}

void tst_Accessible::valueRead()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(int, value);

    vcl::TSpinEdit *f = ::field(field);
    // Puts the text in directly, without keys or a change of focus, so neither the typing filter
    // nor the exit check alters it.
    f->setText(text);
    QAccessibleValueInterface *v = iface(f)->valueInterface();
    QVERIFY(v);
    QCOMPARE(v->currentValue().toInt(), value);
    QCOMPARE(v->minimumValue().toInt(), f->MinValue());
    QCOMPARE(v->maximumValue().toInt(), f->MaxValue());
    QCOMPARE(v->minimumStepSize().toInt(), 1);
    // The text is given as it stands even where the number falls back: "abc" stays "abc" while the
    // value reads 1.
    QCOMPARE(iface(f)->text(QAccessible::Value), text);
}

void tst_Accessible::valueSet_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("text");

    QTest::newRow("in range") << QVariant(3) << u"3"_s;
    // The first field runs from 0 to 5, so 9 ends at 5 and -4 at 0. This differs from reading,
    // where a value out of range is left alone.
    QTest::newRow("above the maximum is pulled in") << QVariant(9) << u"5"_s;
    QTest::newRow("below the minimum is pulled in") << QVariant(-4) << u"0"_s;
    // What the accessibility bus carries.
    QTest::newRow("a double, rounded") << QVariant(2.6) << u"3"_s;
    // 1e12 does not fit an int, so it has to be limited as a double; converting it first would
    // give no dependable number to limit.
    QTest::newRow("a double past the int range") << QVariant(1e12) << u"5"_s;
    // There is no nearest value for NaN, so the field keeps the "1" it started with.
    QTest::newRow("not a number leaves the text") << QVariant(std::nan("")) << u"1"_s;
}

void tst_Accessible::valueSet()
{
    QFETCH(QVariant, value);
    QFETCH(QString, text);

    vcl::TSpinEdit *f = field(u"SpinEdit1"_s);
    iface(f)->valueInterface()->setCurrentValue(value);
    QCOMPARE(f->Text(), text);
}

// Crosses five starting texts with two ways of pressing, ten rows in all, so both ways must give
// the same result.
void tst_Accessible::buttonsPressAsAClick_data()
{
    QTest::addColumn<bool>("byBus");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("up");
    QTest::addColumn<QString>("stepped");

    struct Case
    {
        const char *name;
        QString text;
        bool up;
        QString stepped;
    };
    // The step is limited to 0..5 after it is taken: 9 up ends at 5, and -3 down ends at 0. A text
    // that is no integer counts as the minimum, so "x" up gives 0 + 1 = 1.
    const Case cases[] = {
        { "in range, up", u"3"_s, true, u"4"_s },
        { "in range, down", u"3"_s, false, u"2"_s },
        { "above the maximum, up", u"9"_s, true, u"5"_s },
        { "below the minimum, down", u"-3"_s, false, u"0"_s },
        { "no integer steps from the minimum", u"x"_s, true, u"1"_s },
    };
    for (const bool byBus : { false, true }) {
        for (const Case &c : cases) {
            QTest::addRow("%s, %s", c.name, byBus ? "pressed through the bus" : "clicked")
                << byBus << c.text << c.up << c.stepped;
        }
    }
}

void tst_Accessible::buttonsPressAsAClick()
{
    QFETCH(bool, byBus);
    QFETCH(QString, text);
    QFETCH(bool, up);
    QFETCH(QString, stepped);

    // The focus is in the first field, holding a value its exit check pulls in.
    vcl::TSpinEdit *focused = field(u"SpinEdit1"_s);
    vcl::TSpinEdit *f = field(u"SpinEdit4"_s);
    // 7 is above this field's maximum of 5. It turns into 5 only if the press really moves the
    // focus away, which the last check reads.
    focused->setText(u"7"_s);
    f->setText(text);
    QToolButton *button = up ? f->upButton() : f->downButton();
    // The field's accessible children have a fixed order, the up button first and the down button
    // second.
    QAccessibleInterface *buttonIface = iface(f)->child(up ? 0 : 1);
    QCOMPARE(buttonIface->object(), button);
    QCOMPARE(buttonIface->role(), QAccessible::Button);
    QCOMPARE(buttonIface->text(QAccessible::Name), up ? u"Erhöhen"_s : u"Verringern"_s);
    QCOMPARE(iface(f)->childCount(), 2);

    if (byBus) {
        QVERIFY(buttonIface->actionInterface()->actionNames().contains(
            QAccessibleActionInterface::pressAction()));
        // Takes the way a screen reader takes, through the action interface, with no mouse event;
        // the other branch clicks the tool button itself. The checks that follow are shared.
        buttonIface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    } else {
        QTest::mouseClick(button, Qt::LeftButton);
    }
    QCOMPARE(f->Text(), stepped);
    QVERIFY(f->hasFocus());
    // A step leaves the new number fully selected, so the next digit typed would replace it.
    QCOMPARE(f->selectedText(), stepped);
    QCOMPARE(focused->Text(), u"5"_s); // the focus left it, so its exit check ran
}

void tst_Accessible::panelPressIsTheApply()
{
    // The interval field keeps the focus and a value outside its bounds.
    vcl::TSpinEdit *interval = field(u"SpinEdit7"_s);
    interval->setFocus(Qt::TabFocusReason);
    // The field's maximum is 1000. Had its exit check run before the apply, the timer would get
    // 1000 and the text would change, so 2000 in both places shows that it did not.
    interval->setText(u"2000"_s);
    // Created after setFocus(), so that the test's own change of focus is not among those examined
    // below.
    QSignalSpy focusChanges(qApp, &QApplication::focusChanged);
    QAccessibleActionInterface *actions = iface(Form2->ui->Panel1)->actionInterface();
    QVERIFY(actions);
    QCOMPARE(actions->actionNames(), QStringList { QAccessibleActionInterface::pressAction() });
    QCOMPARE(
        actions->keyBindingsForAction(QAccessibleActionInterface::pressAction()), QStringList());

    actions->doAction(QAccessibleActionInterface::pressAction());
    // Read as it stood: no exit check ran before the apply action.
    QCOMPARE(Form1->ui->Timer1->Interval(), 2000u);
    QVERIFY(Form1->ui->Timer1->Enabled());
    QVERIFY(Form1->isVisible());
    QVERIFY(!Form2->isVisible());
    QCOMPARE(interval->Text(), u"2000"_s);
    // The focus only left with the window: nothing in it took the focus.
    for (const QList<QVariant> &change : focusChanges) {
        // The signal's second argument is the widget that has the focus now. It is null when the
        // focus leaves the application's windows, which is allowed here.
        const auto *now = change.at(1).value<QWidget *>();
        QVERIFY(!now || now->window() != Form2);
    }
}

void tst_Accessible::announcements_data()
{
    QTest::addColumn<QStringList>("keys"); // into the first field, its "1" selected
    QTest::addColumn<QList<int>>("values");

    // The selected "1" is replaced by the first key, so "4" gives 4 and not 14.
    QTest::newRow("a digit") << QStringList { u"4"_s } << QList<int> { 4 };
    // Typing is not limited to the maximum: 42 is announced although the field ends at 5.
    QTest::newRow("two digits") << QStringList { u"4"_s, u"2"_s } << QList<int> { 4, 42 };
    // After "-" the text is no integer and reads 0, a change from 1; "7" then completes -7.
    QTest::newRow("a lone sign reads the minimum")
        << QStringList { u"-"_s, u"7"_s } << QList<int> { 0, -7 };
    // Home drops the selection and puts the cursor in front, so the text becomes "01". It still
    // reads 1, and an unchanged value is not announced.
    QTest::newRow("a leading zero changes no value")
        << QStringList { u"Home"_s, u"0"_s } << QList<int> {};
    QTest::newRow("Up") << QStringList { u"Up"_s } << QList<int> { 2 };
    // The 9 is announced as typed; Up then steps and limits in one go, so only 5 follows, with no
    // 10 in between.
    QTest::newRow("Up from above the maximum")
        << QStringList { u"9"_s, u"Up"_s } << QList<int> { 9, 5 };
}

void tst_Accessible::announcements()
{
    QFETCH(QStringList, keys);
    QFETCH(QList<int>, values);

    vcl::TSpinEdit *f = field(u"SpinEdit1"_s);
    QVERIFY(f->hasFocus());
    // init() turned the event loop while the handler was installed, so whatever arrived then is
    // dropped before the keys are sent.
    g_announced.clear();
    for (const QString &k : keys) {
        // "Home" and "Up" stand for the keys of that name; any other entry is typed as text.
        if (k == u"Home"_s)
            person::key(Form2->windowHandle(), Qt::Key_Home);
        else if (k == u"Up"_s)
            person::key(Form2->windowHandle(), Qt::Key_Up);
        else
            person::type(Form2->windowHandle(), k);
    }
    QCOMPARE(valuesAnnounced(f), values);
}

void tst_Accessible::focusIsAnnouncedOnTheField()
{
    // Reads the list anew at each call, so it can be used again after the list has been emptied.
    // Exactly one entry is expected each time, which also rules out an announcement on an inner
    // button.
    const auto focusedObjects = [] {
        QList<QObject *> objects;
        for (const Announcement &a : g_announced) {
            if (a.type == QAccessible::Focus)
                objects << a.object;
        }
        return objects;
    };
    person::key(Form2->windowHandle(), Qt::Key_Tab);
    QCOMPARE(focusedObjects(), QList<QObject *> { field(u"SpinEdit2"_s) });

    // A press on another field's button moves the focus there first, then steps.
    g_announced.clear();
    vcl::TSpinEdit *blue = field(u"SpinEdit6"_s);
    iface(blue)->child(1)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(focusedObjects(), QList<QObject *> { blue });
    // The field starts at 5 and child 1 is its down button, so one step gives 4, announced once.
    QCOMPARE(valuesAnnounced(blue), QList<int> { 4 });
    QVERIFY(iface(blue)->state().focused);
    QVERIFY(!iface(field(u"SpinEdit2"_s))->state().focused);
}

void tst_Accessible::textAsTheFieldHoldsIt()
{
    vcl::TSpinEdit *f = field(u"SpinEdit7"_s);
    f->setFocus(Qt::TabFocusReason);
    QAccessibleInterface *i = iface(f);
    QAccessibleTextInterface *text = i->textInterface();
    QAccessibleEditableTextInterface *edit = i->editableTextInterface();
    QVERIFY(text && edit);
    QVERIFY(i->state().editable);
    QCOMPARE(text->characterCount(), 2);
    QCOMPARE(text->text(0, 2), u"10"_s);
    int start = -1, end = -1;
    QCOMPARE(text->selectionCount(), 1); // arriving by Tab selects the whole text
    text->selection(0, &start, &end);
    QCOMPARE(std::pair(start, end), std::pair(0, 2));

    // Offsets count from 0 and the end is exclusive, so 1 to 2 covers just the "0" of "10". The
    // first argument is the index of the selection.
    text->setSelection(0, 1, 2);
    QCOMPARE(f->selectedText(), u"0"_s);
    // Takes away the highlighting and leaves the text in place.
    text->removeSelection(0);
    QCOMPARE(text->selectionCount(), 0);
    text->setCursorPosition(1);
    QCOMPARE(f->cursorPosition(), 1);

    // Edits through the bus are taken as they come, like pasted text.
    edit->insertText(1, u"a"_s);
    QCOMPARE(f->Text(), u"1a0"_s);
    // "1a0" is no integer, so the value falls back to this field's minimum of 1; the leading digit
    // is not what is read.
    QCOMPARE(f->Value(), 1);
    // Replaces the one character at offset 1, turning "1a0" into "120".
    edit->replaceText(1, 2, u"2"_s);
    QCOMPARE(f->Text(), u"120"_s);
    // An end beyond the text is cut to its length, so this empties the field. The insert at offset
    // 5 of the empty text below likewise lands at its end.
    edit->deleteText(0, 99);
    QCOMPARE(f->Text(), QString());
    edit->insertText(5, u"7"_s);
    QCOMPARE(f->Text(), u"7"_s);
}

void tst_Accessible::characterRects_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("cursor");

    QTest::newRow("short") << u"123"_s << 0;
    // Sixty digits are wider than the field, and the cursor at the end scrolls the first ones out
    // of view, so the rectangles must follow the scrolling.
    QTest::newRow("long, scrolled to its end") << QString(60, u'8') << 60;
}

void tst_Accessible::characterRects()
{
    QFETCH(QString, text);
    QFETCH(int, cursor);

    vcl::TSpinEdit *f = field(u"SpinEdit7"_s);
    f->setFocus(Qt::TabFocusReason);
    f->setText(text);
    f->setCursorPosition(cursor);
    QAccessibleTextInterface *t = iface(f)->textInterface();
    // The offset just behind the last character belongs to no character and gives an empty
    // rectangle.
    QCOMPARE(t->characterRect(int(text.size())), QRect());
    int seen = 0;
    for (int offset = 0; offset < text.size(); ++offset) {
        const QRect r = t->characterRect(offset);
        QVERIFY(!r.isEmpty());
        // Two pixels in from the left edge at half height. A point in the right half of a
        // character would count as the cursor position after it, and the comparison below would be
        // off by one.
        const QPoint inside = r.topLeft() + QPoint(2, r.height() / 2);
        // Rectangles are in screen coordinates and textRect() in the field's own, hence the
        // mapping. Characters out of sight still have a rectangle but cannot be hit.
        if (!f->textRect().contains(f->mapFromGlobal(inside)))
            continue; // scrolled out of sight
        ++seen;
        // Where the field itself puts the character, and back.
        QCOMPARE(f->cursorPositionAt(f->mapFromGlobal(inside)), offset);
        QCOMPARE(t->offsetAtPoint(inside), offset);
    }
    // Guards against a pass in which each character was skipped as out of sight and nothing was
    // compared. All three digits of "123" have to be seen.
    QVERIFY(seen >= 3);
    QCOMPARE(t->offsetAtPoint(f->mapToGlobal(QPoint(0, 0))), -1); // the border
}

// Creates no application object, so the tests can bring up a fresh one for each row.
QTEST_APPLESS_MAIN(tst_Accessible)
#include "tst_accessible.moc"
