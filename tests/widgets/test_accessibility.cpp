// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

// Assistive tools read the main window, the briefings and the end dialogs as the player sees them, and hear of a change only when what the player sees has changed.
#include "dialogs/about.h"
#include "main_window/dialog_references.h"
#include "main_window/form1.h"
#include "platform/bit_button.h"
#include "platform/dock_area.h"
#include "platform/gauge.h"
#include "platform/image.h"
#include "platform/label.h"
#include "platform/memo.h"
#include "platform/panel.h"

#include "accessibility.h"
#include "battle.h"
#include "game_test.h"

#include <QMenuBar>

#include <memory>

namespace {

using test::accessible;

// "role name", one line for each child of the object's interface, in order.
QStringList accessibleChildren(QObject *object)
{
    QStringList lines;
    QAccessibleInterface *parent = accessible(object);
    for (int i = 0; i < parent->childCount(); ++i) {
        QAccessibleInterface *child = parent->child(i);
        // An object without a name gives an empty second part, so its line ends in a space, as in
        // "MenuBar ".
        lines << QStringLiteral("%1 %2").arg(qAccessibleRoleString(child->role()), child->text(QAccessible::Name));
    }
    return lines;
}

// Reads the new value out of each recorded value change, in the order announced. The cast relies
// on the filter: Qt carries ValueChanged in a QAccessibleValueChangeEvent, and the base event
// class has no value().
QList<int> announcedValues(QObject *object)
{
    QList<int> values;
    for (QAccessibleEvent *event : test::announcements(object, QAccessible::ValueChanged))
        values << static_cast<QAccessibleValueChangeEvent *>(event)->value().toInt();
    return values;
}

} // namespace

// Qt Test calls init() and cleanup() around each test function and again around each data row, so
// no row sees the gauge, counters or announcements left by the one before.
class TestAccessibility : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::Game> m_game;

private Q_SLOTS:
    // A failure here makes Qt Test skip the test functions, which would otherwise find nothing
    // announced and mislead.
    void initTestCase()
    {
        test::setGameTitle();
        QVERIFY(test::switchOnAccessibility());
    }
    void init()
    {
        m_game = std::make_unique<test::Game>();
        // Building the game can itself announce changes; dropping them here lets a test count from
        // zero.
        test::forgetAnnouncements();
    }
    void cleanup()
    {
        m_game.reset();
        test::forgetAnnouncements();
    }

    void mainWindowIsTheApplicationFrame()
    {
        // Read as a screen reader reads it: shown, as start-up shows it (Qt 6.11
        // names no hidden window).
        Form1->show();
        QAccessibleInterface *window = accessible(Form1);
        QCOMPARE(window->role(), QAccessible::Window);
        QCOMPARE(window->text(QAccessible::Name), test::gameTitle());
        QCOMPARE(accessibleChildren(Form1), (QStringList{"MenuBar ", "Client "}));
        QCOMPARE(accessibleChildren(Form1->MainMenu1), QStringList{"MenuItem Igra"});
        QStringList battlefield{"Client Bojiste"};
        // The targets are read by number, 1 to 20, ahead of the gauge and the panel, so a change
        // in child order fails here even when the names stay right.
        for (int k = 1; k <= 20; ++k)
            battlefield << QStringLiteral("Client Cilj %1").arg(k);
        battlefield << "ProgressBar Napredak kampanje" << "Pane Statusna tabla";
        QCOMPARE(accessibleChildren(Form1->Client), battlefield);
        // Its own behaviour stays a dialog's: Enter reaches the default button.
        QVERIFY(Form1->BitBtn1->isDefault());
        // Every other window is a dialog.
        for (QWidget *dialog : {static_cast<QWidget *>(briefingForm(1)), static_cast<QWidget *>(briefingForm(24)),
                                static_cast<QWidget *>(Form26), static_cast<QWidget *>(Form27),
                                static_cast<QWidget *>(AboutBox)})
            QCOMPARE(accessible(dialog)->role(), QAccessible::Dialog);
    }

    void gaugeIsAProgressBarOfThePercentage_data()
    {
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("progress");
        QTest::addColumn<int>("percent");
        QTest::newRow("start") << 100 << 0 << 0;
        // One tick of 1440 is 0.07%, read as 0; a whole battle of 60 ticks is 4.17%, read as 4.
        QTest::newRow("one tick") << 1440 << 1 << 0;
        QTest::newRow("one battle") << 1440 << 60 << 4;
        QTest::newRow("twelve battles") << 1440 << 720 << 50;
        QTest::newRow("campaign") << 1440 << 1440 << 100;
    }
    void gaugeIsAProgressBarOfThePercentage()
    {
        QFETCH(int, maximum);
        QFETCH(int, progress);
        QFETCH(int, percent);
        Form1->Gauge1->setMaxValue(maximum);
        Form1->Gauge1->setProgress(progress);
        QAccessibleInterface *gauge = accessible(Form1->Gauge1);
        QCOMPARE(gauge->role(), QAccessible::ProgressBar);
        QCOMPARE(gauge->text(QAccessible::Name), QStringLiteral("Napredak kampanje"));
        // The second percent sign is not followed by a digit, so arg() leaves it in place: 4 gives
        // "4%".
        QCOMPARE(gauge->text(QAccessible::Value), QStringLiteral("%1%").arg(percent));
        QAccessibleValueInterface *value = gauge->valueInterface();
        QVERIFY(value);
        QCOMPARE(value->currentValue().toInt(), percent);
        QCOMPARE(value->minimumValue().toInt(), 0);
        // The range is that of the percentage, not of the gauge: with a maximum of 1440 the
        // interface still reports 0 to 100.
        QCOMPARE(value->maximumValue().toInt(), 100);
    }

    void panelReadsLeftToRight()
    {
        Form1->Nova1Click();
        // A number is read together with its caption although the label's own text is the bare
        // number: Label13 holds "0" and reads "Borbeni sati: 0".
        const QStringList expected{"StaticText Misija 1: Unistenje terorista",
                                   "StaticText Teritorija: Kaspijska regija",
                                   "StaticText Tajmer interval: 1000",
                                   "Client Zastava Belorusije",
                                   "Button Napad",
                                   "Client Zastava Jugoslavije",
                                   "Button Nazad",
                                   "Client Zastava Rusije",
                                   "StaticText Statisticki podaci:",
                                   "StaticText Oboreno: 0",
                                   "StaticText Pobede: 0",
                                   "StaticText Borbeni sati: 0"};
        QCOMPARE(accessibleChildren(Form1->Panel1), expected);
        // Left to right on the screen, and every child knows its place.
        QAccessibleInterface *panel = accessible(Form1->Panel1);
        for (int i = 0; i < panel->childCount(); ++i) {
            QAccessibleInterface *child = panel->child(i);
            QCOMPARE(child->parent()->object(), static_cast<QObject *>(Form1->Panel1));
            // indexOfChild() must undo child(i), since assistive tools use it to step from one
            // sibling to the next. Equal left edges are accepted below, so items stacked in one
            // column pass.
            QCOMPARE(panel->indexOfChild(child), i);
            if (i > 0)
                QVERIFY2(child->rect().left() >= panel->child(i - 1)->rect().left(),
                         qPrintable(child->text(QAccessible::Name)));
        }
        // The numbers keep their captions as they change.
        Form1->BitBtn1Click();
        // The handlers are called directly instead of waiting for the timers. The spawner has to
        // come first: without a target on show visibleSlot() is 0 and there is nothing to click.
        Form1->Timer1Timer();
        Form1->slot(test::visibleSlot())->click();
        Form1->Timer2Timer();
        // Skips the nine entries before the counters, from the mission title to "Statisticki
        // podaci:". One hit and one clock tick give 1, 0 and 1.
        QCOMPARE(accessibleChildren(Form1->Panel1).mid(9),
                 (QStringList{"StaticText Oboreno: 1", "StaticText Pobede: 0", "StaticText Borbeni sati: 1"}));
    }

    void reportIsTheTextBoxContent_data()
    {
        QTest::addColumn<int>("index"); // 1 to 24 missions, 25 victory, 26 defeat
        QTest::newRow("Misija 1") << 1;
        QTest::newRow("misija 9") << 9;
        QTest::newRow("Misija 24") << 24;
        QTest::newRow("Pobeda") << 25;
        QTest::newRow("Poraz") << 26;
    }
    void reportIsTheTextBoxContent()
    {
        QFETCH(int, index);
        // briefingForm() serves 1 to 24; the two end dialogs have forms of their own, and 25 and
        // 26 are numbers used just by this test.
        platform::Form *dialog = index <= 24 ? briefingForm(index) : index == 25 ? Form26 : Form27;
        auto *memo = dialog->findChild<platform::Memo *>(QStringLiteral("Memo1"));
        QAccessibleInterface *box = accessible(memo);
        QCOMPARE(box->role(), QAccessible::EditableText);
        QVERIFY(box->state().readOnly);
        QCOMPARE(box->text(QAccessible::Name), QStringLiteral("Izvestaj"));
        // Seven lines mean six line breaks; a trailing break would count as an eighth, empty line.
        QCOMPARE(box->text(QAccessible::Value).split(u'\n').size(), 7);
        QCOMPARE(box->text(QAccessible::Value), memo->toPlainText());
        QAccessibleTextInterface *text = box->textInterface();
        QVERIFY(text);
        // The text interface is a second way to the same report, and both must agree with what the
        // memo shows. The end offset is exclusive, so characterCount() takes in the last
        // character.
        QCOMPARE(text->text(0, text->characterCount()), memo->toPlainText());
    }

    void gaugeAnnouncesOnlyANewPercentage()
    {
        // The clock ticks at which the first battle's gauge reaches 1% to 4%
        // of the campaign's 1440 ticks; no other tick changes what it shows.
        const QList<int> expectedTicks{15, 29, 44, 58};
        Form1->Nova1Click();
        Form1->BitBtn1Click();
        // Starting the campaign and the battle may announce changes too; from here on the record
        // holds the clock's alone.
        test::forgetAnnouncements();
        QList<int> ticks;
        // The judge, Timer3Timer, is left out on purpose of the count: with no hits it would find
        // the battle lost, and the defeat dialog's button empties the gauge, adding a 0 to the
        // values.
        for (int tick = 1; tick <= rules::battleLength; ++tick) {
            // The record keeps growing through the loop, so a tick is noted when the count rises
            // during it, and the full list can still be compared afterwards.
            const auto before = announcedValues(Form1->Gauge1).size();
            Form1->Timer2Timer();
            if (announcedValues(Form1->Gauge1).size() > before)
                ticks << tick;
        }
        QCOMPARE(ticks, expectedTicks);
        QCOMPARE(announcedValues(Form1->Gauge1), (QList<int>{1, 2, 3, 4}));
        // Each clock tick changes the hours the panel shows, and says so once.
        QCOMPARE(test::announcements(Form1->Label13, QAccessible::NameChanged).size(), rules::battleLength);
        // "Nova" empties the gauge only after a lost campaign; here it shows 4% and drops to 0%.
        test::forgetAnnouncements();
        Form1->Gauge1->setProgress(0);
        QCOMPARE(announcedValues(Form1->Gauge1), QList<int>{0});
    }

    void unchangedTextsAreNotAnnounced()
    {
        Form1->Nova1Click();
        // "Nova" has set the texts by now, so whatever is recorded next comes from "Napad".
        test::forgetAnnouncements();
        // "Napad" writes "0" and the interval over the same texts.
        Form1->BitBtn1Click();
        QCOMPARE(Form1->Label13->text(), QStringLiteral("0"));
        QVERIFY(test::announcements(Form1->Label13, QAccessible::NameChanged).isEmpty());
        QVERIFY(test::announcements(Form1->Label11, QAccessible::NameChanged).isEmpty());
        // A hit changes the count, and is announced with its caption.
        Form1->Timer1Timer();
        Form1->slot(test::visibleSlot())->click();
        const auto hits = test::announcements(Form1->Label9, QAccessible::NameChanged);
        QCOMPARE(hits.size(), 1);
        QCOMPARE(hits.first()->accessibleInterface()->text(QAccessible::Name), QStringLiteral("Oboreno: 1"));
    }

    void menuBarFocusIsAnnounced()
    {
        Form1->show();
        // Qt gives a widget keyboard focus only in the active window, so the keys must wait for
        // it.
        QVERIFY(QTest::qWaitForWindowActive(Form1));
        test::forgetAnnouncements();
        // The key goes to the window rather than to a chosen widget, so Qt's own routing decides
        // who receives it, as with a real key press.
        QTest::keyClick(Form1->windowHandle(), Qt::Key_F10);
        const auto onMenu = test::announcements(Form1->MainMenu1, QAccessible::Focus);
        QCOMPARE(onMenu.size(), 1);
        // The event is recorded for the menu bar, but its interface is the item inside it, which
        // is what a screen reader speaks.
        QAccessibleInterface *item = onMenu.first()->accessibleInterface();
        QCOMPARE(item->role(), QAccessible::MenuItem);
        QCOMPARE(item->text(QAccessible::Name), QStringLiteral("Igra"));
        test::forgetAnnouncements();
        QTest::keyClick(Form1->windowHandle(), Qt::Key_Escape);
        // Leaving the menu must announce the window again, or a screen reader would stay on
        // "Igra".
        QCOMPARE(test::announcements(Form1, QAccessible::Focus).size(), 1);
        Form1->hide();
    }
};

// Supplies main() with an application object and runs the slots in the order declared. The moc
// output is included below because the Q_OBJECT class is defined in this source file, not in a
// header.
QTEST_MAIN(TestAccessibility)
#include "test_accessibility.moc"
