// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QtGlobal>

#include <stdexcept>

namespace picture {

// A picture that cannot be loaded. what() is the message the player reads in
// the error box, before the error box appends its full stop.
class Error : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

namespace message {
inline constexpr char bitmapNotValid[] = "Bitmap image is not valid";
inline constexpr char iconNotValid[] = "Icon image is not valid";
inline constexpr char metafileNotValid[] = "Metafile is not valid";
inline constexpr char streamRead[] = "Stream read error";
inline constexpr char tooLarge[] = "Picture is too large";
} // namespace message

// Upper bound for decoded pixels of one image (width x height). A hostile header
// can announce any size; past this the reader fails with message::tooLarge
// instead of allocating without bound.
inline constexpr qint64 maxPixels = 64LL * 1024 * 1024;

} // namespace picture
