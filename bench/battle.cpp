// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

// Battle benchmarks inside the game's own windows, with the real event loop:
// the cost of one spawner tick with its repaint on a full-screen window, the
// drift of the battle clock over real 60-second battles, each tick's with its
// cause, and the delay from the 60th clock tick to the verdict.
//
//   bench_battle [--ticks N] [--battles N]
//
// --battles 0 measures the spawner tick alone; the default is one battle.
//
// The working directory must hold the game's pictures. Run it on a display of
// 1920 x 1080 (Xvfb -screen 0 1920x1080x24); the main window is given the
// whole screen, as a window manager would when it is maximised.

#include "measure.h"

#include "game_test.h"

#include "app/roster.h"
#include "game_info.h"
#include "main_window/dialog_references.h"
#include "main_window/form1.h"
#include "platform/failure.h"
#include "platform/form.h"
#include "platform/image.h"
#include "platform/timer.h"

#include <QApplication>
#include <QEventLoop>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <cmath>
#include <cstdio>
#include <sys/resource.h>

namespace {

struct Options
{
    int ticks{2000};
    int battles{1};
    // --first-showings victory|defeat: each dialog's first showing instead.
    QString firstShowings;
};

void processEventsFor(int64_t ns)
{
    const int64_t end = bench::wallNs() + ns;
    while (bench::wallNs() < end)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Counts the paint events the main window's widgets receive.
class PaintCounter : public QObject
{
public:
    int paints{0};

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()
            && static_cast<QWidget *>(watched)->window() == Form1)
            ++paints;
        return false;
    }
};

// Mean process CPU (with its user and system parts) and wall time of one
// spawner tick followed by a repaint.
struct TickCost
{
    double cpuUs{0};
    double userUs{0};
    double systemUs{0};
    double wallUs{0};
};

int64_t microseconds(const timeval &tv)
{
    return int64_t(tv.tv_sec) * 1'000'000 + tv.tv_usec;
}

template<typename Repaint>
TickCost measureTicks(int count, Repaint repaint)
{
    rusage before{}, after{};
    getrusage(RUSAGE_SELF, &before);
    const int64_t cpu = bench::processCpuNs();
    const int64_t wall = bench::wallNs();
    for (int i = 0; i < count; ++i) {
        Form1->Timer1Timer();
        repaint();
    }
    const int64_t cpuNs = bench::processCpuNs() - cpu;
    const int64_t wallNs = bench::wallNs() - wall;
    getrusage(RUSAGE_SELF, &after);
    return {double(cpuNs) / count / 1e3, double(microseconds(after.ru_utime) - microseconds(before.ru_utime)) / count,
            double(microseconds(after.ru_stime) - microseconds(before.ru_stime)) / count, double(wallNs) / count / 1e3};
}

template<typename Repaint>
double paintsPerTick(int count, Repaint repaint)
{
    PaintCounter counter;
    qApp->installEventFilter(&counter);
    for (int i = 0; i < count; ++i) {
        Form1->Timer1Timer();
        repaint();
    }
    qApp->removeEventFilter(&counter);
    return double(counter.paints) / count;
}

void benchSpawnerTick(const Options &options)
{
    const auto pendingRepaint = [] { QApplication::processEvents(); };
    const auto wholeWindow = [] { Form1->repaint(); };
    // Warm the caches: the scaled background, the glyphs, the fonts.
    measureTicks(50, pendingRepaint);
    const double paints = paintsPerTick(100, pendingRepaint);
    const TickCost dirty = measureTicks(options.ticks, pendingRepaint);
    const TickCost whole = measureTicks(std::max(options.ticks / 4, 1), wholeWindow);
    const QSize size = Form1->size();
    std::printf("spawner tick + repaint of what changed (%dx%d window, %.1f widgets painted per tick): "
                "%.0f us CPU per tick (user %.0f, system %.0f), %.0f us wall (target < 1000 us: %s)\n",
                size.width(), size.height(), paints, dirty.cpuUs, dirty.userUs, dirty.systemUs, dirty.wallUs,
                bench::verdict(dirty.cpuUs < 1000));
    std::printf("spawner tick + repaint of the whole window: %.0f us CPU per tick (user %.0f, system %.0f), "
                "%.0f us wall (target < 1000 us: %s)\n",
                whole.cpuUs, whole.userUs, whole.systemUs, whole.wallUs, bench::verdict(whole.cpuUs < 1000));
    Form1->BitBtn2Click();
    QApplication::processEvents();
}

// Watches the dialogs it filters the events of (one, or all of them through
// the application) for the next showing: when it came (the defeat dialog's
// is the verdict) and its title. Once that dialog is answered and gone, the
// loop is left. A showing is timed from what calls it up: "Nova" calls up
// "Misija 1"; every other dialog follows the 60th clock tick of a battle,
// each briefing after a battle won, "Pobeda" after the 24th, "Poraz" after a
// battle lost.
class ShowingWatch : public QObject
{
public:
    explicit ShowingWatch(QEventLoop &loop) : m_loop{loop} {}
    int64_t calledAt{0};
    QString title;
    int64_t shownAt{0};

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *form = qobject_cast<platform::Form *>(watched);
        if (!form || form == Form1)
            return false;
        if (event->type() == QEvent::Show && shownAt == 0) {
            shownAt = bench::wallNs();
            title = form->windowTitle();
        } else if (event->type() == QEvent::Hide && shownAt != 0) {
            QTimer::singleShot(0, &m_loop, &QEventLoop::quit);
        }
        return false;
    }

private:
    QEventLoop &m_loop;
};

// The judge's first visible step: it hides the target. The spawner ticks just
// before the clock (both start with "Napad"), so after the 60th clock tick the
// first target to be hidden is hidden by the judge.
class JudgeWatch : public QObject
{
public:
    explicit JudgeWatch(const std::vector<bench::ThreadTime> &ticks) : m_ticks{ticks} {}
    int64_t actedAt{0};

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Hide && actedAt == 0 && m_ticks.size() >= std::size_t(rules::battleLength))
            actedAt = bench::wallNs();
        return false;
    }

private:
    const std::vector<bench::ThreadTime> &m_ticks;
};

// One battle lost untouched: when "Napad" was pressed, each clock tick with
// the main thread's scheduler account at that moment, the verdict and the
// judge's first step.
struct Battle
{
    bench::ThreadTime napad;
    std::vector<bench::ThreadTime> ticks;
    int64_t verdictAt{0};
    int64_t judgeAt{0};

    bool complete() const { return ticks.size() >= std::size_t(rules::battleLength) && verdictAt != 0; }
    // How late tick k (1-based) came, in milliseconds.
    double driftMs(int k) const
    {
        return double(ticks[k - 1].wallNs - (napad.wallNs + int64_t(k) * 1'000'000'000)) / 1e6;
    }
};

Battle fight()
{
    Battle battle;
    const QMetaObject::Connection clock = QObject::connect(
        Form1->Timer2, &platform::Timer::ticked, [&battle] { battle.ticks.push_back(bench::threadTime()); });
    // A loop of its own: leaving the application's loop would close every window.
    QEventLoop loop;
    ShowingWatch verdict(loop);
    Form27->installEventFilter(&verdict);
    JudgeWatch judge(battle.ticks);
    for (int k = 1; k <= rules::slotCount; ++k)
        Form1->slot(k)->installEventFilter(&judge);

    // The briefing of mission 1 ("Nova") and the defeat dialog are answered
    // with their default buttons, as the widget tests answer them.
    test::ModalScript script;
    Form1->Nova1Click();

    // Settle before the battle, so the start of the clock sees a quiet loop.
    processEventsFor(200'000'000);
    battle.napad = bench::threadTime();
    Form1->BitBtn1Click();
    // A battle that never ends is given up on, and the limit ends with it.
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    limit.start(75'000);
    loop.exec();

    QObject::disconnect(clock);
    battle.verdictAt = verdict.shownAt;
    battle.judgeAt = judge.actedAt;
    return battle;
}

// Why tick k of a battle came as late as it did, from the main thread's
// scheduler account since the tick before: time spent waiting for a CPU is
// the machine's, time spent running is the game's own work, and lateness
// that neither explains is the wake-up itself (the kernel's timer slack).
QString lateness(const Battle &battle, int k)
{
    const bench::ThreadTime &now = battle.ticks[k - 1];
    const bench::ThreadTime &before = k > 1 ? battle.ticks[k - 2] : battle.napad;
    const double waitedMs = double(now.waitNs - before.waitNs) / 1e6;
    const double ranMs = double(now.runNs - before.runNs) / 1e6;
    return QStringLiteral("in the second before it the game's thread ran %1 ms and waited %2 ms for a CPU")
        .arg(ranMs, 0, 'f', 2)
        .arg(waitedMs, 0, 'f', 2);
}

void benchBattles(int count)
{
    std::vector<Battle> battles;
    for (int i = 0; i < count; ++i) {
        battles.push_back(fight());
        if (!battles.back().complete()) {
            std::printf("battle clock: not measured, %zu clock ticks and %s verdict within 75 s in battle %d\n",
                        battles.back().ticks.size(), battles.back().verdictAt ? "a" : "no", i + 1);
            return;
        }
    }

    std::vector<double> drifts, lastTicks, verdicts, judges;
    double worstMs = 0;
    int worstBattle = 0, worstTick = 0;
    for (int b = 0; b < count; ++b) {
        const Battle &battle = battles[std::size_t(b)];
        for (int k = 1; k <= rules::battleLength; ++k) {
            const double drift = battle.driftMs(k);
            drifts.push_back(drift);
            if (std::abs(drift) > std::abs(worstMs)) {
                worstMs = drift;
                worstBattle = b;
                worstTick = k;
            }
        }
        lastTicks.push_back(battle.driftMs(rules::battleLength));
        const int64_t lastTick = battle.ticks[rules::battleLength - 1].wallNs;
        verdicts.push_back(double(battle.verdictAt - lastTick) / 1e6);
        if (battle.judgeAt != 0)
            judges.push_back(double(battle.judgeAt - lastTick) / 1e6);
    }
    const auto worstOf = [](const std::vector<double> &values) {
        return *std::max_element(values.begin(), values.end(),
                                 [](double a, double b) { return std::abs(a) < std::abs(b); });
    };

    const char *battlesWord = count == 1 ? "battle" : "battles";
    std::printf("battle clock: 60th tick %+.2f ms from 60 s after \"Napad\" (worst of %d %s; target <= 10 ms: "
                "%s)\n",
                worstOf(lastTicks), count, battlesWord, bench::verdict(std::abs(worstOf(lastTicks)) <= 10));
    std::printf("battle clock, every tick of %d %s (%zu ticks): median %+.2f ms, worst %+.2f ms (battle %d, "
                "tick %d; target: none more than 20 ms late: %s)\n",
                count, battlesWord, drifts.size(), bench::median(drifts), worstMs, worstBattle + 1, worstTick,
                bench::verdict(worstMs <= 20));
    std::printf("  worst tick: %s\n", qPrintable(lateness(battles[std::size_t(worstBattle)], worstTick)));
    std::printf("  worst tick of each battle:");
    for (const Battle &battle : battles) {
        std::vector<double> own;
        for (int k = 1; k <= rules::battleLength; ++k)
            own.push_back(battle.driftMs(k));
        std::printf(" %+.2f", worstOf(own));
    }
    std::printf(" ms\n");
    std::printf("verdict: defeat dialog shown %.2f ms after the 60th clock tick (median of %d %s, worst %.2f ms; "
                "target <= 2 ms: %s)",
                bench::median(verdicts), count, battlesWord, *std::max_element(verdicts.begin(), verdicts.end()),
                bench::verdict(bench::median(verdicts) <= 2));
    if (!judges.empty())
        std::printf("; the judge hid the target after %.2f ms", bench::median(judges));
    std::printf("\n");
}

// Two campaigns in a row, each dialog's showing one line: "first-showing
// TITLE MS" in the first, "later-showing TITLE MS" in the second, read by
// bench/run.sh. With defeat each campaign ends at its first battle, lost.
void benchFirstShowings(bool defeat)
{
    test::ModalScript script;
    QEventLoop loop;
    ShowingWatch watch(loop);
    qApp->installEventFilter(&watch);
    const QMetaObject::Connection clock
        = QObject::connect(Form1->Timer2, &platform::Timer::ticked, [&watch] { watch.calledAt = bench::wallNs(); });
    const char *round = "first-showing";
    const auto report = [&watch, &round] {
        if (watch.shownAt == 0) {
            std::printf("%s none\n", round);
            return false;
        }
        std::printf("%s %s %.3f\n", round, qPrintable(watch.title), double(watch.shownAt - watch.calledAt) / 1e6);
        watch.shownAt = 0;
        return true;
    };

    // The battles here last a second each; a real one has drawn the target
    // in every slot long before its verdict, and so they start with every
    // slot drawn once.
    for (int k = 1; k <= rules::slotCount; ++k) {
        Form1->slot(k)->show();
        QApplication::processEvents();
        Form1->slot(k)->hide();
    }
    for (int campaign = 0; campaign < 2; ++campaign) {
        // The player looks at the main window a while before "Nova".
        processEventsFor(300'000'000);
        watch.calledAt = bench::wallNs();
        Form1->Nova1Click();
        if (!report())
            break;
        for (int mission = 1; mission <= content::missionCount; ++mission) {
            // Some time in the briefing, as a player reads it, then a battle
            // in its last second: the 60th tick ends it.
            processEventsFor(200'000'000);
            Form1->BitBtn1Click();
            CombatHours = rules::battleLength - 1;
            BattleHits = defeat ? 0 : rules::hitsNeeded;
            QTimer limit;
            limit.setSingleShot(true);
            QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
            limit.start(5'000);
            loop.exec();
            if (!report() || defeat)
                break;
        }
        round = "later-showing";
    }
    QObject::disconnect(clock);
    qApp->removeEventFilter(&watch);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(game_info::executable));
    platform::setApplicationTitle(QString::fromLatin1(game_info::title));

    Options options;
    const QStringList arguments = QApplication::arguments();
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == u"--ticks" && i + 1 < arguments.size())
            options.ticks = std::max(arguments[++i].toInt(), 1);
        else if (arguments[i] == u"--battles" && i + 1 < arguments.size())
            options.battles = std::max(arguments[++i].toInt(), 0);
        else if (arguments[i] == u"--first-showings" && i + 1 < arguments.size())
            options.firstShowings = arguments[++i];
    }

    app::Roster roster;
    // As at the game's start: the dialogs' first showings are prepared once the main window is drawn.
    roster.prepareDialogs();
    Form1->showMaximized();
    processEventsFor(300'000'000);
    // With no window manager to maximise it, the window takes the screen itself.
    const QRect screen = Form1->screen()->availableGeometry();
    if (Form1->geometry() != screen) {
        Form1->setGeometry(screen);
        processEventsFor(300'000'000);
    }
    const int64_t deadline = bench::wallNs() + 5'000'000'000;
    while (!(Form1->windowHandle() && Form1->windowHandle()->isExposed()) && bench::wallNs() < deadline)
        QApplication::processEvents(QEventLoop::AllEvents, 10);

    if (!options.firstShowings.isEmpty()) {
        benchFirstShowings(options.firstShowings == u"defeat");
        return 0;
    }
    benchSpawnerTick(options);
    std::fflush(stdout);
    if (options.battles > 0)
        benchBattles(options.battles);
    return 0;
}
