#pragma once

#include <QString>
#include <QUrl>

#include <functional>

namespace chromacode {

// The link component: holds a web address and a mail address and hands
// either to the desktop's standard handler.
class TGoToWeb
{
public:
    // Opens a URL and tells whether the desktop took it; tests swap it.
    using Ouvreur = std::function<bool(const QUrl &)>;

    TGoToWeb();

    // Opens Url in the web browser.
    bool Naviguer() const;
    // Opens a new mail message addressed to EMail.
    bool Ecrire() const;

    QString Url;
    QString EMail;
    Ouvreur ouvreur;
};

} // namespace chromacode
