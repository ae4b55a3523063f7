/*
 * Sets up a progress bar from 0 to 100 and recolours it through its palette.
 */
#include "platform/vcl/Gauge.h"

namespace vcl {

TGauge::TGauge(QWidget* parent, const QString& name) : QProgressBar(parent) {
    setObjectName(name);
    setRange(0, 100);
    setValue(0);
    setAlignment(Qt::AlignCenter);
    // %p is the share of the range, not the value: 50 in a range of 0 to 200 reads 25%.
    setFormat(QStringLiteral("%p%"));
    setTextVisible(true);
}

void TGauge::SetProgress(int progress) {
    if (progress < minimum() || progress > maximum())
        return;
    setValue(progress);
}

void TGauge::SetRange(int minValue, int maxValue) {
    // A current value outside the new range resets the bar, which then shows no progress.
    setRange(minValue, maxValue);
}

void TGauge::SetBackColor(const QColor& color) {
    QPalette colours = palette();
    colours.setColor(QPalette::Base, color);
    colours.setColor(QPalette::Window, color);
    setPalette(colours);
}

void TGauge::SetForeColor(const QColor& color) {
    QPalette colours = palette();
    colours.setColor(QPalette::Highlight, color);
    setPalette(colours);
}

} // namespace vcl
