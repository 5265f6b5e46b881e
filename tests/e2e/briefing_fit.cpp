// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

// briefing-fit MISSION OUT.png: shows a mission's briefing as the game does and
// checks that its text box holds every line of the briefing, none wrapped and
// none cut off, in the game's own face. Prints what it measured and writes the
// dialog as drawn to OUT.png, to compare with another machine's. Exit code 0
// when the text fits, 1 when it does not, 2 on a usage error.

#include "dialogs/briefing.h"
#include "picture/design_face.h"
#include "platform/memo.h"
#include "content/missions.h"

#include <QApplication>
#include <QFontInfo>
#include <QScrollBar>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QTextStream out(stdout);
    const QStringList arguments = QApplication::arguments();
    bool isNumber = false;
    const int mission = arguments.size() == 3 ? arguments[1].toInt(&isNumber) : 0;
    if (!isNumber || mission < 1 || mission > content::missionCount) {
        QTextStream(stderr) << "usage: briefing-fit MISSION(1-" << content::missionCount << ") OUT.png\n";
        return 2;
    }

    TBriefingForm dialog(content::missions[mission - 1]);
    dialog.show();
    QApplication::processEvents();
    const platform::Memo &memo = *dialog.Memo1;
    const QString face = QFontInfo(memo.font()).family();
    const int lines = memo.document()->lineCount();
    const int hiddenPixels = memo.verticalScrollBar()->maximum();
    const bool fits = face == picture::designFace && lines == content::briefingLines && hiddenPixels == 0;
    out << "mission " << mission << " briefing: " << lines << " lines shown for " << content::briefingLines
        << " lines of text, " << hiddenPixels << " px cut off, face " << face << (fits ? ": fits" : ": does NOT fit")
        << Qt::endl;
    if (!dialog.grab().save(arguments[2])) {
        QTextStream(stderr) << "cannot write " << arguments[2] << '\n';
        return 2;
    }
    return fits ? 0 : 1;
}
