#include "etiquette.h"

#include <QPainter>

namespace chromacode {

void TLabel::paintEvent(QPaintEvent *event)
{
    if (isEnabled()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter peintre(this);
    peintre.setFont(font());
    const QRect zone = contentsRect();
    peintre.setPen(palette().color(QPalette::Active, QPalette::Light));
    peintre.drawText(zone.translated(1, 1), int(alignment()), text());
    peintre.setPen(palette().color(QPalette::Active, QPalette::Dark));
    peintre.drawText(zone, int(alignment()), text());
}

} // namespace chromacode
