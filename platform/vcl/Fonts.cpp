/*
 * Builds fonts that keep the requested family name while Qt draws them with a Liberation face,
 * registering the substitutions before the first font is made.
 */
#include "platform/vcl/Fonts.h"

namespace vcl {
namespace {

const QString systemFamily = QStringLiteral("System");

void installSubstitutes() {
    // The static's initializer runs at the first call only, so later calls skip the registration.
    [[maybe_unused]] static const bool installed = [] {
        QFont::insertSubstitution(systemFamily, QStringLiteral("Liberation Sans"));
        QFont::insertSubstitution(QStringLiteral("MS Sans Serif"),
                                  QStringLiteral("Liberation Sans"));
        QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
        QFont::insertSubstitution(QStringLiteral("Times New Roman"),
                                  QStringLiteral("Liberation Serif"));
        return true;
    }();
}

} // namespace

QFont ScreenFont(const QString& family, int pixelSize, bool bold, bool italic) {
    installSubstitutes();
    QFont font(family);
    font.setPixelSize(pixelSize);
    // "System" comes out bold even when the caller passes false.
    font.setBold(bold || family == systemFamily);
    font.setItalic(italic);
    return font;
}

} // namespace vcl
