#pragma once

#include <QFrame>

namespace platform {

// A panel with a one-pixel lowered outer bevel and a one-pixel raised inner bevel.
class Panel : public QFrame
{
    Q_OBJECT

public:
    Panel(QWidget *parent, const QString &name, QSize size);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace platform
