// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

#include "random.h"

#include <chrono>

namespace rules {

uint32_t millisecondsSinceUtcMidnight()
{
    using namespace std::chrono;
    const auto now = system_clock::now();
    return uint32_t(duration_cast<milliseconds>(now - floor<days>(now)).count());
}

} // namespace rules
