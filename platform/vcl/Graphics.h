#pragma once

#include <QPixmap>
#include <QString>

namespace vcl {

// A bitmap: a picture of fixed pixel size that controls show and copy.
class TBitmap {
public:
    bool Empty() const { return pixmap_.isNull(); }
    int Width() const { return pixmap_.width(); }
    int Height() const { return pixmap_.height(); }
    // Draws the picture of a file or resource (SVG or PNG) at its own size, or at the size
    // given.
    bool LoadFromFile(const QString& name, QSize size = {});
    void Assign(const TBitmap& source) { pixmap_ = source.pixmap_; }
    const QPixmap& Pixmap() const { return pixmap_; }

private:
    QPixmap pixmap_;
};

} // namespace vcl
