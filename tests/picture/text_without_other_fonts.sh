#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Brantek tim
# SPDX-License-Identifier: GPL-3.0-or-later

# A metafile's text looks the same on a machine that has only the game's own
# fonts (fonts-liberation) as on this one, whatever else is installed here:
# the picture from the corpus whose face no Linux system has once drew
# nothing on a machine without fonts-dejavu-core.
# Usage: text_without_other_fonts.sh PICTURE_TOOL METAFILE
set -euo pipefail
tool=$1 metafile=$2
liberation=/usr/share/fonts/truetype/liberation

if [ ! -f "$metafile" ]; then
    echo "$metafile is missing (the test corpora are not where BRANTEK_CORPORA_DIR says)"
    # CI must never pass without the corpora.
    [ "${CI:-}" = true ] && exit 1
    exit 77
fi
[ -d "$liberation" ] || { echo "FAIL: $liberation is missing (Debian package fonts-liberation)"; exit 1; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# This machine's font settings with one font folder: the game's own.
cat >"$scratch/fonts.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <dir>$liberation</dir>
  <cachedir>$scratch/cache</cachedir>
  <include ignore_missing="yes">/etc/fonts/conf.d</include>
</fontconfig>
CONF

export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$scratch"
"$tool" "$metafile" --png "$scratch/here.png" >/dev/null
FONTCONFIG_FILE="$scratch/fonts.conf" "$tool" "$metafile" --png "$scratch/only-liberation.png" >/dev/null
if ! cmp -s "$scratch/here.png" "$scratch/only-liberation.png"; then
    echo "FAIL: $(basename "$metafile") draws differently with only the game's fonts installed"
    exit 1
fi
echo "PASS: $(basename "$metafile") draws the same with only the game's fonts installed"
