#include "groupe.h"

#include <QButtonGroup>
#include <QEvent>
#include <algorithm>
#include <QImage>
#include <QPainter>
#include <QRadioButton>
#include <QStyleOptionGroupBox>
#include <QStylePainter>

namespace chromacode {

namespace {

constexpr int MargeTitre = 8;  // from the frame's left edge to the title's text
constexpr int JeuTitre = 2;    // the gap cut into the line on each side of the title

} // namespace

TRadioGroup::TRadioGroup(const QString &titre, const QStringList &elements, QWidget *parent)
    : QGroupBox(titre, parent), groupe_(new QButtonGroup(this))
{
    constexpr int Haut = 12;
    constexpr int Pas = 16;
    for (int i = 0; i < elements.size(); ++i) {
        auto *bouton = new QRadioButton(elements[i], this);
        bouton->setGeometry(7, Haut + Pas * i, 86, Pas);
        groupe_->addButton(bouton, i);
    }
    if (!elements.isEmpty())
        groupe_->button(0)->setChecked(true);
    connect(groupe_, &QButtonGroup::idToggled, this, [this](int, bool coche) {
        if (coche)
            emit Click();
    });
}

int TRadioGroup::ItemIndex() const
{
    return groupe_->checkedId();
}

QRadioButton *TRadioGroup::Element(int index) const
{
    return qobject_cast<QRadioButton *>(groupe_->button(index));
}

QRect TRadioGroup::RectangleTitre() const
{
    const QFontMetrics mesures = fontMetrics();
    const int largeur = mesures.horizontalAdvance(title()) + 2 * JeuTitre;
    return {MargeTitre - JeuTitre, 0, std::min(largeur, width() - 2 * (MargeTitre - JeuTitre)), mesures.height()};
}

// How far below the top of its rectangle the style draws a group's frame
// (Fusion leaves room for a title above it): found once by drawing it.
int TRadioGroup::MargeHautCadre() const
{
    if (margeHautCadre_ >= 0)
        return margeHautCadre_;
    QStyleOptionFrame cadre;
    cadre.initFrom(this);
    cadre.lineWidth = 1;
    cadre.rect = rect();
    QImage essai(size(), QImage::Format_ARGB32_Premultiplied);
    essai.fill(Qt::transparent);
    {
        QPainter p(&essai);
        style()->drawPrimitive(QStyle::PE_FrameGroupBox, &cadre, &p, this);
    }
    margeHautCadre_ = 0;
    for (int y = 0; y < essai.height(); ++y) {
        const auto *ligne = reinterpret_cast<const QRgb *>(essai.constScanLine(y));
        if (std::any_of(ligne, ligne + essai.width(), [](QRgb c) { return qAlpha(c) != 0; })) {
            margeHautCadre_ = y;
            break;
        }
    }
    return margeHautCadre_;
}

void TRadioGroup::paintEvent(QPaintEvent *)
{
    QStylePainter p(this);
    QStyleOptionGroupBox groupe;
    initStyleOption(&groupe);
    const QRect titre = RectangleTitre();
    QStyleOptionFrame cadre;
    cadre.QStyleOption::operator=(groupe);
    cadre.features = groupe.features;
    cadre.lineWidth = groupe.lineWidth;
    cadre.midLineWidth = groupe.midLineWidth;
    // The frame moved up so that its top line runs through the title's middle.
    const int ligne = titre.center().y();
    const int haut = ligne - MargeHautCadre();
    cadre.rect = QRect(0, haut, width(), height() - haut);
    // The line and its inner edge are cut behind the title; the frame's inside stays.
    p.save();
    p.setClipRegion(QRegion(rect()).subtracted(QRect(titre.left(), 0, titre.width(), ligne + 3)));
    p.drawPrimitive(QStyle::PE_FrameGroupBox, cadre);
    p.restore();
    p.drawItemText(titre, Qt::AlignCenter | Qt::TextShowMnemonic, palette(), isEnabled(), title(),
                   QPalette::WindowText);
}

void TRadioGroup::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange)
        margeHautCadre_ = -1;
    QGroupBox::changeEvent(event);
}

} // namespace chromacode
