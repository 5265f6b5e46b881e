// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

// The campaign's dialogs show the mission table and put each mission, victory or defeat on the main window.
#include "app/roster.h"
#include "dialogs/briefing.h"
#include "dialogs/ending.h"
#include "main_window/dialog_references.h"
#include "main_window/form1.h"
#include "platform/bit_button.h"
#include "platform/gauge.h"
#include "platform/image.h"
#include "platform/memo.h"
#include "picture/picture.h"

#include "battle.h"
#include "game_test.h"

#include <QScrollBar>
#include <qpa/qwindowsysteminterface.h>

#include <memory>

namespace {

// Takes the mission number counted from 1, as briefingForm() does. The cast gives the tests the
// dialog's own Label1, Label2 and BitBtn1; static_cast makes no check at run time, so
// briefingForm() must really return a TBriefingForm.
TBriefingForm *briefing(int mission)
{
    return static_cast<TBriefingForm *>(briefingForm(mission));
}

// Called with Form26 for victory and Form27 for defeat. Like briefing(), it relies on the caller
// to pass a form of the right type.
TEndingForm *ending(platform::Form *form)
{
    return static_cast<TEndingForm *>(form);
}

// True when the battlefield shows the picture of file `name`, pixel for pixel.
bool backgroundShows(const QString &name)
{
    // With no bitmap on the main window the answer is false and the file is not loaded. The
    // picture returned by loadPicture() is a temporary that lives until the end of the whole
    // expression, so its bitmap can still be read during the comparison.
    const QImage *shown = Form1->Image1->picture().bitmap();
    return shown && *shown == *picture::loadPicture(name).bitmap();
}

// Where the battle of `mission` stands once its briefing is up: the judge has
// just shown it after the previous win.
void reachBriefingOf(int mission, uint32_t interval)
{
    // Sets by hand what a won battle leaves behind, without playing one: both buttons enabled, the
    // interval, and one victory fewer than the mission's number, so 8 for mission 9.
    Form1->BitBtn1->setEnabled(true);
    Form1->BitBtn2->setEnabled(true);
    Form1->Timer1->setInterval(interval);
    Victories = mission - 1;
    // No interval is ever written as "old", so a test can tell whether "Start" has rewritten this
    // label. The "60" below serves the same end for the clock, which "Start" sets to "0".
    Form1->Label11->setCaption(QStringLiteral("old"));
    Form1->Label13->setCaption(QStringLiteral("60"));
}

// "Start" in the briefing of `mission`, as the player reaches it: mission 1's
// comes up at "Nova", which puts its row on the main window.
void startFromItsBriefing(int mission)
{
    if (mission == 1)
        Form1->Nova1Click();
    else
        briefing(mission)->showModal();
}

// The window system's word that `window` is now the active one. Newer Qt
// calls this handleFocusWindowChanged, older Qt handleWindowActivated.
template<typename Interface = QWindowSystemInterface>
void activateAsTheWindowSystemDoes(QWindow *window)
{
    using Now = typename Interface::SynchronousDelivery;
    // The check works because Interface is a template parameter: for a dependent name a missing
    // member makes the requires expression false, where for a fixed type it would be a compile
    // error. The branch not chosen is not instantiated, so either Qt compiles. Synchronous
    // delivery means that the change of active window has been handled when the call returns.
    if constexpr (requires { Interface::template handleFocusWindowChanged<Now>(window, Qt::ActiveWindowFocusReason); })
        Interface::template handleFocusWindowChanged<Now>(window, Qt::ActiveWindowFocusReason);
    else
        Interface::template handleWindowActivated<Now>(window, Qt::ActiveWindowFocusReason);
}

} // namespace

class TestCampaign : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::Game> m_game;

private Q_SLOTS:
    void initTestCase() { test::setGameTitle(); }
    void init()
    {
        // QtTest calls init() before every data row, so pictures removed or overwritten in
        // m_game->folder and answers left in the script do not reach the next row.
        m_game = std::make_unique<test::Game>();
        Form1->resize(800, 600);
    }
    void cleanup()
    {
        // Ends the old game here, after each row, even a failed one. Left to the assignment in
        // init(), the new Game would be built while the old one still existed.
        m_game.reset();
    }

    // Every briefing answers to its own reference, and its "Start", the
    // default button, closes it and puts its mission on the main window: the
    // mission's number and picture, and the spawner's interval.
    void everyBriefingStartsItsMission_data()
    {
        QTest::addColumn<int>("mission");
        for (int mission = 1; mission <= 24; ++mission)
            QTest::newRow(qPrintable(QStringLiteral("Misija %1").arg(mission))) << mission;
    }
    void everyBriefingStartsItsMission()
    {
        QFETCH(int, mission);
        TBriefingForm *dialog = briefing(mission);
        QCOMPARE(dialog->objectName(), QStringLiteral("Form%1").arg(mission + 1));
        QCOMPARE(dialog->Label1->x(), mission == 22 ? 24 : 16);
        QCOMPARE(dialog->BitBtn1->text(), QStringLiteral("Start"));
        QVERIFY(dialog->BitBtn1->isDefault());

        reachBriefingOf(mission, 700);
        Form1->Label1->setCaption(QStringLiteral("old"));
        Form1->Label2->setCaption(QStringLiteral("old"));
        Form1->Image1->loadFromFile(QStringLiteral("Poraz.bmp"));
        startFromItsBriefing(mission);
        QCOMPARE(m_game->script.shown.last(), dialog->windowTitle());
        QVERIFY2(Form1->Label1->text().startsWith(QStringLiteral("Misija %1: ").arg(mission)),
                 qPrintable(Form1->Label1->text()));
        QVERIFY2(Form1->Label2->text().startsWith(QStringLiteral("Teritorija: ")), qPrintable(Form1->Label2->text()));
        QCOMPARE(Form1->Label11->text(), QString::number(Form1->Timer1->interval()));
        QCOMPARE(Form1->Label13->text(), QStringLiteral("0"));
        QVERIFY(backgroundShows(QStringLiteral("%1.bmp").arg(mission)));
        QCOMPARE(CombatHours, 0); // untouched: "Napad" resets it
        QVERIFY(!dialog->isVisible());
        QVERIFY(m_game->script.errorTexts.isEmpty());
    }

    // What a player reads in a few briefings and, after "Start", on the main
    // window, in a campaign won battle after battle: each win takes 50 ms off
    // the spawner's interval, and missions 9 and 18 give some back.
    void briefingsAsThePlayerReadsThem_data()
    {
        QTest::addColumn<int>("mission");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("firstLine");
        QTest::addColumn<QString>("missionLabel");
        QTest::addColumn<QString>("territory");
        QTest::addColumn<uint>("intervalAfterTheWins");
        QTest::addColumn<QString>("intervalShown");
        const struct
        {
            int mission;
            const char *caption, *operation, *date, *firstLine, *missionLabel, *territory;
            uint intervalAfterTheWins;
            const char *intervalShown;
        } rows[] = {
            {1, "Misija 1", "Operacija: Unistenje terorista", "Datum: 16. novembar 2000.",
             "Pilote, pre tri dana nekoliko stotina terorista upalo je", "Misija 1: Unistenje terorista",
             "Teritorija: Kaspijska regija", 1000, "1000"},
            {2, "Misija 2", "Operacija: Kontraudar", "Datum:11. decembar 2000.",
             "Pilote, teroristi ne miruju. Poslednjih nedelja napadaju", "Misija 2: Kontraudar", "Teritorija: Ukrajina",
             950, "950"},
            {9, "misija 9", "Operacija: Gromovnik", "Datum: 2. avgust 2001",
             "Pilote, Turska je kapitulirala i Carigrad je slobodan.", "Misija 9: Gromovnik", "Teritorija: Poljska", 600,
             "1000"},
            {18, "Misija 18", "Operacija: Eto nas kod vas", "Datum: 3. januar 2003.",
             "Pilote, Nemacka je okupirana. Dvojica nemackih vodja, koji", "Misija 18: Eto nas kod vas",
             "Teritorija: Zemlje Beneluksa", 550, "750"},
            {19, "Misija 19", "Operacija Slomljeno krilo", "Datum: 12. mart 2003.",
             "Pilote, Brisel je pao i zemlje Beneluksa su pod nasom", "Misija 19: Slomljeno krilo", "Teritorija: Spanija",
             700, "700"},
            {24, "Misija 24", "Operacija: Konacni obracun", "Datum: 11. decembar 2003.",
             "Pilote, pred vama je poslednja bitka u Evropi. Od jutros", "Misija 24: Konacni obracun",
             "Teritorija: Velika Britanija", 450, "450"},
        };
        for (const auto &row : rows)
            QTest::newRow(row.caption) << row.mission << row.caption << row.operation << row.date << row.firstLine
                                       << row.missionLabel << row.territory << row.intervalAfterTheWins
                                       << row.intervalShown;
    }
    void briefingsAsThePlayerReadsThem()
    {
        QFETCH(int, mission);
        QFETCH(QString, caption);
        QFETCH(QString, operation);
        QFETCH(QString, date);
        QFETCH(QString, firstLine);
        QFETCH(QString, missionLabel);
        QFETCH(QString, territory);
        QFETCH(uint, intervalAfterTheWins);
        QFETCH(QString, intervalShown);
        TBriefingForm *dialog = briefing(mission);
        QCOMPARE(dialog->windowTitle(), caption);
        QCOMPARE(dialog->Label1->text(), operation);
        QCOMPARE(dialog->Label2->text(), date);
        QCOMPARE(dialog->Memo1->toPlainText().split(u'\n').first(), firstLine);

        reachBriefingOf(mission, intervalAfterTheWins);
        startFromItsBriefing(mission);
        QCOMPARE(Form1->Label1->text(), missionLabel);
        QCOMPARE(Form1->Label2->text(), territory);
        QCOMPARE(Form1->Label11->text(), intervalShown);
        QCOMPARE(Form1->Timer1->interval(), intervalShown.toUInt());
    }

    void proseFitsItsBox_data()
    {
        QTest::addColumn<int>("index"); // 1 to 24 missions, 25 victory, 26 defeat
        for (int index = 1; index <= 26; ++index)
            QTest::newRow(qPrintable(QString::number(index))) << index;
    }
    void proseFitsItsBox()
    {
        QFETCH(int, index);
        platform::Form *dialog = index <= 24 ? briefingForm(index) : index == 25 ? Form26 : Form27;
        auto *memo = dialog->findChild<platform::Memo *>(QStringLiteral("Memo1"));
        const QStringList lines = memo->toPlainText().split(u'\n');
        QCOMPARE(lines.size(), 7);
        for (const QString &line : lines) {
            // Only printable ASCII passes, from the space up to the tilde, so a tab or an accented
            // letter fails the row.
            for (QChar c : line)
                QVERIFY2(c.unicode() >= 0x20 && c.unicode() < 0x7f, qPrintable(line));
            QVERIFY2(!line.trimmed().isEmpty() && line == line.trimmed(), qPrintable(line));
        }
        // Shown at its real size, the box holds all seven lines unwrapped and unscrolled.
        dialog->show();
        // The layout checks below need the box at its real size, so the window must be on screen
        // first.
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        // The split above counted line breaks; this counts lines as laid out. One line too wide
        // for the box would wrap and make it 8. A scroll bar maximum of 0 then means that nothing
        // lies outside the view.
        QCOMPARE(memo->document()->lineCount(), 7);
        QCOMPARE(memo->verticalScrollBar()->maximum(), 0);
        QVERIFY(memo->isReadOnly());
        // Read-only text must still be reachable with Tab, for a player using the keyboard.
        QCOMPARE(memo->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
        dialog->hide();
    }

    void closeBoxRunsNoStart()
    {
        // Mission 9 is used because its "Start" adds to the interval: had it run, 600 would have
        // become 1000.
        reachBriefingOf(9, 600);
        Form1->Label1->setCaption(QStringLiteral("Misija 8: Nova Vizantija"));
        m_game->script.queue(&test::ModalScript::closeBox);
        briefing(9)->showModal();
        QCOMPARE(m_game->script.shown, QStringList{"misija 9"});
        QCOMPARE(Form1->Timer1->interval(), 600u); // no bonus
        QCOMPARE(Form1->Label1->text(), QStringLiteral("Misija 8: Nova Vizantija"));
        QCOMPARE(Form1->Label11->text(), QStringLiteral("old"));
        QCOMPARE(Form1->Label13->text(), QStringLiteral("60"));
        QVERIFY(!briefing(9)->isVisible());
        // "Napad" still starts the next battle and shows the interval.
        Form1->BitBtn1Click();
        // "Napad" writes the label from the timer's interval, so "old" is replaced even though
        // "Start" was skipped.
        QCOMPARE(Form1->Label11->text(), QStringLiteral("600"));
    }

    void startWithItsBackgroundMissing()
    {
        reachBriefingOf(7, 700);
        Form1->Label1->setCaption(QStringLiteral("Misija 6: Dve godine posle"));
        // The cache key identifies the image data itself, so an equal key afterwards means that
        // the old picture was kept and not merely replaced by one that looks the same.
        const qint64 before = Form1->Image1->picture().bitmap()->cacheKey();
        QVERIFY(m_game->folder.remove(QStringLiteral("7.bmp")));
        briefing(7)->showModal();
        QCOMPARE(m_game->script.errorTexts, QStringList{"Cannot open file 7.bmp."});
        QCOMPARE(m_game->script.errorTitles, QStringList{test::gameTitle()});
        // The dialog closed all the same; nothing after the load ran.
        QVERIFY(!briefing(7)->isVisible());
        // The handler loads the picture before it touches the labels, so a failed load leaves the
        // previous mission's texts, interval display and clock as they were.
        QCOMPARE(Form1->Label1->text(), QStringLiteral("Misija 6: Dve godine posle"));
        QCOMPARE(Form1->Label11->text(), QStringLiteral("old"));
        QCOMPARE(Form1->Label13->text(), QStringLiteral("60"));
        QCOMPARE(Form1->Image1->picture().bitmap()->cacheKey(), before);
        QVERIFY(Form1->BitBtn1->isEnabled());
    }

    void startWithABrokenBackground()
    {
        reachBriefingOf(18, 550);
        // The file exists and can be opened, but it does not start like a bitmap, so this takes
        // the path for invalid content and reports a different error from a missing file.
        QVERIFY(m_game->folder.write(QStringLiteral("18.bmp"), QByteArray("GIF89a not a bitmap at all")));
        briefing(18)->showModal();
        QCOMPARE(m_game->script.errorTexts, QStringList{"Bitmap image is not valid."});
        // Mission 18's bonus would have made this 750. The bonus must therefore come after the
        // load in the handler, or a failed "Start" would still change the speed.
        QCOMPARE(Form1->Timer1->interval(), 550u);
    }

    void keysInABriefing()
    {
        reachBriefingOf(2, 950);
        // Escape does nothing; Enter in the text box does nothing; Enter on the button presses it.
        m_game->script.queue([](QWidget *dialog) {
            QTest::keyClick(dialog, Qt::Key_Escape);
            // A failed check in this lambda returns from the lambda alone; the test function
            // carries on from showModal().
            QVERIFY(dialog->isVisible());
            auto *memo = dialog->findChild<QWidget *>(QStringLiteral("Memo1"));
            QCOMPARE(QApplication::focusWidget(), dialog->findChild<QWidget *>(QStringLiteral("BitBtn1")));
            memo->setFocus();
            QTest::keyClick(memo, Qt::Key_Return);
            QVERIFY(dialog->isVisible());
            dialog->findChild<QWidget *>(QStringLiteral("BitBtn1"))->setFocus();
            // The key goes to whatever holds the focus, here the button. Its press closes the
            // dialog, which lets showModal() below return.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        briefing(2)->showModal();
        QCOMPARE(Form1->Label1->text(), QStringLiteral("Misija 2: Kontraudar"));
        QCOMPARE(Form1->Label11->text(), QStringLiteral("950"));
    }

    // Whatever happened to a dialog since it last closed, its next showing
    // opens with its button holding the focus, so Enter presses it: after
    // the player left the focus in the text box and closed the dialog by its
    // close box, and after the window system activated the hidden window
    // (X11 does when the game is slow to answer, and Qt then moves the
    // remembered focus on to the text box).
    void everyShowingOpensOnItsButton_data()
    {
        QTest::addColumn<int>("index"); // 1 to 24 missions, 25 victory, 26 defeat
        QTest::addColumn<bool>("closedFromTheTextBox");
        QTest::newRow("Misija 1, closed from the text box") << 1 << true;
        QTest::newRow("Misija 1, activated while hidden") << 1 << false;
        QTest::newRow("Pobeda, closed from the text box") << 25 << true;
        QTest::newRow("Poraz, activated while hidden") << 26 << false;
    }
    void everyShowingOpensOnItsButton()
    {
        QFETCH(int, index);
        QFETCH(bool, closedFromTheTextBox);
        platform::Form *dialog = index <= 24 ? briefingForm(index) : index == 25 ? Form26 : Form27;
        QWidget *button = dialog->findChild<QWidget *>(QStringLiteral("BitBtn1"));
        QWidget *memo = dialog->findChild<QWidget *>(QStringLiteral("Memo1"));
        // The first showing leaves the dialog in the state under test. Capturing by reference is
        // fine here, as the answer runs inside showModal(), while the locals still exist.
        m_game->script.queue([&](QWidget *shown) {
            QCOMPARE(shown->focusWidget(), button);
            if (closedFromTheTextBox) {
                // Tab leads from the button to the text box, an order that
                // everyDialogHoldsItsControls checks for all dialogs.
                QTest::keyClick(shown, Qt::Key_Tab);
                QCOMPARE(shown->focusWidget(), memo);
                shown->close();
            } else {
                test::ModalScript::pressButton(shown);
            }
        });
        dialog->showModal();
        QVERIFY(!dialog->isVisible());
        if (!closedFromTheTextBox) {
            // The main window is activated first, so that activating the hidden dialog is a real
            // change of active window.
            activateAsTheWindowSystemDoes(Form1->windowHandle());
            activateAsTheWindowSystemDoes(dialog->windowHandle());
            // Confirms the starting point: unless the remembered focus has moved to the text box,
            // the second showing would pass without proving anything.
            QCOMPARE(dialog->focusWidget(), memo); // what Qt does with the hidden window
        }
        // Noted while the dialog is up, because Enter closes it and the application's focus is
        // then elsewhere.
        QWidget *focusAtOpening = nullptr;
        m_game->script.queue([&](QWidget *shown) {
            focusAtOpening = QApplication::focusWidget();
            QTest::keyClick(shown, Qt::Key_Return);
        });
        dialog->showModal();
        QCOMPARE(focusAtOpening, button);
        QVERIFY(!dialog->isVisible()); // Enter pressed the button
    }

    // The window system activates the main window while a briefing is up, as
    // KWin does under Wayland bringing the game back from the taskbar: the
    // briefing takes the focus back, and Enter, sent where the window system
    // sends keys, presses its button.
    void briefingTakesTheFocusFromTheMainWindow()
    {
        // The main window must be shown to have a window that can be activated behind the
        // briefing.
        Form1->show();
        TBriefingForm *dialog = briefing(2);
        // The results are collected in these variables and checked after showModal() has returned.
        // A check failing inside the answer would leave it early, before the step that closes the
        // dialog.
        bool openedActive = false;
        QWindow *focusAfterActivation = nullptr;
        bool stillUp = false;
        m_game->script.queue([&](QWidget *shown) {
            // Waits until the briefing really has the focus; without that, it could not be seen to
            // take the focus back.
            openedActive = QTest::qWaitFor([shown] { return QGuiApplication::focusWindow() == shown->windowHandle(); });
            activateAsTheWindowSystemDoes(Form1->windowHandle());
            // Allows the briefing a second to react. If the focus stays on the main window,
            // focusAfterActivation remains null, no key is sent, and the comparison with the
            // dialog's window fails.
            if (QTest::qWaitFor([] { return QGuiApplication::focusWindow() != Form1->windowHandle(); }, 1000))
                focusAfterActivation = QGuiApplication::focusWindow();
            // Sent to the window and not to a widget, so Qt itself picks the receiver, as it does
            // for a real key press.
            if (focusAfterActivation)
                QTest::keyClick(focusAfterActivation, Qt::Key_Return);
            // Closed all the same, so that a failing test ends.
            stillUp = shown->isVisible();
            if (stillUp)
                shown->close();
        });
        dialog->showModal();
        QVERIFY(openedActive);
        QCOMPARE(focusAfterActivation, dialog->windowHandle());
        QVERIFY(!stillUp);
    }

    void endings_data()
    {
        QTest::addColumn<bool>("victory");
        QTest::addColumn<bool>("pictureMissing");
        QTest::newRow("victory") << true << false;
        QTest::newRow("defeat") << false << false;
        QTest::newRow("victory without Pobeda.bmp") << true << true;
        QTest::newRow("defeat without Poraz.bmp") << false << true;
    }
    void endings()
    {
        QFETCH(bool, victory);
        QFETCH(bool, pictureMissing);
        Form1->Nova1Click();
        // The judge's state as it shows the dialog.
        Form1->Gauge1->setMaxValue(1440);
        // The full gauge is 24 battles of 60 ticks, 1440. For the defeat, 300 of 1440 is 20.8
        // percent, which percentDone() gives as 20.
        Form1->Gauge1->setProgress(victory ? 1440 : 300);
        // After the last win "Napad" is still enabled, after a defeat it is not. The ending's
        // button has to disable both buttons from either state.
        Form1->BitBtn1->setEnabled(victory);
        Form1->BitBtn2->setEnabled(true);
        TEndingForm *dialog = ending(victory ? Form26 : Form27);
        const QString picture = victory ? QStringLiteral("Pobeda.bmp") : QStringLiteral("Poraz.bmp");
        if (pictureMissing)
            QVERIFY(m_game->folder.remove(picture));
        dialog->showModal();
        QCOMPARE(m_game->script.shown.last(), victory ? QStringLiteral("Pobeda") : QStringLiteral("Poraz"));
        QVERIFY(!dialog->isVisible());
        if (pictureMissing) {
            QCOMPARE(m_game->script.errorTexts, QStringList{QStringLiteral("Cannot open file %1.").arg(picture)});
            // The picture is loaded before the rest of the end state is applied, so a failed load
            // leaves the labels, buttons and gauge as set above. isVisibleTo() asks whether the
            // label would show with its window, so the main window need not be on screen.
            QVERIFY(Form1->Label1->isVisibleTo(Form1));
            QCOMPARE(Form1->BitBtn1->isEnabled(), victory);
            QVERIFY(Form1->BitBtn2->isEnabled());
            QCOMPARE(Form1->Gauge1->percentDone(), victory ? 100 : 20);
            return;
        }
        QVERIFY(m_game->script.errorTexts.isEmpty());
        for (platform::Label *label : {Form1->Label1, Form1->Label2, Form1->Label3, Form1->Label11})
            QVERIFY(!label->isVisibleTo(Form1));
        QVERIFY(!Form1->BitBtn1->isEnabled());
        QVERIFY(!Form1->BitBtn2->isEnabled());
        // Defeat empties the gauge and victory leaves it full; the maximum stays at 1440 in both
        // cases.
        QCOMPARE(Form1->Gauge1->percentDone(), victory ? 100 : 0);
        QCOMPARE(Form1->Gauge1->maxValue(), 1440);
        // "Nova" after the end starts a new campaign normally.
        QVERIFY(backgroundShows(picture));
        Form1->Nova1Click();
        QVERIFY(backgroundShows(QStringLiteral("1.bmp")));
        // "Nova" has to undo the end state: show the hidden labels again, enable "Napad" and empty
        // the gauge, even after a victory.
        QVERIFY(Form1->Label1->isVisibleTo(Form1));
        QCOMPARE(Form1->Label1->text(), QStringLiteral("Misija 1: Unistenje terorista"));
        QVERIFY(Form1->BitBtn1->isEnabled());
        QCOMPARE(Form1->Gauge1->percentDone(), 0);
    }

    void endingTexts()
    {
        QCOMPARE(ending(Form26)->Label1->text(), QStringLiteral("Pobeda"));
        QCOMPARE(ending(Form26)->Label1->pos(), QPoint(8, 8));
        QCOMPARE(ending(Form26)->Label2->text(), QStringLiteral("Datum: 31. decembar 2003."));
        QCOMPARE(ending(Form26)->BitBtn1->text(), QStringLiteral("Pobeda"));
        QCOMPARE(ending(Form27)->Label1->text(), QStringLiteral("Poraz"));
        QCOMPARE(ending(Form27)->Label2->pos(), QPoint(16, 24));
        QCOMPARE(ending(Form27)->Label2->text(), QStringLiteral("Datum: Vreme vise nema nikakvu vaznost"));
        QCOMPARE(ending(Form27)->BitBtn1->text(), QStringLiteral("Poraz"));
        const QString lastLine = ending(Form26)->Memo1->toPlainText().split(u'\n').last();
        // Text equal to its own upper-case form has no small letters, so the check holds without
        // repeating the slogan.
        QCOMPARE(lastLine, lastLine.toUpper()); // the slogan in capitals
    }

    void placementOnFirstAndLaterShowings()
    {
        Form1->setGeometry(100, 80, 900, 700);
        Form1->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form1));
        // The frame includes the title bar and borders that setGeometry() leaves out, so it is
        // read back once the window is on screen.
        const QRect main = Form1->frameGeometry();
        QPoint first;
        m_game->script.queue([&](QWidget *dialog) {
            first = dialog->pos();
            dialog->move(first + QPoint(30, 20)); // the player drags it away
            test::ModalScript::pressButton(dialog);
        });
        briefing(1)->showModal();
        // The first showing is centred on the main window's frame. With a frame that adds nothing,
        // x is 100 + (900 - 395) / 2 = 352, rounded down, and y is 80 + (700 - 230) / 2 = 315.
        QCOMPARE(first, QPoint(main.left() + (main.width() - 395) / 2, main.top() + (main.height() - 230) / 2));
        QPoint second;
        m_game->script.queue([&](QWidget *dialog) {
            second = dialog->pos();
            test::ModalScript::pressButton(dialog);
        });
        briefing(1)->showModal();
        // Centring again on the second showing would give the first position; the dialog must stay
        // where the player dragged it.
        QCOMPARE(second, first + QPoint(30, 20));
        Form1->hide();
    }

    void everyDialogHoldsItsControls()
    {
        QList<platform::Form *> dialogs;
        for (int mission = 1; mission <= 24; ++mission)
            dialogs << briefingForm(mission);
        dialogs << Form26 << Form27;
        for (platform::Form *dialog : dialogs) {
            dialog->show();
            QVERIFY(QTest::qWaitForWindowExposed(dialog));
            const QPixmap shot = dialog->grab();
            QVERIFY(!shot.isNull());
            const QRect client = dialog->rect();
            // A child's geometry is relative to its parent, so only direct children can be
            // compared with the dialog's own rectangle. Widgets inside the text box use other
            // coordinates.
            for (QWidget *control : dialog->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
                QVERIFY2(client.contains(control->geometry()), qPrintable(dialog->windowTitle() + " " + control->objectName()));
                // A label narrower than its text would cut it off, even with the label itself
                // inside the dialog.
                if (auto *label = qobject_cast<QLabel *>(control))
                    QVERIFY(label->width() >= label->fontMetrics().horizontalAdvance(label->text()));
            }
            QCOMPARE(dialog->findChild<QWidget *>(QStringLiteral("BitBtn1"))->nextInFocusChain(),
                     dialog->findChild<QWidget *>(QStringLiteral("Memo1")));
            dialog->hide();
        }
    }
};

// The class is declared in a .cpp file, so the code moc generates for Q_OBJECT is included below,
// after the full class definition.
QTEST_MAIN(TestCampaign)
#include "test_campaign.moc"
