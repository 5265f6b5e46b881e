// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

#include "pictures.h"

#include "missions.h"

namespace content {

// Lists seven fixed names, then one background per mission: 7 + 24 = 31. Nothing filters
// duplicates, so a background named twice in the table would appear twice.
std::vector<const char *> pictureFiles()
{
    std::vector<const char *> files{iconFile, targetFile, belarusFlagFile, yugoslaviaFlagFile, russiaFlagFile,
                                    victory.endPicture, defeat.endPicture};
    for (const Mission &mission : missions)
        files.push_back(mission.backgroundFile);
    return files;
}

} // namespace content
