// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QWidget>

#include <cstdint>

namespace platform {

// A horizontal progress bar with a one-pixel frame, a white background, a
// filled part growing from the left and the percentage centred on it, drawn
// inverted over what lies beneath. Assistive tools see a progress bar whose
// value is that percentage, and hear of it only when the percentage changes.
class Gauge : public QWidget
{
    Q_OBJECT

public:
    Gauge(QWidget *parent, const QString &name, QColor foreColor);

    int32_t maxValue() const { return m_max; }
    int32_t progress() const { return m_progress; }
    void setMinValue(int32_t value);
    void setMaxValue(int32_t value);
    void setProgress(int32_t value);
    void addProgress(int32_t value);

    // trunc(100 * (progress - min) / (max - min)), 0 for an empty range.
    int percentDone() const;
    // The percentage as the gauge writes it: "N%".
    QString percentText() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void changed();

    int32_t m_min{0};
    int32_t m_max{100};
    int32_t m_progress{0};
    QColor m_foreColor;
    // The percentage assistive tools were last told of.
    int m_announcedPercent{0};
};

} // namespace platform
