// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "error.h"

#include <QByteArrayView>
#include <QIODevice>
#include <QImage>
#include <QSize>

namespace picture {

// Decodes a whole Windows bitmap file ("BM" header included). Throws picture::Error.
// The result takes the forms Qt's own reader gives: palette pictures stay
// indices into the file's colours, QImage::Format_Mono (1 bit) or
// Format_Indexed8; the others are Format_RGB32, or Format_ARGB32 when the file
// carries an alpha channel.
QImage readBitmap(QByteArrayView file);

// The same from an open file, read from its start as the pixels are decoded,
// so that a large picture is never held in memory twice.
QImage readBitmap(QIODevice &file);

// A device-independent bitmap as stored inside icons and metafiles: the info
// header, optional colour table and pixels, without the 14-byte file header.
// The result takes the forms readBitmap gives. maskFollows: the height field
// counts an AND mask after the pixels (icons); the result is then always
// Format_ARGB32, with the mask's holes transparent. A broken bitmap is refused
// with notValid, the message of the file that carries it (one of
// picture::message).
QImage readDib(QByteArrayView dib, bool maskFollows, Message notValid);

// A bitmap whose info block (header and colour table) and pixels lie apart, as
// in metafile records: the colour table ends with the info block.
QImage readSplitDib(QByteArrayView info, QByteArrayView bits, Message notValid);

// The pixel size a DIB announces, from its header alone: no pixel data is
// touched, so a container can check all of its images before decoding any.
// Throws like readDib.
QSize readDibSize(QByteArrayView dib, bool maskFollows, Message notValid);

} // namespace picture
