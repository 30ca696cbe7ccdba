#include "application.h"

#include <QMessageBox>

#include <unistd.h>

#include <utility>

namespace chromacode {

TApplication::TApplication(int &argc, char **argv, RapporteurErreurs rapporteur)
    : QApplication(argc, argv), rapporteur_(std::move(rapporteur))
{
}

TApplication::~TApplication()
{
    for (const QPointer<QMessageBox> &boite : std::as_const(boites_))
        delete boite.data();
}

bool TApplication::notify(QObject *receveur, QEvent *evenement)
{
    bool traite = true;
    Proteger([&] { traite = QApplication::notify(receveur, evenement); });
    return traite;
}

void TApplication::HandleException(const EErreur &erreur)
{
    const QString texte = TexteBoiteErreur(erreur.Message());
    if (rapporteur_)
        rapporteur_(TitreApplication(), texte);
    else
        MontrerBoite(TitreApplication(), texte);
}

void TApplication::MontrerBoite(const QString &titre, const QString &texte)
{
    auto *boite = new QMessageBox(QMessageBox::Critical, titre, texte, QMessageBox::Ok);
    boite->setAttribute(Qt::WA_DeleteOnClose);
    boite->setWindowModality(Qt::ApplicationModal);
    boites_.append(boite);
    connect(boite, &QDialog::finished, this, [this, boite] {
        boites_.removeAll(boite);
        if (boites_.isEmpty())
            for (const auto &suite : std::exchange(suites_, {}))
                suite();
    });
    boite->show();
}

void TApplication::ApresBoites(std::function<void()> suite)
{
    if (boites_.isEmpty())
        suite();
    else
        suites_.push_back(std::move(suite));
}

void SignalerErreur(const EErreur &erreur)
{
    if (auto *application = qobject_cast<TApplication *>(QCoreApplication::instance()))
        application->HandleException(erreur);
    else
        qCritical("%s", qPrintable(TexteBoiteErreur(erreur.Message())));
}

void SignalerManqueMemoire() noexcept
{
    try {
        SignalerErreur(EErreur(MessageMemoireInsuffisante()));
    } catch (...) {
        static const char texte[] = "Mémoire insuffisante.\n";
        [[maybe_unused]] const ssize_t ecrit = write(STDERR_FILENO, texte, sizeof texte - 1);
    }
}

} // namespace chromacode
