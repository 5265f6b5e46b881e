// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

// Start-up creates every window once, in order, and lays out the main window as designed.
#include "app/roster.h"
#include "dialogs/about.h"
#include "dialogs/help.h"
#include "main_window/dialog_references.h"
#include "main_window/form1.h"
#include "platform/bit_button.h"
#include "platform/dock_area.h"
#include "platform/gauge.h"
#include "platform/image.h"
#include "platform/label.h"
#include "platform/panel.h"
#include "platform/timer.h"

#include "game_test.h"

#include <QMenu>
#include <QMenuBar>
#include <QTextBrowser>
#include <QWindow>

#include <memory>

namespace {

// Shows the main window with a client area (below the menu bar) of the given size.
void showWithClientSize(QSize client)
{
    // The window is shown and exposed before it is measured, because the menu bar's real height is
    // only read once the window system has laid the window out.
    Form1->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
    // The window's own size includes the menu bar, so its height is added to reach the wanted
    // client area: a 22-pixel bar turns 536 x 329 into a window of 536 x 351.
    Form1->resize(client + QSize(0, Form1->MainMenu1->height()));
    // The new size reaches the client area through layout events, so the check polls instead of
    // comparing once.
    QTRY_COMPARE(Form1->Client->size(), client);
}

} // namespace

// Qt Test runs the slots in the order they are declared, and the order matters here. The tests
// down to menuTimersAndDefaults share m_game and the one Form1 it made, including whatever size an
// earlier test left it at. That test then releases the game, so a slot placed after it must build
// its own app::Roster before it touches Form1 or another window. A slot whose name ends in _data
// fills the table for the test it is named after, which runs once for each row.
class TestStartup : public QObject
{
    Q_OBJECT

    // One game for the tests that only look at it; tests that need their own start-up make it.
    std::unique_ptr<test::Game> m_game;

private Q_SLOTS:
    void initTestCase()
    {
        // The title is set before the game is made; later checks compare Form1's caption and the
        // error box's title with it.
        test::setGameTitle();
        m_game = std::make_unique<test::Game>();
    }
    void cleanupTestCase()
    {
        // Usually empty by now, and resetting an empty pointer does nothing. It still releases the
        // game when menuTimersAndDefaults was not run or stopped early.
        m_game.reset();
    }

    void rosterInCreationOrder()
    {
        const auto &windows = m_game->roster.windows();
        // Form1 to Form27 and AboutBox make 28. A wrong count ends the test here, before the fixed
        // positions below are used.
        QCOMPARE(int(windows.size()), 28);
        QStringList names, captions;
        for (const auto &window : windows) {
            // Names and captions are gathered into lists so that one comparison covers both
            // content and order.
            names << window->objectName();
            captions << window->windowTitle();
        }
        QStringList expectedNames{"Form1"};
        QStringList expectedCaptions{test::gameTitle()};
        for (int n = 2; n <= 27; ++n)
            expectedNames << QStringLiteral("Form%1").arg(n);
        // Missions 1 to 24 belong to Form2 to Form25, so mission n sits at index n of the roster.
        // Mission 9 is the exception in spelling: its caption begins with a small letter.
        for (int mission = 1; mission <= 24; ++mission)
            expectedCaptions << (mission == 9 ? QStringLiteral("misija 9") : QStringLiteral("Misija %1").arg(mission));
        expectedCaptions << "Pobeda" << "Poraz" << "Autor";
        expectedNames << "AboutBox";
        QCOMPARE(names, expectedNames);
        QCOMPARE(captions, expectedCaptions);
        // Every reference points at its window, and nothing is shown yet.
        QCOMPARE(windows.front().get(), static_cast<platform::Form *>(Form1));
        QCOMPARE(platform::Form::mainForm(), static_cast<platform::Form *>(Form1));
        QCOMPARE(briefingForm(1), windows.at(1).get());
        QCOMPARE(briefingForm(24), windows.at(24).get());
        QCOMPARE(Form26, windows.at(25).get());
        QCOMPARE(Form27, windows.at(26).get());
        QCOMPARE(static_cast<platform::Form *>(AboutBox), windows.at(27).get());
        for (const auto &window : windows)
            QVERIFY(!window->isVisible());
        QVERIFY(m_game->script.errorTexts.isEmpty());
        QCOMPARE(ShotDown + BattleHits + CombatHours + Victories, 0);
        // No title bar offers minimise or maximise; every one keeps its close box.
        for (const auto &window : windows) {
            // The first check covers the form's own setting, the next two the Qt window flags that
            // have to agree with it.
            QCOMPARE(window->borderIcons(), platform::BorderIcons(platform::BorderIcon::SystemMenu));
            QVERIFY(window->windowFlags() & Qt::WindowCloseButtonHint);
            QVERIFY(!(window->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        }
    }

    // Must run before the tests that call showWithClientSize, since they resize the shared Form1
    // and this one looks at the size start-up gave it.
    void restoredWindowHasTheDesignedClientArea()
    {
        // 536 x 329 below the menu bar, whatever height the menu bar really has.
        Form1->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form1));
        QCOMPARE(Form1->Client->size(), QSize(536, 329));
        // QRect::bottom() is the last row inside the rectangle, so the client area begins one
        // below it.
        QCOMPARE(Form1->Client->y(), Form1->MainMenu1->geometry().bottom() + 1);
        // The last of 329 rows, counted from 0: the panel begins at 252 and is 77 high, and 252 +
        // 77 - 1 = 328.
        QCOMPARE(Form1->Panel1->geometry().bottom(), 328);
        Form1->hide();
    }

    void mainWindowLayout_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QRect>("geometry"); // width 0: sized to its text
        QTest::addColumn<bool>("visible");
        QTest::addColumn<QString>("text");
        // At the designed client size of 536 x 329.
        QTest::newRow("Image1") << "Image1" << "Client" << QRect(0, 0, 536, 232) << true << "";
        // The three docked controls fill the client height exactly: 232 for the picture, 20 for
        // the gauge and 77 for the panel make 329.
        QTest::newRow("Gauge1") << "Gauge1" << "Client" << QRect(0, 232, 536, 20) << true << "";
        QTest::newRow("Panel1") << "Panel1" << "Client" << QRect(0, 252, 536, 77) << true << "";
        QTest::newRow("Label1") << "Label1" << "Panel1" << QRect(16, 8, 0, 13) << false << "Misija 1: Unistenje terorista";
        QTest::newRow("Label2") << "Label2" << "Panel1" << QRect(48, 24, 0, 13) << false << "Teritorija: Kaspijska regija";
        QTest::newRow("Label3") << "Label3" << "Panel1" << QRect(48, 40, 0, 13) << false << "Tajmer interval:";
        // At x 656 this label lies beyond the 536-pixel client width. It still counts as visible,
        // because isVisible() tells whether a widget is shown, not whether its parent clips it.
        QTest::newRow("Label5") << "Label5" << "Panel1" << QRect(656, 8, 0, 13) << true << "Statisticki podaci:";
        QTest::newRow("Label6") << "Label6" << "Panel1" << QRect(664, 24, 0, 13) << true << "Oboreno:";
        QTest::newRow("Label7") << "Label7" << "Panel1" << QRect(664, 40, 0, 13) << true << "Pobede:";
        QTest::newRow("Label8") << "Label8" << "Panel1" << QRect(656, 56, 0, 13) << true << "Borbeni sati:";
        QTest::newRow("Label9") << "Label9" << "Panel1" << QRect(736, 24, 0, 13) << true << "0";
        QTest::newRow("Label10") << "Label10" << "Panel1" << QRect(736, 40, 0, 13) << true << "0";
        QTest::newRow("Label13") << "Label13" << "Panel1" << QRect(736, 56, 0, 13) << true << "0";
        QTest::newRow("Label11") << "Label11" << "Panel1" << QRect(168, 40, 0, 13) << false << "1000";
        QTest::newRow("Image22") << "Image22" << "Panel1" << QRect(232, 3, 81, 72) << true << "";
        QTest::newRow("Image23") << "Image23" << "Panel1" << QRect(392, 3, 81, 72) << true << "";
        QTest::newRow("Image24") << "Image24" << "Panel1" << QRect(552, 3, 81, 72) << true << "";
        QTest::newRow("BitBtn1") << "BitBtn1" << "Panel1" << QRect(315, 32, 75, 25) << true << "Napad";
        QTest::newRow("BitBtn2") << "BitBtn2" << "Panel1" << QRect(475, 32, 75, 25) << true << "Nazad";
        // Target slots 1 to 20 (Image2 to Image21), five to a row.
        const std::array<QPoint, 20> corners{{{40, 32},  {184, 32},  {328, 32},  {472, 32},  {616, 32},
                                              {40, 128}, {184, 128}, {328, 128}, {472, 128}, {616, 128},
                                              {40, 224}, {184, 224}, {328, 224}, {472, 224}, {616, 224},
                                              {40, 320}, {184, 320}, {328, 320}, {472, 320}, {616, 320}}};
        // Slot k is the control Image(k + 1), and its corner is at index k - 1. Slot 8, for
        // instance, is Image9 at (328, 128), third in the second row. Columns are 144 apart and
        // rows 96.
        for (int k = 1; k <= 20; ++k) {
            const QString name = QStringLiteral("Image%1").arg(k + 1);
            QTest::newRow(qPrintable(name)) << name << "Client" << QRect(corners[k - 1], QSize(129, 81)) << false
                                            << "";
        }
    }
    void mainWindowLayout()
    {
        QFETCH(QString, name);
        QFETCH(QString, parent);
        QFETCH(QRect, geometry);
        QFETCH(bool, visible);
        QFETCH(QString, text);
        // Repeated for each row, so a row does not depend on the size an earlier one left behind.
        showWithClientSize(QSize(536, 329));
        // The search goes through all descendants, so finding the control says nothing about where
        // it sits; the parent is compared separately.
        auto *control = Form1->findChild<QWidget *>(name);
        QVERIFY(control);
        QCOMPARE(control->parentWidget()->objectName(), parent);
        // Positions are relative to the parent, so Label1 at (16, 8) is measured from the panel's
        // corner, not the window's.
        QCOMPARE(control->pos(), geometry.topLeft());
        // A label's width depends on the font in use, so a row with width 0 fixes only the height.
        if (geometry.width() > 0)
            QCOMPARE(control->size(), geometry.size());
        else
            QCOMPARE(control->height(), geometry.height());
        QCOMPARE(control->isVisible(), visible);
        // Only labels and buttons show the text column; for pictures, the gauge and the panel both
        // casts give null and the text is not compared.
        if (auto *label = qobject_cast<QLabel *>(control)) {
            QCOMPARE(label->text(), text);
            // Sized to its text: nothing of it is cut off.
            QVERIFY(label->width() >= label->fontMetrics().horizontalAdvance(text));
        }
        if (auto *button = qobject_cast<QAbstractButton *>(control)) {
            QCOMPARE(button->text(), text);
            // Both buttons start out visible but disabled.
            QVERIFY(!button->isEnabled());
        }
        // Asked of every row, pictures included, because assistive tools have only this name to
        // announce.
        QVERIFY(!control->accessibleName().isEmpty());
    }

    void dockingFollowsTheWindow()
    {
        showWithClientSize(QSize(1280, 900));
        // The gauge (20) and the panel (77) keep their heights at the bottom, 97 together, and the
        // picture takes the remaining 803 rows.
        QCOMPARE(Form1->Image1->geometry(), QRect(0, 0, 1280, 900 - 97));
        QCOMPARE(Form1->Gauge1->geometry(), QRect(0, 900 - 97, 1280, 20));
        QCOMPARE(Form1->Panel1->geometry(), QRect(0, 900 - 77, 1280, 77));
        // Slots and panel contents keep their places.
        QCOMPARE(Form1->slot(20)->pos(), QPoint(616, 320));
        QCOMPARE(Form1->Label9->pos(), QPoint(736, 24));
        // Stacking: background lowest, then the slots, the gauge, the panel.
        const QObjectList order = Form1->Client->children();
        // Qt keeps sibling widgets in stacking order in the parent's child list, so a higher index
        // is drawn on top.
        const auto at = [&](QObject *control) { return order.indexOf(control); };
        QVERIFY(at(Form1->Image1) < at(Form1->slot(1)));
        QVERIFY(at(Form1->slot(20)) < at(Form1->Gauge1));
        QVERIFY(at(Form1->Gauge1) < at(Form1->Panel1));
    }

    // Has to stay the last test that uses m_game, because it releases the game at its end.
    void menuTimersAndDefaults()
    {
        QCOMPARE(Form1->MainMenu1->actions().size(), 1);
        QCOMPARE(Form1->Igra1->title(), QStringLiteral("Igra"));
        QCOMPARE(Form1->Nova1->text(), QStringLiteral("Nova"));
        QCOMPARE(Form1->Nova1->shortcut(), QKeySequence(Qt::Key_F2));
        QCOMPARE(Form1->Izlaz1->text(), QStringLiteral("Izlaz"));
        QCOMPARE(Form1->Izlaz1->shortcut(), QKeySequence(Qt::Key_F12));
        QCOMPARE(Form1->Timer1->interval(), 1000u);
        QCOMPARE(Form1->Timer2->interval(), 1000u);
        QCOMPARE(Form1->Timer3->interval(), 1u);
        for (platform::Timer *timer : {Form1->Timer1, Form1->Timer2, Form1->Timer3})
            QVERIFY(!timer->isEnabled());
        QVERIFY(Form1->BitBtn1->isDefault());
        // Tab leads from the first button straight to the second.
        QCOMPARE(Form1->BitBtn1->nextInFocusChain(), static_cast<QWidget *>(Form1->BitBtn2));
        QCOMPARE(Form1->Gauge1->percentDone(), 0);
        QCOMPARE(Form1->Gauge1->maxValue(), 100);
        // Every picture of the start has loaded.
        QCOMPARE(Form1->Image1->picture().kind(), picture::Kind::Bitmap);
        for (int k = 1; k <= 20; ++k)
            QCOMPARE(Form1->slot(k)->picture().kind(), picture::Kind::Metafile);
        for (platform::Image *flag : {Form1->Image22, Form1->Image23, Form1->Image24})
            QCOMPARE(flag->picture().kind(), picture::Kind::Bitmap);
        QVERIFY(!Form1->windowIcon().isNull());
        Form1->hide();
        // The rest of the tests make their own start-up.
        m_game.reset();
    }

    // Each picture file of the start missing in turn: one error box, and
    // every load after it (and the seeding) skipped.
    void missingStartFile_data()
    {
        // Each row removes one file, and the columns say what had loaded before it was needed. The
        // rows follow the loading order, so without Yugoslaviaf.bmp the background and targets are
        // there and one flag, Image22, is filled.
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("background");
        QTest::addColumn<bool>("targets");
        QTest::addColumn<int>("flags");
        QTest::newRow("Ikona.ico") << "Ikona.ico" << false << false << 0;
        QTest::newRow("1.bmp") << "1.bmp" << false << false << 0;
        QTest::newRow("Jetplane.wmf") << "Jetplane.wmf" << true << false << 0;
        QTest::newRow("Belarusf.bmp") << "Belarusf.bmp" << true << true << 0;
        QTest::newRow("Yugoslaviaf.bmp") << "Yugoslaviaf.bmp" << true << true << 1;
        QTest::newRow("Russiaf.bmp") << "Russiaf.bmp" << true << true << 2;
    }
    void missingStartFile()
    {
        QFETCH(QString, file);
        QFETCH(bool, background);
        QFETCH(bool, targets);
        QFETCH(int, flags);
        test::GameFolder folder;
        // The file has to be gone before the Roster is constructed, because the pictures are
        // loaded during its construction.
        QVERIFY(folder.remove(file));
        // Created before the Roster so that it records the error box raised during start-up.
        // Locals are destroyed in reverse, so the windows go before the script and the folder.
        test::ModalScript script;
        // Puts the generator in a known state; finding 0 again at the end shows that start-up did
        // not reach the seeding.
        TargetRandom.seed(0);
        app::Roster roster;
        // Comparing with a list of one entry also proves that no second error followed.
        QCOMPARE(script.errorTexts, QStringList{QStringLiteral("Cannot open file %1.").arg(file)});
        QCOMPARE(script.errorTitles, QStringList{test::gameTitle()});
        QCOMPARE(Form1->Image1->picture().isEmpty(), !background);
        for (int k = 1; k <= 20; ++k)
            QCOMPARE(Form1->slot(k)->picture().isEmpty(), !targets);
        // Each negated isEmpty() counts as 0 or 1, so the sum is the number of flags loaded.
        QCOMPARE(!Form1->Image22->picture().isEmpty() + !Form1->Image23->picture().isEmpty()
                     + !Form1->Image24->picture().isEmpty(),
                 flags);
        // The generator was not seeded, and every other window still exists.
        QCOMPARE(TargetRandom.state(), 0u);
        QCOMPARE(int(roster.windows().size()), 28);
    }

    // The dialogs a campaign shows get their native windows once the main
    // window has been drawn, never before and never shown; the first showing
    // still opens with the focus on its first control, over the main window.
    void dialogsArePreparedOnceTheMainWindowIsDrawn()
    {
        test::GameFolder folder;
        test::ModalScript script;
        app::Roster roster;
        roster.prepareDialogs();
        // The request alone creates nothing. Qt sets this attribute when a widget gets its native
        // window, and here the main window has not been shown yet.
        QVERIFY(!briefingForm(1)->testAttribute(Qt::WA_WState_Created));
        // A known place, larger than the dialog, for the centring check at the end.
        Form1->setGeometry(100, 80, 900, 700);
        Form1->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form1));
        QList<platform::Form *> campaign{Form26, Form27};
        for (int mission = 1; mission <= 24; ++mission)
            campaign << briefingForm(mission);
        for (platform::Form *dialog : campaign) {
            // Preparation goes on while events are processed, so each dialog is waited for.
            QTRY_VERIFY(dialog->testAttribute(Qt::WA_WState_Created));
            // The transient parent is what keeps a dialog above the main window.
            QCOMPARE(dialog->windowHandle()->transientParent(), Form1->windowHandle());
            QVERIFY(!dialog->isVisible());
        }
        // AboutBox is not among the dialogs prepared ahead, so it has no native window yet.
        QVERIFY(!AboutBox->testAttribute(Qt::WA_WState_Created));

        QWidget *focused = nullptr;
        QPoint place;
        // Queued before the click because the handler runs while the dialog is open. It notes
        // focus and position first, as pressing the button ends the dialog, and the values are
        // compared after Nova1Click returns.
        script.queue([&](QWidget *dialog) {
            focused = dialog->focusWidget();
            place = dialog->pos();
            test::ModalScript::pressButton(dialog);
        });
        Form1->Nova1Click();
        QCOMPARE(script.shown, QStringList{"Misija 1"});
        QCOMPARE(focused, briefingForm(1)->findChild<QWidget *>("BitBtn1"));
        const QRect main = Form1->frameGeometry();
        // The 395 x 230 dialog is centred on the main window's frame. With a frame of 900 x 700 it
        // would be offset by 252 and 235, the halves rounded down.
        QCOMPARE(place, QPoint(main.left() + (main.width() - 395) / 2, main.top() + (main.height() - 230) / 2));
    }

    void brokenTargetPictureIsReportedOnce()
    {
        test::GameFolder folder;
        // The file exists but holds no metafile, so loading fails on its content and not on
        // opening it, which gives a different message from a missing file.
        QVERIFY(folder.write(QStringLiteral("Jetplane.wmf"), QByteArray(64, 'x')));
        test::ModalScript script;
        app::Roster roster;
        // One entry, although twenty slots show this picture.
        QCOMPARE(script.errorTexts, QStringList{"Metafile is not valid."});
        QVERIFY(Form1->slot(1)->picture().isEmpty());
    }

    void aboutBoxIsCompleteWhenShown()
    {
        test::GameFolder folder;
        test::ModalScript script;
        app::Roster roster;
        QCOMPARE(AboutBox->size(), QSize(298, 213));
        QCOMPARE(AboutBox->findChild<QLabel *>("ProductName")->text(), QStringLiteral("Naziv proizvoda: Brantek 2000"));
        QCOMPARE(AboutBox->findChild<QLabel *>("Version")->text(), QStringLiteral("Verzija: 1.0"));
        QCOMPARE(AboutBox->findChild<QLabel *>("Label1")->text(), QStringLiteral("Autor: Brantek tim"));
        QVERIFY(AboutBox->Comments->wordWrap());
        // At a width of 264 the wrapped text may be at most 52 pixels high.
        QVERIFY(AboutBox->Comments->heightForWidth(264) <= 39 + 13);
        // showModal() returns only after the dialog closes, so the click that closes it is queued
        // beforehand.
        script.queue([](QWidget *dialog) {
            QVERIFY(dialog->isVisible());
            dialog->findChild<QPushButton *>("OKButton")->click();
        });
        // Closing with OKButton yields Cancel; callers cannot tell it from a cancelled dialog.
        QCOMPARE(AboutBox->showModal(), platform::ModalResult::Cancel);
        QCOMPARE(script.shown, QStringList{"Autor"});
        QVERIFY(!AboutBox->isVisible());
    }

    void helpWindowIsDeclared()
    {
        test::GameFolder folder;
        app::Roster roster;
        // The help window is not one of the roster's windows: the test owns it, and as the later
        // local it is destroyed before the roster.
        TForm28 help;
        QCOMPARE(help.windowTitle(), QStringLiteral("Brantek 2000 - Pomoc"));
        QCOMPARE(help.Pomoc1->title(), QStringLiteral("Pomoc"));
        QVERIFY(help.WebBrowser1->toPlainText().isEmpty());
        QVERIFY(help.WebBrowser1->isReadOnly());
        // Shown first, so that being hidden afterwards can only come from the menu action.
        help.show();
        help.Izlaz1->trigger();
        QVERIFY(!help.isVisible());
    }
};

// Supplies main() with the application object that widgets need. The moc include below is required
// because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestStartup)
#include "test_startup.moc"
