// Battle benchmarks inside the game's own windows, with the real event loop:
// the cost of one spawner tick with its repaint on a full-screen window, the
// drift of the battle clock over a real 60-second battle, and the delay from
// the 60th clock tick to the verdict.
//
//   bench_battle [--ticks N] [--no-battle]
//
// The working directory must hold the game's pictures. Run it on a display of
// 1920 x 1080 (Xvfb -screen 0 1920x1080x24); the main window is given the
// whole screen, as a window manager would when it is maximised.

#include "measure.h"

#include "game_test.h"

#include "app/roster.h"
#include "game_info.h"
#include "main_window/dialogs.h"
#include "main_window/form1.h"
#include "platform/failure.h"
#include "platform/form.h"
#include "platform/image.h"
#include "platform/timer.h"

#include <QApplication>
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
    bool battle{true};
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

// Watches the defeat dialog appear: that moment is the verdict. Once it is
// answered and gone, the main loop is left.
class VerdictWatch : public QObject
{
public:
    int64_t shownAt{0};

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != Form27)
            return false;
        if (event->type() == QEvent::Show && shownAt == 0)
            shownAt = bench::wallNs();
        else if (event->type() == QEvent::Hide && shownAt != 0)
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        return false;
    }
};

// The judge's first visible step: it hides the target. The spawner ticks just
// before the clock (both start with "Napad"), so after the 60th clock tick the
// first target to be hidden is hidden by the judge.
class JudgeWatch : public QObject
{
public:
    explicit JudgeWatch(const std::vector<int64_t> &ticks) : m_ticks{ticks} {}
    int64_t actedAt{0};

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Hide && actedAt == 0 && m_ticks.size() >= std::size_t(rules::battleLength))
            actedAt = bench::wallNs();
        return false;
    }

private:
    const std::vector<int64_t> &m_ticks;
};

void benchBattle()
{
    std::vector<int64_t> ticks;
    QObject::connect(Form1->Timer2, &platform::Timer::ticked, [&ticks] { ticks.push_back(bench::wallNs()); });
    VerdictWatch verdict;
    Form27->installEventFilter(&verdict);
    JudgeWatch judge(ticks);
    for (int k = 1; k <= rules::slotCount; ++k)
        Form1->slot(k)->installEventFilter(&judge);

    // The briefing of mission 1 ("Nova") and the defeat dialog are answered
    // with their default buttons, as the widget tests answer them.
    test::ModalScript script;
    Form1->Nova1Click();

    // Settle before the battle, so the start of the clock sees a quiet loop.
    processEventsFor(200'000'000);
    const int64_t napad = bench::wallNs();
    Form1->BitBtn1Click();
    QTimer::singleShot(75'000, qApp, &QCoreApplication::quit);
    QApplication::exec();

    if (ticks.size() < std::size_t(rules::battleLength) || verdict.shownAt == 0) {
        std::printf("battle clock: not measured, %zu clock ticks and %s verdict within 75 s\n", ticks.size(),
                    verdict.shownAt ? "a" : "no");
        return;
    }
    double worstMs = 0;
    int worstTick = 0;
    for (int k = 1; k <= rules::battleLength; ++k) {
        const double driftMs = double(ticks[k - 1] - (napad + int64_t(k) * 1'000'000'000)) / 1e6;
        if (std::abs(driftMs) > std::abs(worstMs)) {
            worstMs = driftMs;
            worstTick = k;
        }
    }
    const double lastMs = double(ticks[rules::battleLength - 1] - (napad + 60'000'000'000LL)) / 1e6;
    const double verdictMs = double(verdict.shownAt - ticks[rules::battleLength - 1]) / 1e6;
    std::printf("battle clock: 60th tick %+.2f ms from 60 s after \"Napad\" (target <= 10 ms: %s); "
                "largest drift of the 60 ticks %+.2f ms (tick %d)\n",
                lastMs, bench::verdict(std::abs(lastMs) <= 10), worstMs, worstTick);
    std::printf("verdict: defeat dialog shown %.2f ms after the 60th clock tick (target <= 2 ms: %s)", verdictMs,
                bench::verdict(verdictMs <= 2));
    if (judge.actedAt != 0)
        std::printf("; the judge hid the target after %.2f ms", double(judge.actedAt - ticks[rules::battleLength - 1]) / 1e6);
    std::printf("\n");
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
        else if (arguments[i] == u"--no-battle")
            options.battle = false;
    }

    app::Roster roster;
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

    benchSpawnerTick(options);
    std::fflush(stdout);
    if (options.battle)
        benchBattle();
    return 0;
}
