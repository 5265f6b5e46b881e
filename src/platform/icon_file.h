#pragma once

#include <QIcon>

namespace platform {

// Reads an icon file afresh with every image it holds, so the windowing
// system can pick its size. Throws picture::Error.
QIcon loadIconFile(const QString &fileName);

} // namespace platform
