// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QtGlobal>

#include <cstdint>
#include <stdexcept>
#include <string>

namespace picture {

// Why a picture cannot be loaded. The readers decide by it, never by the
// wording of a message.
enum class ErrorKind : uint8_t {
    Unreadable, // the file cannot be read at all: it cannot be opened, say
    NotValid,   // the bytes are no picture of the format, or a damaged one
    StreamRead, // the file ends before the data it announces
    TooLarge,   // the picture would take more memory than a reader grants it
};

// A refusal the readers give: its kind and the player's message.
struct Message
{
    ErrorKind kind;
    const char *text;
};

// A picture that cannot be loaded. what() is the message the player reads in
// the error box, before the error box appends its full stop.
class Error : public std::runtime_error
{
public:
    explicit Error(Message message)
        : std::runtime_error{message.text}
        , m_kind{message.kind}
    {
    }
    // A failure told by its text alone, such as a file that cannot be opened.
    explicit Error(const std::string &what)
        : std::runtime_error{what}
        , m_kind{ErrorKind::Unreadable}
    {
    }

    ErrorKind kind() const { return m_kind; }

private:
    ErrorKind m_kind;
};

namespace message {
inline constexpr Message bitmapNotValid{ErrorKind::NotValid, "Bitmap image is not valid"};
inline constexpr Message iconNotValid{ErrorKind::NotValid, "Icon image is not valid"};
inline constexpr Message metafileNotValid{ErrorKind::NotValid, "Metafile is not valid"};
inline constexpr Message streamRead{ErrorKind::StreamRead, "Stream read error"};
inline constexpr Message tooLarge{ErrorKind::TooLarge, "Picture is too large"};
} // namespace message

// Upper bound for decoded pixels of one image (width x height). A hostile header
// can announce any size; past this the reader fails with message::tooLarge
// instead of allocating without bound.
inline constexpr qint64 maxPixels = 64LL * 1024 * 1024;

} // namespace picture
