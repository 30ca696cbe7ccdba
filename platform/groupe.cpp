#include "groupe.h"

#include <QButtonGroup>
#include <QRadioButton>

namespace chromacode {

TRadioGroup::TRadioGroup(const QString &titre, const QStringList &elements, QWidget *parent)
    : QGroupBox(titre, parent), groupe_(new QButtonGroup(this))
{
    constexpr int Haut = 14;
    constexpr int Pas = 16;
    for (int i = 0; i < elements.size(); ++i) {
        auto *bouton = new QRadioButton(elements[i], this);
        bouton->setGeometry(8, Haut + Pas * i, 86, Pas);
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

} // namespace chromacode
