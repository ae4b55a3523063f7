/*
 * Decodes a picture file or resource into a pixmap; when that fails, the bitmap keeps the picture
 * it had.
 */
#include "platform/vcl/Graphics.h"

#include <QImageReader>

namespace vcl {

bool TBitmap::LoadFromFile(const QString& name, QSize size) {
    QImageReader reader(name);
    if (size.isValid())
        reader.setScaledSize(size);
    const QImage image = reader.read();
    if (image.isNull())
        return false;
    pixmap_ = QPixmap::fromImage(image);
    return true;
}

} // namespace vcl
