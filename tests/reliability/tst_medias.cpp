// Bad media and odd program folders: whatever lies beside the program, the
// board shows the documented error box or plays on, and nothing worse.
#include "banc.h"
#include "art.h"
#include "erreur.h"
#include "geometrie.h"

#include <QAction>
#include <QBuffer>
#include <QPushButton>
#include <QtTest>

#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace chromacode;
namespace g = chromacode::geometrie;

namespace {

// The fixtures, one per case: a case with no fixture of its own does not build.
enum class CasImage {
    Valid, SymlinkToAValidFile, NoMediaFolder, Missing, Empty, HeaderOnly, CutInHalf, LastByteMissing,
    RandomBytes, BMThenRandomBytes, OnePixelNarrower, OnePixelTaller, TwiceTheSize, HeaderClaims8000X8000,
    PNGRenamed, JPEGRenamed, ValidPicturePaddedTo1GiB, Folder, SymlinkLoop, DanglingSymlink, SymlinkToAFolder,
    NamedPipe, SymlinkToDevZero, SymlinkToDevUrandom, Unreadable
};
enum class CasMarqueur {
    EmptyFile, Folder, SymlinkToAFile, SymlinkToAFolder, DanglingSymlink, SymlinkLoop, UnreadableFile
};
enum class CasEnCours {
    Removed, Emptied, ReplacedByRandomBytes, ReplacedByAFolder, MadeUnreadable
};

const std::uint32_t Heure = MillisecondesDuJour(9, 30, 0, 125);
const QString Image = QStringLiteral("PlateauHaut.bmp");

enum Effet { Chargee, Ouverture, Incorrecte };

QByteArray ImageValide()
{
    QFile fichier(QStringLiteral(CHROMACODE_MEDIAS_DIR "/PlateauHaut.bmp"));
    fichier.open(QIODevice::ReadOnly);
    return fichier.readAll();
}

QByteArray Encoder(const QImage &image, const char *format)
{
    QByteArray octets;
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    image.save(&tampon, format);
    return octets;
}

QByteArray Hasard(int taille, quint32 graine)
{
    QRandomGenerator hasard(graine);
    QByteArray octets(taille, Qt::Uninitialized);
    for (char &o : octets)
        o = char(hasard.bounded(256));
    return octets;
}

void Ecrire(const QString &chemin, const QByteArray &octets, qint64 taille = -1)
{
    QFile fichier(chemin);
    QVERIFY(fichier.open(QIODevice::WriteOnly));
    fichier.write(octets);
    if (taille >= 0)
        QVERIFY(fichier.resize(taille)); // sparse beyond what was written
}

// Gives up root's rights for a while, so that file permissions bite.
class SansPrivileges
{
public:
    explicit SansPrivileges(bool demande = true)
    {
        if (!demande || geteuid() != 0)
            return;
        // The supplementary groups too: a root login keeps group root, whose
        // bits would then apply to the test's files instead of the others'.
        groupes_.resize(std::max(getgroups(0, nullptr), 0));
        groupes_.resize(std::max(getgroups(int(groupes_.size()), groupes_.data()), 0));
        actif_ = setgroups(0, nullptr) == 0 && setegid(65534) == 0 && seteuid(65534) == 0;
        echec_ = !actif_;
    }
    ~SansPrivileges()
    {
        if (actif_) {
            [[maybe_unused]] int r = seteuid(0);
            r = setegid(0);
            r = setgroups(groupes_.size(), groupes_.data());
        }
    }
    bool Echec() const { return echec_; }

private:
    std::vector<gid_t> groupes_;
    bool actif_ = false;
    bool echec_ = false;
};

// Makes a folder and its parents reachable by an unprivileged user.
void OuvrirATous(const QString &dossier)
{
    chmod(QFile::encodeName(dossier).constData(), 0755);
}

std::unique_ptr<TForm1> Fenetre(const QString &dossier, SonsEnregistres &sons, int facteur = 1)
{
    Environnement environnement;
    environnement.horloge = [] { return Heure; };
    environnement.sons = &sons;
    environnement.repertoireProgramme = dossier;
    environnement.facteur = facteur;
    return std::make_unique<TForm1>(environnement);
}

QString Attendu(Effet issue, const QString &chemin)
{
    switch (issue) {
    case Ouverture:
        return QStringLiteral("Impossible d'ouvrir le fichier ") + chemin + QLatin1Char('.');
    case Incorrecte:
        return QStringLiteral("Image bitmap incorrecte.");
    case Chargee:
        break;
    }
    return {};
}

// Runs out of memory when asked for one cue, as a failed allocation would.
class SonsSansMemoire : public SonsEnregistres
{
public:
    void Jouer(Bruitage bruitage) override
    {
        SonsEnregistres::Jouer(bruitage);
        if (!panne.isEmpty() && Fichier(bruitage).endsWith(panne))
            throw std::bad_alloc();
    }
    QString panne;
};

// The address space in use now, from the kernel's own count.
qint64 AdressesUtiliseesKo()
{
    QFile etat(QStringLiteral("/proc/self/status"));
    if (!etat.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    for (const QByteArray &ligne : etat.readAll().split('\n'))
        if (ligne.startsWith("VmSize:"))
            return ligne.mid(7).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

long PicMemoireKo()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

class TestMedias : public QObject
{
    Q_OBJECT

private slots:
    void init() { ApplicationEssai::Instance().Vider(); }

    void imageAuDemarrage_data()
    {
        QTest::addColumn<CasImage>("cas");
        QTest::addColumn<int>("issue");
        QTest::newRow("valid") << CasImage::Valid << int(Chargee);
        QTest::newRow("symlink to a valid file") << CasImage::SymlinkToAValidFile << int(Chargee);
        QTest::newRow("no media folder") << CasImage::NoMediaFolder << int(Ouverture);
        QTest::newRow("missing") << CasImage::Missing << int(Ouverture);
        QTest::newRow("empty") << CasImage::Empty << int(Incorrecte);
        QTest::newRow("header only") << CasImage::HeaderOnly << int(Incorrecte);
        QTest::newRow("cut in half") << CasImage::CutInHalf << int(Incorrecte);
        QTest::newRow("last byte missing") << CasImage::LastByteMissing << int(Incorrecte);
        QTest::newRow("random bytes") << CasImage::RandomBytes << int(Incorrecte);
        QTest::newRow("BM then random bytes") << CasImage::BMThenRandomBytes << int(Incorrecte);
        QTest::newRow("one pixel narrower") << CasImage::OnePixelNarrower << int(Incorrecte);
        QTest::newRow("one pixel taller") << CasImage::OnePixelTaller << int(Incorrecte);
        QTest::newRow("twice the size") << CasImage::TwiceTheSize << int(Incorrecte);
        QTest::newRow("header claims 8000 x 8000") << CasImage::HeaderClaims8000X8000 << int(Incorrecte);
        QTest::newRow("PNG renamed") << CasImage::PNGRenamed << int(Incorrecte);
        QTest::newRow("JPEG renamed") << CasImage::JPEGRenamed << int(Incorrecte);
        QTest::newRow("valid picture padded to 1 GiB") << CasImage::ValidPicturePaddedTo1GiB << int(Incorrecte);
        QTest::newRow("folder") << CasImage::Folder << int(Ouverture);
        QTest::newRow("symlink loop") << CasImage::SymlinkLoop << int(Ouverture);
        QTest::newRow("dangling symlink") << CasImage::DanglingSymlink << int(Ouverture);
        QTest::newRow("symlink to a folder") << CasImage::SymlinkToAFolder << int(Ouverture);
        QTest::newRow("named pipe") << CasImage::NamedPipe << int(Ouverture);
        QTest::newRow("symlink to /dev/zero") << CasImage::SymlinkToDevZero << int(Ouverture);
        QTest::newRow("symlink to /dev/urandom") << CasImage::SymlinkToDevUrandom << int(Ouverture);
        QTest::newRow("unreadable") << CasImage::Unreadable << int(Ouverture);
    }

    // Each bad picture at start-up: the box with its message, and the window
    // as its layout gives it; a good one loads as usual.
    void imageAuDemarrage()
    {
        QFETCH(int, issue);
        QFETCH(CasImage, cas);
        QTemporaryDir dossier;
        const QString medias = dossier.path() + QStringLiteral("/Medias/");
        const QString chemin = medias + Image;
        if (cas != CasImage::NoMediaFolder)
            QVERIFY(QDir(dossier.path()).mkdir(QStringLiteral("Medias")));
        const QByteArray valide = ImageValide();
        QCOMPARE(QImage::fromData(valide).size(), QSize(g::PlateauHaut.w, g::PlateauHaut.h));
        const QImage reference = QImage::fromData(valide);

        switch (cas) {
        case CasImage::Valid: {
            Ecrire(chemin, valide);
            break;
        }
        case CasImage::SymlinkToAValidFile: {
            Ecrire(medias + "ailleurs.bmp", valide);
            QVERIFY(QFile::link(medias + "ailleurs.bmp", chemin));
            break;
        }
        case CasImage::Empty: {
            Ecrire(chemin, {});
            break;
        }
        case CasImage::HeaderOnly: {
            Ecrire(chemin, valide.left(54));
            break;
        }
        case CasImage::CutInHalf: {
            Ecrire(chemin, valide.left(valide.size() / 2));
            break;
        }
        case CasImage::LastByteMissing: {
            Ecrire(chemin, valide.chopped(1));
            break;
        }
        case CasImage::RandomBytes: {
            Ecrire(chemin, Hasard(valide.size(), 1));
            break;
        }
        case CasImage::BMThenRandomBytes: {
            Ecrire(chemin, "BM" + Hasard(valide.size() - 2, 2));
            break;
        }
        case CasImage::OnePixelNarrower: {
            Ecrire(chemin, Encoder(reference.copy(0, 0, reference.width() - 1, reference.height()), "BMP"));
            break;
        }
        case CasImage::OnePixelTaller: {
            Ecrire(chemin, Encoder(reference.copy(0, 0, reference.width(), reference.height() + 1), "BMP"));
            break;
        }
        case CasImage::TwiceTheSize: {
            Ecrire(chemin, Encoder(reference.scaled(reference.size() * 2), "BMP"));
            break;
        }
        case CasImage::HeaderClaims8000X8000: {
            QByteArray octets = valide;
            const qint32 cote = 8000;
            memcpy(octets.data() + 18, &cote, 4);
            memcpy(octets.data() + 22, &cote, 4);
            Ecrire(chemin, octets);
            break;
        }
        case CasImage::PNGRenamed: {
            Ecrire(chemin, Encoder(reference, "PNG"));
            break;
        }
        case CasImage::JPEGRenamed: {
            Ecrire(chemin, Encoder(reference, "JPEG"));
            break;
        }
        case CasImage::ValidPicturePaddedTo1GiB: {
            Ecrire(chemin, valide, qint64(1) << 30);
            break;
        }
        case CasImage::Folder: {
            QVERIFY(QDir(medias).mkdir(Image));
            break;
        }
        case CasImage::SymlinkLoop: {
            QVERIFY(QFile::link(medias + "boucle.bmp", chemin));
            QVERIFY(QFile::link(chemin, medias + "boucle.bmp"));
            break;
        }
        case CasImage::DanglingSymlink: {
            QVERIFY(QFile::link(medias + "absent.bmp", chemin));
            break;
        }
        case CasImage::SymlinkToAFolder: {
            QVERIFY(QFile::link(dossier.path(), chemin));
            break;
        }
        case CasImage::NamedPipe: {
            QCOMPARE(mkfifo(QFile::encodeName(chemin).constData(), 0644), 0);
            break;
        }
        case CasImage::SymlinkToDevZero: {
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), chemin));
            break;
        }
        case CasImage::SymlinkToDevUrandom: {
            QVERIFY(QFile::link(QStringLiteral("/dev/urandom"), chemin));
            break;
        }
        case CasImage::Unreadable: {
            Ecrire(chemin, valide);
            QVERIFY(QFile::setPermissions(chemin, {}));
            OuvrirATous(dossier.path());
            break;
        }
        case CasImage::NoMediaFolder:
        case CasImage::Missing:
            break;
        }

        const long avant = PicMemoireKo();
        SonsEnregistres sons;
        std::unique_ptr<TForm1> f;
        {
            SansPrivileges sansPrivileges(cas == CasImage::Unreadable);
            if (sansPrivileges.Echec())
                QSKIP("running as root and unable to drop privileges: permissions do not stop reads");
            f = Fenetre(dossier.path(), sons);
        }
        qInfo("peak memory grew by %ld KiB", PicMemoireKo() - avant);

        QCOMPARE(sons.noms, QStringList{"Zoom.wav"});
        QVERIFY(CombinaisonValide(f->PartieJouee().Combinaison(), Novice));
        QVERIFY(f->BoutonOK->isEnabled() && f->BoutonEffacer->isEnabled());
        QCOMPARE(f->ImagePlateauBas->Picture().Image(), f->PlateauBasVierge.Image());
        QVERIFY(!f->ImagePions->Picture().IsEmpty());
        if (issue == Chargee) {
            QCOMPARE(boites_, QStringList{});
            QCOMPARE(f->Compteur->text(), QStringLiteral("01"));
            // The cover hides the slots; the wood around it is the file's.
            const QImage haut = f->ImagePlateauHaut->Picture().Image();
            QCOMPARE(haut.pixel(2, 2), reference.pixel(2, 2));
            QCOMPARE(haut.pixel(270, 70), reference.pixel(270, 70));
        } else {
            QCOMPARE(boites_, (QStringList{TitreApplication(), Attendu(Effet(issue), chemin)}));
            // The window opens as its layout gives it.
            QCOMPARE(f->Compteur->text(), QStringLiteral("10"));
            QCOMPARE(f->ImagePlateauHaut->Picture().Image(), ChargerArt(1).plateauHaut.Image());
        }
    }

    // Under an address-space limit that leaves 48 MiB free, the 62 KB picture
    // loads: a read never asks for more than the file holds.
    void imageSousLimiteAdresses()
    {
#if defined(__SANITIZE_ADDRESS__)
        QSKIP("the sanitizer's shadow memory does not fit an address-space limit");
#endif
        Banc banc(Heure, true, false, 1);
        const qint64 utilisees = AdressesUtiliseesKo();
        QVERIFY(utilisees > 0);
        rlimit avant{};
        QCOMPARE(getrlimit(RLIMIT_AS, &avant), 0);
        rlimit serree = avant;
        serree.rlim_cur = rlim_t(utilisees + 48 * 1024) * 1024;
        QCOMPARE(setrlimit(RLIMIT_AS, &serree), 0);
        banc.fenetre->NouvellePartie->trigger();
        QCOMPARE(setrlimit(RLIMIT_AS, &avant), 0);
        QCOMPARE(boites_, QStringList{});
        QCOMPARE(banc.fenetre->Compteur->text(), QStringLiteral("01"));
    }

    void memoireEpuisee_data()
    {
        QTest::addColumn<QString>("panne");
        QTest::addColumn<QString>("compteur");
        QTest::newRow("at start-up, the first new game") << QStringLiteral("Zoom.wav") << QStringLiteral("10");
        QTest::newRow("placing a peg") << QStringLiteral("Tounc1.wav") << QStringLiteral("01");
        QTest::newRow("Effacer") << QStringLiteral("Chouish.wav") << QStringLiteral("01");
    }

    // Memory running out in a handler shows that handler's box, "Mémoire
    // insuffisante.", abandons the rest of it, and the game goes on.
    void memoireEpuisee()
    {
        QFETCH(QString, panne);
        QFETCH(QString, compteur);
        Banc banc(Heure, true, false, 1);
        SonsSansMemoire sons;
        sons.panne = panne;
        boites_.clear();
        std::unique_ptr<TForm1> f = Fenetre(banc.dossier.path(), sons);
        const QPoint trou(g::PositionPion(0, 0).x + 12, g::PositionPion(0, 0).y + 12);
        QTest::mouseClick(f->ImagePlateauBas, Qt::LeftButton, {}, trou);
        QTest::mouseClick(f->BoutonEffacer, Qt::LeftButton);
        QCOMPARE(boites_, (QStringList{TitreApplication(), QStringLiteral("Mémoire insuffisante.")}));
        QCOMPARE(f->Compteur->text(), compteur);

        // Memory back: the next new game is whole.
        sons.panne.clear();
        boites_.clear();
        f->NouvellePartie->trigger();
        QCOMPARE(boites_, QStringList{});
        QCOMPARE(f->Compteur->text(), QStringLiteral("01"));
        QVERIFY(f->BoutonOK->isEnabled() && f->BoutonEffacer->isEnabled());
    }

    void imageDense_data()
    {
        QTest::addColumn<QByteArray>("contenu");
        QTest::addColumn<bool>("dossier");
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("random bytes") << Hasard(4000, 3) << false;
        QTest::newRow("picture of the plain size") << ImageValide() << false;
        QTest::newRow("folder") << QByteArray() << true;
    }

    // A bad high-density rendering is no error: the plain picture, scaled, serves.
    void imageDense()
    {
        QFETCH(QByteArray, contenu);
        QFETCH(bool, dossier);
        Banc banc(Heure, true, true);
        const QString dense = banc.Medias() + "PlateauHaut@2x.bmp";
        if (dossier)
            QVERIFY(QDir(banc.Medias()).mkdir("PlateauHaut@2x.bmp"));
        else
            Ecrire(dense, contenu);
        SonsEnregistres sons;
        std::unique_ptr<TForm1> f = Fenetre(banc.dossier.path(), sons, 2);
        QCOMPARE(boites_, QStringList{});
        QCOMPARE(f->Compteur->text(), QStringLiteral("01"));
        const QImage haut = f->ImagePlateauHaut->Picture().Image();
        QCOMPARE(haut.size(), QSize(2 * g::PlateauHaut.w, 2 * g::PlateauHaut.h));
        const QImage simple = QImage::fromData(ImageValide());
        QCOMPARE(haut.pixel(4, 4), simple.pixel(2, 2));
        QCOMPARE(haut.pixel(541, 141), simple.pixel(270, 70));
    }

    void marqueur_data()
    {
        QTest::addColumn<CasMarqueur>("cas");
        QTest::addColumn<bool>("visible");
        QTest::newRow("empty file") << CasMarqueur::EmptyFile << true;
        QTest::newRow("folder") << CasMarqueur::Folder << false;
        QTest::newRow("symlink to a file") << CasMarqueur::SymlinkToAFile << true;
        QTest::newRow("symlink to a folder") << CasMarqueur::SymlinkToAFolder << false;
        QTest::newRow("dangling symlink") << CasMarqueur::DanglingSymlink << false;
        QTest::newRow("symlink loop") << CasMarqueur::SymlinkLoop << false;
        QTest::newRow("unreadable file") << CasMarqueur::UnreadableFile << true;
    }

    // Only a file named Test.txt uncovers the code; it is never read.
    void marqueur()
    {
        QFETCH(bool, visible);
        QFETCH(CasMarqueur, cas);
        QTemporaryDir dossier;
        QVERIFY(QDir(dossier.path()).mkdir("Medias"));
        Ecrire(dossier.path() + "/Medias/" + Image, ImageValide());
        const QString marqueur = dossier.path() + "/Test.txt";
        switch (cas) {
        case CasMarqueur::EmptyFile: {
            Ecrire(marqueur, {});
            break;
        }
        case CasMarqueur::Folder: {
            QVERIFY(QDir(dossier.path()).mkdir("Test.txt"));
            break;
        }
        case CasMarqueur::SymlinkToAFile: {
            Ecrire(dossier.path() + "/ailleurs", "x");
            QVERIFY(QFile::link(dossier.path() + "/ailleurs", marqueur));
            break;
        }
        case CasMarqueur::SymlinkToAFolder: {
            QVERIFY(QFile::link(dossier.path() + "/Medias", marqueur));
            break;
        }
        case CasMarqueur::DanglingSymlink: {
            QVERIFY(QFile::link(dossier.path() + "/absent", marqueur));
            break;
        }
        case CasMarqueur::SymlinkLoop: {
            QVERIFY(QFile::link(dossier.path() + "/Test2.txt", marqueur));
            QVERIFY(QFile::link(marqueur, dossier.path() + "/Test2.txt"));
            break;
        }
        case CasMarqueur::UnreadableFile: {
            Ecrire(marqueur, "x");
            QVERIFY(QFile::setPermissions(marqueur, {}));
            OuvrirATous(dossier.path());
            OuvrirATous(dossier.path() + "/Medias");
            QVERIFY(QFile::setPermissions(dossier.path() + "/Medias/" + Image,
                                          QFile::ReadOwner | QFile::ReadOther | QFile::WriteOwner));
            break;
        }
        }

        SonsEnregistres sons;
        std::unique_ptr<TForm1> f;
        {
            SansPrivileges sansPrivileges(cas == CasMarqueur::UnreadableFile);
            if (sansPrivileges.Echec())
                QSKIP("running as root and unable to drop privileges");
            f = Fenetre(dossier.path(), sons);
        }
        QCOMPARE(boites_, QStringList{});
        // The code drawn into the working board, with or without the cover.
        Banc decouvert(Heure, true, true, 1);
        Banc couvert(Heure, true, false, 1);
        QCOMPARE(decouvert.fenetre->PartieJouee().Combinaison(), f->PartieJouee().Combinaison());
        const QImage attendu = (visible ? decouvert : couvert).fenetre->ImagePlateauHaut->Picture().Image();
        QCOMPARE(f->ImagePlateauHaut->Picture().Image(), attendu);
        QVERIFY(attendu != (visible ? couvert : decouvert).fenetre->ImagePlateauHaut->Picture().Image());
    }

    void dossierProgramme_data()
    {
        QTest::addColumn<QString>("relatif");
        QTest::newRow("spaces") << QStringLiteral("Mes jeux/Chroma code ");
        QTest::newRow("accents") << QStringLiteral("Jeux éducatifs/Déduction à l'œil ß ½");
        QString long_;
        for (int i = 0; i < 15; ++i)
            long_ += QStringLiteral("/") + QString(199, QLatin1Char('a' + i));
        QTest::newRow("about 3000 characters") << long_.mid(1);
    }

    // The program's folder may be named anything: it finds its media and its
    // marker there, and names the full path when the picture is missing.
    void dossierProgramme()
    {
        QFETCH(QString, relatif);
        QTemporaryDir racine;
        const QString dossier = racine.path() + QLatin1Char('/') + relatif;
        QVERIFY(dossier.size() > relatif.size());
        QVERIFY(QDir().mkpath(dossier + "/Medias"));
        Ecrire(dossier + "/Medias/" + Image, ImageValide());
        Ecrire(dossier + "/Test.txt", {});

        SonsEnregistres sons;
        std::unique_ptr<TForm1> f = Fenetre(dossier, sons);
        QCOMPARE(boites_, QStringList{});
        QCOMPARE(f->RepertoireMedias, dossier + "/Medias/");
        QCOMPARE(sons.chemins, QStringList{dossier + "/Medias/Zoom.wav"});
        Banc decouvert(Heure, true, true, 1);
        QCOMPARE(f->ImagePlateauHaut->Picture().Image(), decouvert.fenetre->ImagePlateauHaut->Picture().Image());

        QVERIFY(QFile::remove(dossier + "/Medias/" + Image));
        f->NouvellePartie->trigger();
        QCOMPARE(boites_, (QStringList{TitreApplication(), Attendu(Ouverture, dossier + "/Medias/" + Image)}));
    }

    void imageEnCoursDePartie_data()
    {
        QTest::addColumn<CasEnCours>("cas");
        QTest::addColumn<int>("issue");
        QTest::newRow("removed") << CasEnCours::Removed << int(Ouverture);
        QTest::newRow("emptied") << CasEnCours::Emptied << int(Incorrecte);
        QTest::newRow("replaced by random bytes") << CasEnCours::ReplacedByRandomBytes << int(Incorrecte);
        QTest::newRow("replaced by a folder") << CasEnCours::ReplacedByAFolder << int(Ouverture);
        QTest::newRow("made unreadable") << CasEnCours::MadeUnreadable << int(Ouverture);
    }

    // The picture goes bad while a game runs: the next new game and the reveal
    // fail as at start-up and keep the board as it was; once the file is
    // back, a new game recovers.
    void imageEnCoursDePartie()
    {
        QFETCH(int, issue);
        QFETCH(CasEnCours, cas);
        Banc banc(Heure, true, false, 1);
        TForm1 &f = *banc.fenetre;
        const QString chemin = banc.Medias() + Image;
        const QString message = Attendu(Effet(issue), chemin);
        // One peg placed, then the file goes bad.
        QTest::mouseClick(f.ImagePlateauBas, Qt::LeftButton, {}, QPoint(g::PositionPion(2, 0).x + 12, g::PositionPion(2, 0).y + 12));
        QCOMPARE(f.PartieJouee().Pion(2, 0), 0);
        QVERIFY(QFile::remove(chemin));
        switch (cas) {
        case CasEnCours::Emptied: {
            Ecrire(chemin, {});
            break;
        }
        case CasEnCours::ReplacedByRandomBytes: {
            Ecrire(chemin, Hasard(20000, 4));
            break;
        }
        case CasEnCours::ReplacedByAFolder: {
            QVERIFY(QDir(banc.Medias()).mkdir(Image));
            break;
        }
        case CasEnCours::MadeUnreadable: {
            banc.CopierImage();
            QVERIFY(QFile::setPermissions(chemin, {}));
            OuvrirATous(banc.dossier.path());
            break;
        }
        case CasEnCours::Removed:
            break;
        }
        const auto nouvellePartie = [&] {
            SansPrivileges sansPrivileges(cas == CasEnCours::MadeUnreadable);
            if (sansPrivileges.Echec())
                return false;
            f.NouvellePartie->trigger();
            return true;
        };

        const QImage haut = f.ImagePlateauHaut->Picture().Image();
        const QImage bas = f.ImagePlateauBas->Picture().Image();
        banc.sons.Vider();
        if (!nouvellePartie())
            QSKIP("running as root and unable to drop privileges");
        QCOMPARE(boites_, (QStringList{TitreApplication(), message}));
        QCOMPARE(banc.sons.noms, QStringList{"Zoom.wav"});
        QCOMPARE(f.PartieJouee().RangeeCourante(), 0);
        QCOMPARE(f.PartieJouee().Pion(2, 0), 0);
        QCOMPARE(f.ImagePlateauHaut->Picture().Image(), haut);
        QCOMPARE(f.ImagePlateauBas->Picture().Image(), bas);
        QCOMPARE(f.Compteur->text(), QStringLiteral("01"));

        // A win whose reveal fails: the game is over, the code stays hidden.
        const std::string code = f.PartieJouee().Combinaison();
        banc.Composer({code[0] - '0', code[1] - '0', code[2] - '0', code[3] - '0'});
        boites_.clear();
        {
            SansPrivileges sansPrivileges(cas == CasEnCours::MadeUnreadable);
            banc.Valider();
        }
        QCOMPARE(boites_, (QStringList{TitreApplication(), message}));
        QVERIFY(f.PartieJouee().PartieFinie());
        QVERIFY(!f.BoutonOK->isEnabled() && !f.BoutonEffacer->isEnabled());
        QVERIFY(!f.VerificationEnCours());
        QCOMPARE(f.ImagePlateauHaut->Picture().Image(), haut);

        // The file comes back: the next new game is whole again (shown
        // uncovered, so that it differs from the board kept so far).
        banc.PoserMarqueur();
        QFile::remove(chemin);
        QDir(banc.Medias()).rmdir(Image);
        banc.CopierImage();
        QVERIFY(QFile::setPermissions(chemin, QFile::ReadOwner | QFile::WriteOwner));
        boites_.clear();
        f.NouvellePartie->trigger();
        QCOMPARE(boites_, QStringList{});
        QVERIFY(f.BoutonOK->isEnabled() && f.BoutonEffacer->isEnabled() && !f.PartieJouee().PartieFinie());
        QCOMPARE(f.ImagePlateauBas->Picture().Image(), f.PlateauBasVierge.Image());
        Banc decouvert(Heure, true, true, 1);
        QCOMPARE(f.ImagePlateauHaut->Picture().Image(), decouvert.fenetre->ImagePlateauHaut->Picture().Image());
        QVERIFY(f.ImagePlateauHaut->Picture().Image() != haut);
    }

private:
    QStringList &boites_ = ApplicationEssai::Instance().boites;
};

CHROMACODE_ESSAI_MAIN(TestMedias)
#include "tst_medias.moc"
