#include "polices.h"

#include <QFontDatabase>

namespace chromacode {

QStringList FamillesInstallees(const QStringList &familles)
{
    const QStringList installees = QFontDatabase::families();
    QStringList retenues;
    for (const QString &famille : familles) {
        if (installees.contains(famille, Qt::CaseInsensitive))
            retenues.append(famille);
    }
    return retenues.isEmpty() ? familles : retenues;
}

} // namespace chromacode
