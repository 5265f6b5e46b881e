// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

#include "metafile.h"

#include "metafile/data.h"
#include "metafile/parse.h"
#include "metafile/play.h"
#include "metafile/records.h"

#include <QtEndian>

namespace picture {

namespace {

// An enhanced metafile opens with its header record (type 1), whose signature
// field at byte 40 reads " EMF". Anything else must be a placeable metafile.
bool looksEnhanced(QByteArrayView file)
{
    constexpr qsizetype shortest = 100;
    return file.size() > shortest && qFromLittleEndian<uint32_t>(file.data()) == gdi::emf::header
        && qFromLittleEndian<uint32_t>(file.data() + gdi::emf::signatureOffset) == gdi::emf::signature;
}

} // namespace

Metafile Metafile::read(QByteArrayView file)
{
    Metafile metafile;
    metafile.d = std::make_shared<const Data>(looksEnhanced(file) ? gdi::readEnhanced(file)
                                                                  : gdi::readPlaceable(file));
    return metafile;
}

QSize Metafile::size() const
{
    return d ? d->size : QSize();
}

bool Metafile::isEnhanced() const
{
    return d && d->enhanced;
}

void Metafile::play(QPainter &painter, const QRectF &target) const
{
    if (d)
        gdi::play(*d, painter, target);
}

} // namespace picture
