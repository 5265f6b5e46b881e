// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/startup.h"

int main(int argc, char *argv[])
{
    return app::run(argc, argv);
}
