// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace platform {

// Makes the game's own controls known to assistive tools as what they are:
// the main window as an application frame, the gauge as a progress bar with
// the percentage the player sees, and a panel's controls in the order the
// player reads them. Qt has no interface for controls of our own making; each
// such control calls this before it can first be asked for one.
void installAccessibleInterfaces();

} // namespace platform
