// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Helpers for widget tests of the game: its title, a working folder holding
// the game's pictures, and a script that answers modal dialogs and error boxes.

#include "app/roster.h"
#include "game_info.h"
#include "platform/failure.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <deque>
#include <functional>

namespace test {

// The game's title, as the build names it: the main window's caption and the
// caption of every error box.
inline QString gameTitle()
{
    return QString::fromLatin1(game_info::title);
}

// Gives error boxes the game's title, as start-up does before any window is
// made. Each test program does this once, before its first test.
inline void setGameTitle()
{
    platform::setApplicationTitle(gameTitle());
}

// A fresh copy of the game's picture folder, made the working directory for
// the lifetime of the object.
class GameFolder
{
public:
    GameFolder()
    {
        const QDir data(QStringLiteral(BRANTEK_DATA_DIR));
        for (const QString &name : data.entryList(QDir::Files))
            QFile::copy(data.filePath(name), m_dir.filePath(name));
        m_previous = QDir::currentPath();
        QDir::setCurrent(m_dir.path());
    }
    ~GameFolder() { QDir::setCurrent(m_previous); }

    QString path(const QString &name) const { return m_dir.filePath(name); }
    int fileCount() const { return int(QDir(m_dir.path()).entryList(QDir::Files).size()); }
    bool remove(const QString &name) const { return QFile::remove(path(name)); }
    bool write(const QString &name, const QByteArray &bytes) const
    {
        QFile file(path(name));
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
    }

private:
    QTemporaryDir m_dir;
    QString m_previous;
};

// Answers every modal window that opens while it lives. Error boxes are
// recorded and dismissed with OK; each other modal window gets the next
// queued answer, or its own button pressed when none is queued.
class ModalScript : public QObject
{
public:
    using Answer = std::function<void(QWidget *)>;

    ModalScript()
    {
        m_poll.setInterval(2);
        connect(&m_poll, &QTimer::timeout, this, &ModalScript::poll);
        m_poll.start();
        // A dialog may close and open again with no event loop pass between:
        // its hiding marks the next showing as new.
        qApp->installEventFilter(this);
    }

    void queue(Answer answer) { m_answers.push_back(std::move(answer)); }

    // Presses the dialog's default button, as Enter would.
    static void pressButton(QWidget *dialog)
    {
        for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
            if (button->isDefault()) {
                button->click();
                return;
            }
        }
        qWarning("no default button in %s", qPrintable(dialog->windowTitle()));
    }
    static void closeBox(QWidget *dialog) { dialog->close(); }

    QStringList shown;      // titles of the modal windows, in order
    QStringList errorTexts; // error box texts
    QStringList errorTitles;
    // Runs while an error box is up, before its OK is pressed.
    std::function<void(QMessageBox *)> beforeErrorBoxIsDismissed;
    // The answer of a modal window when none is queued.
    Answer unqueuedAnswer = &ModalScript::pressButton;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Hide && watched == m_current)
            m_current = nullptr;
        return false;
    }

private:
    void poll()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal == m_current)
            return;
        m_current = modal;
        if (!modal)
            return;
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            errorTexts << box->text();
            errorTitles << box->windowTitle();
            QTimer::singleShot(0, box, [this, box] {
                if (beforeErrorBoxIsDismissed)
                    beforeErrorBoxIsDismissed(box);
                box->button(QMessageBox::Ok)->click();
            });
            return;
        }
        shown << modal->windowTitle();
        Answer answer = m_answers.empty() ? unqueuedAnswer : std::move(m_answers.front());
        if (!m_answers.empty())
            m_answers.pop_front();
        // Answered from outside this poll: an answer may open an error box, and
        // Qt does not run the poll again while its own tick is still running.
        QTimer::singleShot(0, modal, [modal, answer = std::move(answer)] { answer(modal); });
    }

    QTimer m_poll;
    QPointer<QWidget> m_current;
    std::deque<Answer> m_answers;
};

// A started game: its picture folder as the working directory, a script that
// answers its dialogs, and all of its windows.
struct Game
{
    GameFolder folder;
    ModalScript script;
    app::Roster roster;
};

} // namespace test
