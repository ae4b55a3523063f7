#pragma once

#include <QColor>
#include <QProgressBar>

namespace vcl {

// The progress gauge: a horizontal bar with the percentage in its middle. A progress
// outside the gauge's range leaves it as it was.
class TGauge : public QProgressBar {
    Q_OBJECT
public:
    TGauge(QWidget* parent, const QString& name);
    int Progress() const { return value(); }
    void SetProgress(int progress);
    int MinValue() const { return minimum(); }
    int MaxValue() const { return maximum(); }
    void SetRange(int minValue, int maxValue);
    void SetBackColor(const QColor& color);
    void SetForeColor(const QColor& color);
};

} // namespace vcl
