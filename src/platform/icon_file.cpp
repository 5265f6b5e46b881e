#include "icon_file.h"

#include "picture/picture.h"

#include <QPixmap>

namespace platform {

QIcon loadIconFile(const QString &fileName)
{
    const picture::Picture icon = picture::loadIcon(fileName);
    QIcon result;
    for (const QImage &image : *icon.iconImages())
        result.addPixmap(QPixmap::fromImage(image));
    return result;
}

} // namespace platform
