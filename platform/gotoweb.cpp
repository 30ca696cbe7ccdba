#include "gotoweb.h"

#include <QDesktopServices>

namespace chromacode {

TGoToWeb::TGoToWeb() : ouvreur([](const QUrl &url) { return QDesktopServices::openUrl(url); }) {}

bool TGoToWeb::Naviguer() const
{
    // Only web addresses go to the browser, never a local file or program.
    const QUrl url(Url, QUrl::StrictMode);
    if (!url.isValid() || (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http")))
        return false;
    return ouvreur(url);
}

bool TGoToWeb::Ecrire() const
{
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(EMail);
    if (EMail.isEmpty() || !url.isValid())
        return false;
    return ouvreur(url);
}

} // namespace chromacode
