// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDialog>
#include <QFlags>

#include <functional>

namespace platform {

enum class ModalResult { None = 0, Ok = 1, Cancel = 2, Abort = 3, Yes = 6 };

enum class BorderIcon { SystemMenu = 0x1, Minimize = 0x2, Maximize = 0x4 };
Q_DECLARE_FLAGS(BorderIcons, BorderIcon)

// Where a window appears when it is first shown.
enum class Position { Designed, MainFormCenter, ScreenCenter };

// The font the game's windows were laid out in: 8 points at 96 dots per inch,
// an 11-pixel character height, in a free sans face of similar metrics.
QFont designFont();

// Every window of the game: the main window and the dialogs. Sizes are the
// designed outer sizes (frame and title bar included); the client area is
// what a classic desktop frame leaves of them.
class Form : public QDialog
{
    Q_OBJECT

public:
    Form(const QString &name, const QString &caption, QSize outerSize, Position position);

    // The classic frame the layouts were measured with: 4-pixel borders and a
    // 19-pixel title bar (and a 19-pixel menu bar where there is one).
    static constexpr int designBorder = 4;
    static constexpr int designCaption = 19;
    static constexpr int designMenuBar = 19;
    // What that frame adds to a client area.
    static constexpr QSize designFrame{2 * designBorder, 2 * designBorder + designCaption};

    BorderIcons borderIcons() const { return m_borderIcons; }
    void setBorderIcons(BorderIcons icons);
    // Takes two boxes off the title bar, first one, then the other: each
    // window of the game does it in an order of its own.
    void removeTitleBarButtons(BorderIcon first, BorderIcon second);

    // Shows the window modally and returns when it has closed. Every other
    // window takes no input meanwhile. Each showing opens with the focus on
    // the first control in the tab order, as the first did.
    ModalResult showModal();
    ModalResult modalResult() const { return m_modalResult; }

    // Does beforehand what the first showing would do itself, so that it
    // takes no longer than any later one: the native window, kept above the
    // main window, and one drawing off the screen, which lays out every
    // control and fills the caches of the glyphs and pictures it draws.
    void prepareFirstShowing();

    // Closes the window: a modal showing ends with the cancel result, the main
    // window ends the game.
    void closeForm();

    // A button press that carries a modal result: the result is set first,
    // then the handler runs, and the modal showing ends once it has returned,
    // whether it finished or failed.
    void pressButton(ModalResult result, const std::function<void()> &handler);

    static Form *mainForm();
    static void setMainForm(Form *form);

    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    Qt::WindowFlags titleBarFlags() const;
    void windowStateChanged(Qt::WindowStates oldState);
    void dropMaximizeBoxOnceMaximized();
    void activated();
    void placeForFirstShowing();
    void keepAboveMainForm();
    void endShowing(ModalResult result);
    QWidget *firstTabControl() const;

    BorderIcons m_borderIcons{BorderIcon::SystemMenu, BorderIcon::Minimize, BorderIcon::Maximize};
    ModalResult m_modalResult{ModalResult::None};
    Position m_position;
    QSize m_outerSize;
    bool m_shownBefore{false};
    // The size a window shown maximised had before the window manager
    // maximised it; invalid once it has, or when it is not shown so.
    QSize m_sizeBeforeMaximizing;
    bool m_maximizeAskedAgain{false};
};

} // namespace platform

Q_DECLARE_OPERATORS_FOR_FLAGS(platform::BorderIcons)
