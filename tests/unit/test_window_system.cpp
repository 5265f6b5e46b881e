// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

// Under GNOME's Wayland session an older Qt runs the game through Xwayland;
// every other session, and a player's own choice, is left alone.
#include "platform/window_system.h"

#include <QProcessEnvironment>
#include <QTest>
#include <QVersionNumber>

// Each row describes a session as a list of variables and a Qt version, and names the platform
// plugin expected for it, where an empty answer means that Qt's own choice stands. The rows start
// from the one case that gives xcb and then change one condition at a time, so a failing row
// points at the condition that broke.
class TestWindowSystem : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void preferredPlatform_data()
    {
        QTest::addColumn<QStringList>("variables");
        QTest::addColumn<QString>("qt");
        QTest::addColumn<QByteArray>("platform");
        const QStringList gnome{"XDG_SESSION_TYPE=wayland", "XDG_CURRENT_DESKTOP=GNOME", "DISPLAY=:0",
                                "WAYLAND_DISPLAY=wayland-0"};
        QTest::newRow("GNOME, Qt 6.4") << gnome << "6.4.2" << QByteArray("xcb");
        QTest::newRow("GNOME, Qt 6.7") << gnome << "6.7.3" << QByteArray("xcb");
        // The change falls between 6.7.3 and 6.8.2. The 6.11 row catches a comparison of versions
        // as text, where "6.11" would sort before "6.8".
        QTest::newRow("GNOME, Qt 6.8") << gnome << "6.8.2" << QByteArray();
        QTest::newRow("GNOME, Qt 6.11") << gnome << "6.11.0" << QByteArray();
        // The desktop variable is a list separated by colons, so GNOME has to be found as an
        // entry. WAYLAND_DISPLAY is absent here, and the answer is still xcb.
        QTest::newRow("Ubuntu's GNOME") << QStringList{"XDG_SESSION_TYPE=wayland", "XDG_CURRENT_DESKTOP=ubuntu:GNOME",
                                                        "DISPLAY=:0"}
                                        << "6.4.2" << QByteArray("xcb");
        QTest::newRow("the player's choice") << (gnome + QStringList{"QT_QPA_PLATFORM=wayland"}) << "6.4.2" << QByteArray();
        // Without DISPLAY there is no X server for xcb to connect to.
        QTest::newRow("no Xwayland") << QStringList{"XDG_SESSION_TYPE=wayland", "XDG_CURRENT_DESKTOP=GNOME"}
                                     << "6.4.2" << QByteArray();
        QTest::newRow("GNOME on X11") << QStringList{"XDG_SESSION_TYPE=x11", "XDG_CURRENT_DESKTOP=GNOME", "DISPLAY=:0"}
                                      << "6.4.2" << QByteArray();
        QTest::newRow("KDE on Wayland") << QStringList{"XDG_SESSION_TYPE=wayland", "XDG_CURRENT_DESKTOP=KDE", "DISPLAY=:0"}
                                        << "6.4.2" << QByteArray();
        QTest::newRow("sway") << QStringList{"XDG_SESSION_TYPE=wayland", "XDG_CURRENT_DESKTOP=sway", "DISPLAY=:0"}
                              << "6.4.2" << QByteArray();
    }
    void preferredPlatform()
    {
        QFETCH(QStringList, variables);
        QFETCH(QString, qt);
        QFETCH(QByteArray, platform);
        // Starts empty rather than from the system's environment, so the session that runs the
        // test cannot sway a row.
        QProcessEnvironment environment;
        for (const QString &variable : variables)
            environment.insert(variable.section(u'=', 0, 0), variable.section(u'=', 1));
        // The local variable named platform does not hide the namespace here: a name before "::"
        // is looked up among namespaces and types only.
        QCOMPARE(platform::preferredPlatform(environment, QVersionNumber::fromString(qt)), platform);
    }
};

QTEST_GUILESS_MAIN(TestWindowSystem)
#include "test_window_system.moc"
