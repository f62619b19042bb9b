/*
 * Picks a font that resolves as truly fixed-pitch, keeping the system font's size. It tries the
 * system fixed font first, then a few common monospace families in order, then the first installed
 * family that reports fixed pitch.
 */
#include "widgets/FixedFont.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>

namespace vx {

QFont fixedPitchFont()
{
    const QFont system = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    if (QFontInfo(system).fixedPitch())
        return system;
    for (const char* family : {"DejaVu Sans Mono", "Liberation Mono", "Noto Mono", "Courier New",
                               "Consolas"}) {
        QFont f(QString::fromLatin1(family));
        f.setPointSizeF(system.pointSizeF());
        if (QFontInfo(f).fixedPitch())
            return f;
    }
    const QStringList families = QFontDatabase::families();
    for (const QString& family : families) {
        if (QFontDatabase::isFixedPitch(family)) {
            QFont f(family);
            f.setPointSizeF(system.pointSizeF());
            return f;
        }
    }
    // When no fixed-pitch font exists at all, the system font is returned anyway.
    return system;
}

} // namespace vx
