#pragma once

#include <QByteArrayView>
#include <QImage>
#include <QSize>

namespace picture {

// Decodes a whole Windows bitmap file ("BM" header included). Throws picture::Error.
// The result is QImage::Format_RGB32 (opaque) or Format_ARGB32 when the file
// carries an alpha channel.
QImage readBitmap(QByteArrayView file);

// A device-independent bitmap as stored inside icons and metafiles: the info
// header, optional colour table and pixels, without the 14-byte file header.
// maskFollows: the height field counts an AND mask after the pixels (icons);
// the result is then Format_ARGB32 with the mask's holes transparent.
QImage readDib(QByteArrayView dib, bool maskFollows = false);

// The same, refusing a broken bitmap with notValid, the message of the file
// that carries it (one of picture::message).
QImage readDib(QByteArrayView dib, bool maskFollows, const char *notValid);

// A bitmap whose info block (header and colour table) and pixels lie apart, as
// in metafile records: the colour table ends with the info block.
QImage readSplitDib(QByteArrayView info, QByteArrayView bits, const char *notValid);

// The pixel size a DIB announces, from its header alone: no pixel data is
// touched, so a container can check all of its images before decoding any.
// Throws like readDib.
QSize readDibSize(QByteArrayView dib, bool maskFollows, const char *notValid);

} // namespace picture
