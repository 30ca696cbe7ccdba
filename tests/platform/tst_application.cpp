// Failures let through by handlers: each becomes one error box, with the
// application's title and the message, and the program goes on.
#include "essai.h"
#include "erreur.h"

#include <QPushButton>
#include <QTimer>

using namespace chromacode;

namespace {

// An object whose own event handler fails.
class Fautif : public QObject
{
protected:
    void customEvent(QEvent *) override { throw EErreur(QStringLiteral("Image bitmap incorrecte")); }
};

} // namespace

class TestApplication : public QObject
{
    Q_OBJECT

private slots:
    void init() { ApplicationEssai::Instance().Vider(); }

    void gestionnairesQuiEchouent_data()
    {
        QTest::addColumn<int>("voie");
        QTest::newRow("timer handler, plain connection") << 0;
        QTest::newRow("event handler of an object") << 1;
        QTest::newRow("button handler, clicked by the mouse") << 2;
    }

    void gestionnairesQuiEchouent()
    {
        QFETCH(int, voie);
        ApplicationEssai &application = ApplicationEssai::Instance();
        Fautif fautif;
        QPushButton bouton;
        bool suite = false;
        connect(&bouton, &QPushButton::clicked, &bouton,
                Gestionnaire([] { throw EErreur(MessageOuvertureImpossible(QStringLiteral("/x/PlateauHaut.bmp"))); }));
        switch (voie) {
        case 0:
            QTimer::singleShot(0, &fautif, [] { throw EErreur(MessageOuvertureImpossible(QStringLiteral("/x/PlateauHaut.bmp"))); });
            break;
        case 1:
            QCoreApplication::postEvent(&fautif, new QEvent(QEvent::User));
            break;
        case 2:
            QTest::mouseClick(&bouton, Qt::LeftButton);
            break;
        default:
            QFAIL("unknown case");
        }
        // The event loop goes on after the failure.
        QTimer::singleShot(1, &fautif, [&] { suite = true; });
        QTRY_VERIFY(suite);
        const QString texte = voie == 1 ? QStringLiteral("Image bitmap incorrecte.")
                                        : QStringLiteral("Impossible d'ouvrir le fichier /x/PlateauHaut.bmp.");
        QCOMPARE(application.boites, (QStringList{QStringLiteral("tst_application"), texte}));
    }
};

CHROMACODE_ESSAI_MAIN(TestApplication)
#include "tst_application.moc"
