// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

#include "form.h"

#include "accessible.h"
#include "failure.h"
#include "picture/design_face.h"

#include <QApplication>
#include <QCloseEvent>
#include <QImage>
#include <QKeyEvent>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <QWindowStateChangeEvent>

#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>

namespace platform {

namespace {
Form *theMainForm = nullptr;

// How long a window manager may take to maximise a window it first mapped
// unmaximised before the game asks again.
constexpr std::chrono::milliseconds maximizeSettleTime{200};

bool onX11()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

// Minimises an X11 window as a taskbar does (ICCCM's WM_CHANGE_STATE),
// leaving its other states alone: Qt's own minimise drops the maximised state.
void iconify(QWidget *window)
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return;
    const auto id = xcb_window_t(window->winId());
    const QByteArray name("WM_CHANGE_STATE");
    xcb_intern_atom_reply_t *atom
        = xcb_intern_atom_reply(connection, xcb_intern_atom(connection, false, name.size(), name.data()), nullptr);
    xcb_query_tree_reply_t *tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, id), nullptr);
    if (atom && tree) {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = id;
        message.type = atom->atom;
        message.data.data32[0] = 3; // IconicState
        xcb_send_event(connection, false, tree->root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char *>(&message));
        xcb_flush(connection);
    }
    std::free(atom);
    std::free(tree);
}
} // namespace

QFont designFont()
{
    QFont font(picture::designFace);
    font.setPixelSize(11);
    // The classic toolkit sets text without kerning; so do we, which also
    // keeps every text the same width whatever kerning pairs the machine's
    // text shaper applies (Debian 13's kerns "11", Debian 12's does not).
    font.setKerning(false);
    return font;
}

Form::Form(const QString &name, const QString &caption, QSize outerSize, Position position)
    : m_position{position}
    , m_outerSize{outerSize}
{
    installAccessibleInterfaces();
    setObjectName(name);
    setWindowTitle(caption);
    setFont(designFont());
    setSizeGripEnabled(false);
    setBorderIcons(m_borderIcons);
    resize(outerSize - designFrame);
}

void Form::setBorderIcons(BorderIcons icons)
{
    m_borderIcons = icons;
    const bool wasVisible = isVisible();
    setWindowFlags(titleBarFlags());
    if (wasVisible)
        show();
}

void Form::removeTitleBarButtons(BorderIcon first, BorderIcon second)
{
    setBorderIcons(borderIcons() & ~BorderIcons(first));
    setBorderIcons(borderIcons() & ~BorderIcons(second));
}

Qt::WindowFlags Form::titleBarFlags() const
{
    Qt::WindowFlags flags = (theMainForm && theMainForm != this ? Qt::Dialog : Qt::Window)
                            | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (m_borderIcons & BorderIcon::SystemMenu)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (m_borderIcons & BorderIcon::Minimize)
        flags |= Qt::WindowMinimizeButtonHint;
    if ((m_borderIcons & BorderIcon::Maximize) || m_sizeBeforeMaximizing.isValid())
        flags |= Qt::WindowMaximizeButtonHint;
    return flags;
}

// Under X11 a title bar without a maximise box also tells the window manager
// that the window may not be maximised, and xfwm4 then keeps it at its normal
// size even when the game itself asks for it maximised. So a window shown
// maximised may be maximised until the window manager has maximised it to a
// new size, and only then loses the box. The size is watched on the native
// window: the widget's own resize event may come before the new size. A
// resize alone is not enough: mutter 48 may move and resize the window at
// its normal size first.
void Form::setVisible(bool visible)
{
    const bool maximizing = visible && !isVisible() && (windowState() & Qt::WindowMaximized)
                            && !(m_borderIcons & BorderIcon::Maximize) && onX11();
    if (maximizing) {
        m_sizeBeforeMaximizing = size();
        setWindowFlags(titleBarFlags());
    }
    QDialog::setVisible(visible);
    QWindow *handle = windowHandle();
    if (!maximizing || !handle)
        return;
    connect(handle, &QWindow::widthChanged, this, &Form::dropMaximizeBoxOnceMaximized);
    connect(handle, &QWindow::heightChanged, this, &Form::dropMaximizeBoxOnceMaximized);
}

void Form::dropMaximizeBoxOnceMaximized()
{
    QWindow *handle = windowHandle();
    if (!m_sizeBeforeMaximizing.isValid() || !handle || handle->size() == m_sizeBeforeMaximizing
        || !(windowState() & Qt::WindowMaximized))
        return;
    m_sizeBeforeMaximizing = QSize();
    // Changed in place: setting the widget's flags would map the window anew.
    overrideWindowFlags(titleBarFlags());
    handle->setFlags(titleBarFlags());
}

void Form::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::WindowStateChange)
        windowStateChanged(static_cast<QWindowStateChangeEvent *>(event)->oldState());
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        activated();
    QDialog::changeEvent(event);
}

// A window that the window system activates while a modal dialog is in charge
// takes no keys: they would go nowhere until the player clicked the dialog.
// Under Wayland no client hears of minimising, and KWin, bringing the game
// back from the taskbar, activates the main window over its dialog; so the
// focus goes on to the dialog, as Qt's X11 support passes it on itself. Once
// Qt has done with the activation: Qt 6.4's Wayland support asks the
// compositor to activate the window again as it moves the focus into it.
void Form::activated()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (onX11() || !modal || modal == this)
        return;
    QTimer::singleShot(0, modal, [modal] {
        if (modal == QApplication::activeModalWidget() && !modal->isActiveWindow())
            modal->activateWindow();
    });
}

void Form::windowStateChanged(Qt::WindowStates oldState)
{
    const bool minimized = windowState() & Qt::WindowMinimized;
    const bool wasMinimized = oldState & Qt::WindowMinimized;
    // The game goes to the taskbar as a whole. A modal dialog minimised alone
    // (MATE's and Cinnamon's window managers do that when asked, though it has
    // no minimise box) would leave a game that takes no input, with no taskbar
    // button to bring the dialog back: the main window goes with it.
    if (onX11() && theMainForm && theMainForm != this && isModal() && minimized && !wasMinimized
        && !(theMainForm->windowState() & Qt::WindowMinimized))
        iconify(theMainForm);
    // And the main window brings back the dialog in charge, with its focus.
    if (this == theMainForm && wasMinimized && !minimized) {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal && modal != this && (modal->windowState() & Qt::WindowMinimized)) {
            modal->setWindowState(modal->windowState() & ~Qt::WindowMinimized);
            modal->activateWindow();
        }
    }
    dropMaximizeBoxOnceMaximized();
    // mutter 48 sometimes maps a window to be maximised at its normal size and
    // says it is not maximised; asked once more, it maximises it. muffin 6.6
    // says so too, then maximises it all the same, and asked meanwhile it
    // leaves the window without the focus: so the game asks once the window
    // manager has had a moment, and only if it is still not maximised.
    if (m_sizeBeforeMaximizing.isValid() && !m_maximizeAskedAgain && !(windowState() & Qt::WindowMaximized)) {
        m_maximizeAskedAgain = true;
        QTimer::singleShot(maximizeSettleTime, this, [this] {
            if (m_sizeBeforeMaximizing.isValid() && !(windowState() & Qt::WindowMaximized))
                setWindowState(windowState() | Qt::WindowMaximized);
        });
    }
}

ModalResult Form::showModal()
{
    m_modalResult = ModalResult::None;
    if (!m_shownBefore) {
        placeForFirstShowing();
        m_shownBefore = true;
    }
    keepAboveMainForm();
    // Not the focus Qt remembers from the last showing: the player may have
    // left it in the text box and used the close box, and a window system
    // that activates the window just after it closed (X11 may, when the game
    // is slow to answer) has Qt move it on to the next control.
    if (QWidget *first = firstTabControl())
        first->setFocus(Qt::TabFocusReason);
    setWindowModality(Qt::ApplicationModal);
    exec();
    return m_modalResult;
}

// Keeps the dialog above the main window and lets the window manager know whose it is.
void Form::keepAboveMainForm()
{
    if (!theMainForm || theMainForm == this)
        return;
    winId();
    if (QWindow *handle = windowHandle())
        handle->setTransientParent(theMainForm->windowHandle());
}

void Form::prepareFirstShowing()
{
    if (m_shownBefore)
        return;
    keepAboveMainForm();
    const qreal ratio = devicePixelRatio();
    QImage canvas(size() * ratio, QImage::Format_ARGB32_Premultiplied);
    canvas.setDevicePixelRatio(ratio);
    render(&canvas);
}

void Form::placeForFirstShowing()
{
    QRect over;
    if (m_position == Position::MainFormCenter && theMainForm && theMainForm != this)
        over = theMainForm->frameGeometry();
    else if (m_position == Position::ScreenCenter && screen())
        over = screen()->geometry();
    else
        return;
    // Halves truncate toward zero, and a window never starts off the top or left edge.
    const int left = over.left() + (over.width() - m_outerSize.width()) / 2;
    const int top = over.top() + (over.height() - m_outerSize.height()) / 2;
    move(std::max(left, 0), std::max(top, 0));
    // A native window made before its first showing takes a move as its
    // client area's place; the place is the frame's.
    if (QWindow *handle = windowHandle())
        handle->setFramePosition(pos());
}

void Form::closeForm()
{
    if (isModal() && isVisible()) {
        endShowing(ModalResult::Cancel);
    } else {
        close();
    }
}

void Form::pressButton(ModalResult result, const std::function<void()> &handler)
{
    m_modalResult = result;
    guarded(handler);
    if (isModal() && isVisible() && m_modalResult != ModalResult::None)
        endShowing(m_modalResult);
}

// Hidden, not closed: Qt closes a dialog's native window with the dialog, and
// the next showing would then build it anew, milliseconds on X11 just when a
// battle's verdict is due. Hiding ends the modal showing all the same.
void Form::endShowing(ModalResult result)
{
    m_modalResult = result;
    setResult(int(result));
    hide();
}

Form *Form::mainForm()
{
    return theMainForm;
}

void Form::setMainForm(Form *form)
{
    theMainForm = form;
}

// The keyboard focus stays where the player put it. A window holds it itself
// while none of its controls does, so Enter reaches the default button and
// Space clicks nothing; Qt would otherwise hand it to the first control it
// finds enabled, and with it the default-button role.
void Form::showEvent(QShowEvent *event)
{
    if (!focusWidget() && !firstTabControl())
        setFocus(Qt::ActiveWindowFocusReason);
    QDialog::showEvent(event);
}

QWidget *Form::firstTabControl() const
{
    for (QWidget *w = nextInFocusChain(); w != this; w = w->nextInFocusChain()) {
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(this))
            return w;
    }
    return nullptr;
}

bool Form::focusNextPrevChild(bool next)
{
    // A control disabled while it holds the focus hands it to the window.
    if (QWidget *focused = focusWidget(); focused && focused != this && !focused->isEnabled()) {
        setFocus(Qt::OtherFocusReason);
        return true;
    }
    return QDialog::focusNextPrevChild(next);
}

void Form::keyPressEvent(QKeyEvent *event)
{
    // No button of the game has the cancel role, so Escape closes nothing.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void Form::closeEvent(QCloseEvent *event)
{
    if (this == theMainForm) {
        // Closing the main window ends the game at once, without a question.
        event->accept();
        QCoreApplication::quit();
        return;
    }
    // The close box ends a modal showing like a button would, but runs no handler.
    m_modalResult = ModalResult::Cancel;
    QDialog::closeEvent(event);
}

} // namespace platform
