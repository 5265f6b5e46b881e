#pragma once

#include <QLabel>

namespace platform {

// A label that sizes itself to its text from a fixed left edge.
class Label : public QLabel
{
    Q_OBJECT

public:
    Label(QWidget *parent, const QString &name, QPoint position, const QString &caption, bool visible = true);

    void setCaption(const QString &caption);
};

} // namespace platform
