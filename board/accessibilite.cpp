#include "accessibilite.h"

#include "annonce.h"
#include "clavier.h"
#include "etiquette.h"
#include "geometrie.h"
#include "groupe.h"
#include "plateau.h"
#include "rectqt.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <vector>

namespace chromacode {

namespace g = geometrie;

QString NomCouleur(int couleur)
{
    static const char *const Noms[] = {"bleu", "jaune", "rouge", "violet", "vert", "blanc"};
    return couleur >= 0 && couleur < NombreCouleurs ? QString::fromLatin1(Noms[couleur]) : QStringLiteral("trou");
}

namespace {

int RangeeRepondue(const TForm1 *f)
{
    const auto *annonces = f->findChild<AnnoncesPlateau *>();
    return annonces ? annonces->RangeeRepondue() : -1;
}

bool Saute(const TForm1 *f, int c, int r)
{
    return r == f->Jeu.Rangee && f->ClavierJeu && f->ClavierJeu->Saute(c);
}

bool Repondue(const TForm1 *f, int r)
{
    return r < f->Jeu.Rangee || r == RangeeRepondue(f);
}

// What hole (c, r) holds; in a row's name an empty hole reads "trou vide".
QString NomTrou(const TForm1 *f, int c, int r, bool dansRangee = true)
{
    const int valeur = r <= f->Jeu.Rangee ? f->Jeu.Essais[r][c] : Trou;
    if (valeur >= 0 && valeur < NombreCouleurs)
        return NomCouleur(valeur);
    const bool saute = Saute(f, c, r);
    const QString vide = saute ? QStringLiteral("laissé vide") : QStringLiteral("vide");
    return dansRangee ? QStringLiteral("trou ") + vide : vide;
}

QString Pluriel(int n, const QString &singulier, const QString &pluriel)
{
    return QString::number(n) + QLatin1Char(' ') + (n > 1 ? pluriel : singulier);
}

// The key pegs that the answer to row r put on the board.
QString NomFiches(const TForm1 *f, int r)
{
    if (!Repondue(f, r))
        return QStringLiteral("pas encore de fiches");
    Partie copie = f->Jeu;
    copie.Rangee = r;
    copie.EvaluerEssai();
    const auto noires = int(std::count(copie.Reponse.begin(), copie.Reponse.end(), '2'));
    const auto blanches = int(std::count(copie.Reponse.begin(), copie.Reponse.end(), '1'));
    QStringList parties;
    if (noires)
        parties << Pluriel(noires, QStringLiteral("fiche noire"), QStringLiteral("fiches noires"));
    if (blanches)
        parties << Pluriel(blanches, QStringLiteral("fiche blanche"), QStringLiteral("fiches blanches"));
    return parties.isEmpty() ? QStringLiteral("aucune fiche") : parties.join(QStringLiteral(", "));
}

bool RangeeEnCours(const TForm1 *f, int r)
{
    return r == f->Jeu.Rangee && !f->Jeu.PartieFinie;
}

// "Essai 3, rouge, bleu, trou vide, vert, 2 fiches noires": commas only, so
// that a screen reader does not spell out the punctuation.
QString NomRangee(const TForm1 *f, int r)
{
    QString essai = QStringLiteral("Essai %1").arg(r + 1);
    if (r > f->Jeu.Rangee)
        return essai + QStringLiteral(", à jouer");
    const bool repondue = Repondue(f, r);
    if (!repondue && f->VerificationEnCours())
        essai += QStringLiteral(" en vérification");
    else if (!repondue && RangeeEnCours(f, r))
        essai += QStringLiteral(" en cours");
    QStringList parties{essai};
    for (int c = 0; c < NombreTrous; ++c)
        parties << NomTrou(f, c, r);
    if (repondue)
        parties << NomFiches(f, r);
    return parties.join(QStringLiteral(", "));
}

QString EtatPartie(const TForm1 *f)
{
    if (!f->Jeu.PartieFinie || f->VerificationEnCours())
        return QStringLiteral("Partie en cours, essai %1 sur 10").arg(f->Jeu.Rangee + 1);
    if (f->Jeu.Reponse == "2222")
        return f->Jeu.Rangee == 0 ? QStringLiteral("Partie gagnée en 1 essai")
                                  : QStringLiteral("Partie gagnée en %1 essais").arg(f->Jeu.Rangee + 1);
    return QStringLiteral("Partie perdue");
}

QString CouleursCode(const TForm1 *f)
{
    QStringList couleurs;
    for (char symbole : f->Jeu.Combinaison)
        couleurs << NomCouleur(symbole - '0');
    return couleurs.join(QStringLiteral(", "));
}

QString NomCode(const TForm1 *f)
{
    return f->CodeCache() ? QStringLiteral("Code caché") : QStringLiteral("Code ") + CouleursCode(f);
}

// The end of a game as it is said: "Gagné en 4 essais", or "Perdu", then the code.
QString Fin(const TForm1 *f)
{
    const int essais = f->Jeu.Rangee + 1;
    const QString issue = f->Jeu.Reponse != "2222" ? QStringLiteral("Perdu")
        : essais == 1                              ? QStringLiteral("Gagné en 1 essai")
                                                   : QStringLiteral("Gagné en %1 essais").arg(essais);
    return issue + QStringLiteral(", ") + CouleursCode(f);
}

QString NomNiveau(const TForm1 *f)
{
    static const char *const Noms[] = {"Novice", "Expert", "Commando"};
    const int i = f->Niveau->ItemIndex();
    return i >= 0 && i < 3 ? QString::fromLatin1(Noms[i]) : QString();
}

// An element of a picture that is no widget of its own: a row, a hole, the
// key pegs of a row, a colour of the palette.
class Element : public QAccessibleInterface
{
public:
    Element(QAccessibleInterface *parent, QAccessible::Role role, std::function<QString(QAccessible::Text)> texte,
            std::function<QAccessible::State()> etat, std::function<QRect()> zone)
        : parent_(parent), role_(role), texte_(std::move(texte)), etat_(std::move(etat)), zone_(std::move(zone))
    {
    }

    bool isValid() const override { return parent_->isValid(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return parent_->window(); }
    QAccessibleInterface *parent() const override { return parent_; }
    QAccessibleInterface *child(int index) const override
    {
        return index >= 0 && index < childCount() ? enfants[std::size_t(index)] : nullptr;
    }
    int childCount() const override { return int(enfants.size()); }
    int indexOfChild(const QAccessibleInterface *enfant) const override
    {
        for (int i = 0; i < childCount(); ++i)
            if (enfants[std::size_t(i)] == enfant)
                return i;
        return -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        for (Element *enfant : enfants)
            if (enfant->rect().contains(x, y))
                return enfant;
        return nullptr;
    }
    QString text(QAccessible::Text t) const override { return texte_(t); }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override
    {
        // In screen coordinates, from the picture's place on the screen.
        QAccessibleInterface *image = parent_;
        while (image->parent() && !image->object())
            image = image->parent();
        return zone_().translated(image->rect().topLeft());
    }
    QAccessible::Role role() const override { return role_; }
    QAccessible::State state() const override
    {
        QAccessible::State etat = etat_();
        const QAccessible::State parent = parent_->state();
        etat.invisible = parent.invisible;
        etat.offscreen = parent.offscreen;
        return etat;
    }

    std::vector<Element *> enfants;

private:
    QAccessibleInterface *parent_;
    QAccessible::Role role_;
    std::function<QString(QAccessible::Text)> texte_;
    std::function<QAccessible::State()> etat_;
    std::function<QRect()> zone_;
};

std::function<QString(QAccessible::Text)> Textes(std::function<QString()> nom,
                                                 std::function<QString()> description = {})
{
    return [nom = std::move(nom), description = std::move(description)](QAccessible::Text t) {
        if (t == QAccessible::Name)
            return nom();
        if (t == QAccessible::Description && description)
            return description();
        return QString();
    };
}

// The pictures of the board window: what each one is to a screen reader.
class AccesImage : public QAccessibleWidget
{
public:
    explicit AccesImage(QWidget *image) : QAccessibleWidget(image, QAccessible::Graphic) {}

    ~AccesImage() override
    {
        for (QAccessible::Id id : ids_)
            QAccessible::deleteAccessibleInterface(id);
    }

    enum Genre { Autre, Bas, Haut, Palette, Carre, Planche, Capot };

    Genre genre() const
    {
        const TForm1 *f = fenetre();
        if (!f)
            return Autre;
        const QObject *o = object();
        return o == f->ImagePlateauBas    ? Bas
            : o == f->ImagePlateauHaut ? Haut
            : o == f->ImagePions       ? Palette
            : o == f->CarreRouge       ? Carre
            : o == f->ImageBoutons     ? Planche
            : o == f->ImageCapot       ? Capot
                                       : Autre;
    }

    QAccessible::Role role() const override
    {
        switch (genre()) {
        case Bas:
        case Palette: return QAccessible::List;
        default: return QAccessible::Graphic;
        }
    }

    QString text(QAccessible::Text t) const override
    {
        const TForm1 *f = fenetre();
        if (t == QAccessible::Name) {
            switch (genre()) {
            case Bas: return QStringLiteral("Essais");
            case Haut: return NomCode(f);
            case Palette: return QStringLiteral("Palette");
            case Carre: return QStringLiteral("Cadre de la couleur choisie");
            case Planche: return QStringLiteral("Planche des pions");
            case Capot: return QStringLiteral("Capot");
            case Autre: break;
            }
        }
        if (t == QAccessible::Description) {
            switch (genre()) {
            case Bas:
            case Haut: return EtatPartie(f);
            case Palette: return QStringLiteral("couleur choisie, ") + NomCouleur(f->Jeu.CouleurChoisie);
            default: break;
            }
        }
        return QAccessibleWidget::text(t);
    }

    int childCount() const override { return int(enfants().size()); }
    QAccessibleInterface *child(int index) const override
    {
        const auto &e = enfants();
        return index >= 0 && index < int(e.size()) ? e[std::size_t(index)] : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *enfant) const override
    {
        const auto &e = enfants();
        for (std::size_t i = 0; i < e.size(); ++i)
            if (e[i] == enfant)
                return int(i);
        return -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        for (Element *enfant : enfants())
            if (enfant->rect().contains(x, y)) {
                QAccessibleInterface *plusPetit = enfant->childAt(x, y);
                return plusPetit ? plusPetit : enfant;
            }
        return nullptr;
    }

    // The row r, hole (c, r), key pegs of row r and palette colour i.
    Element *rangee(int r) const { return genre() == Bas ? enfants()[std::size_t(r)] : nullptr; }
    Element *trou(int c, int r) const { return genre() == Bas ? rangee(r)->enfants[std::size_t(c)] : nullptr; }
    Element *fiches(int r) const { return genre() == Bas ? rangee(r)->enfants[NombreTrous] : nullptr; }
    Element *couleur(int i) const { return genre() == Palette ? enfants()[std::size_t(i)] : nullptr; }

private:
    TForm1 *fenetre() const { return qobject_cast<TForm1 *>(widget()->window()); }

    Element *nouveau(Element *element) const
    {
        ids_.push_back(QAccessible::registerAccessibleInterface(element));
        return element;
    }

    const std::vector<Element *> &enfants() const
    {
        if (enfants_.empty()) {
            if (genre() == Bas)
                creerRangees();
            else if (genre() == Palette)
                creerCouleurs();
        }
        return enfants_;
    }

    void creerRangees() const
    {
        TForm1 *f = fenetre();
        const auto aucun = [] { return QAccessible::State(); };
        for (int r = 0; r < NombreRangees; ++r) {
            auto *rangee = nouveau(new Element(
                const_cast<AccesImage *>(this), QAccessible::ListItem,
                Textes([f, r] { return NomRangee(f, r); },
                       [f, r] { return RangeeEnCours(f, r) ? QStringLiteral("rangée en cours") : QString(); }),
                [f, r] {
                    QAccessible::State etat;
                    etat.selectable = true;
                    etat.selected = RangeeEnCours(f, r);
                    etat.active = RangeeEnCours(f, r);
                    return etat;
                },
                [r] { return VersQt(g::RectangleEssai(r)); }));
            for (int c = 0; c < NombreTrous; ++c)
                rangee->enfants.push_back(nouveau(new Element(
                    rangee, QAccessible::Graphic,
                    Textes([f, c, r] { return QStringLiteral("Trou %1, ").arg(c + 1) + NomTrou(f, c, r, false); },
                           [f, c, r] {
                               const bool suivant = r == f->Jeu.Rangee && f->ClavierJeu
                                   && f->ClavierJeu->TrouSuivant() == c;
                               return suivant ? QStringLiteral("le prochain chiffre le remplit") : QString();
                           }),
                    aucun, [c, r] { return VersQt(g::RectangleCase(c, r)); })));
            rangee->enfants.push_back(nouveau(new Element(
                rangee, QAccessible::StaticText, Textes([f, r] { return NomFiches(f, r); }), aucun,
                [r] { return VersQt(g::RectangleFiches(r)); })));
            enfants_.push_back(rangee);
        }
    }

    void creerCouleurs() const
    {
        TForm1 *f = fenetre();
        for (int i = 0; i < NombreCouleurs; ++i)
            enfants_.push_back(nouveau(new Element(
                const_cast<AccesImage *>(this), QAccessible::ListItem,
                Textes([i] { return NomCouleur(i); }, [i] { return QStringLiteral("touche %1").arg(i + 1); }),
                [f, i] {
                    QAccessible::State etat;
                    etat.selectable = true;
                    etat.selected = f->Jeu.CouleurChoisie == i;
                    return etat;
                },
                [i] { return VersQt(g::CasePalette(i)); })));
    }

    mutable std::vector<Element *> enfants_;
    mutable std::vector<QAccessible::Id> ids_;
};

QAccessibleInterface *Fabrique(const QString &, QObject *objet)
{
    if (auto *image = qobject_cast<TImage *>(objet))
        return new AccesImage(image);
    return nullptr;
}

AccesImage *Acces(QWidget *image)
{
    return dynamic_cast<AccesImage *>(QAccessible::queryAccessibleInterface(image));
}

} // namespace

void InstallerAccessibilite()
{
    static const bool installee = [] {
        QAccessible::installFactory(Fabrique);
        return true;
    }();
    Q_UNUSED(installee);
}

AnnoncesPlateau::AnnoncesPlateau(TForm1 *fenetre) : QObject(fenetre), f_(fenetre)
{
    f_->centralWidget()->setAccessibleName(QStringLiteral("Table de jeu"));
    f_->Compteur->setAccessibleDescription(QStringLiteral("Essai n°"));
    f_->MainMenu1->setAccessibleName(QStringLiteral("Menu principal"));
    for (QMenu *menu : {f_->Jeux1, f_->Aide1})
        menu->setAccessibleName(menu->title().remove(QLatin1Char('&')));

    parole_ = new Annonceur(f_);

    connect(f_, &TForm1::PionPose, this, [this](int c) {
        RangeeChange(f_->Jeu.Rangee, c);
        Dire(NomCouleur(f_->Jeu.Essais[f_->Jeu.Rangee][c]) + QStringLiteral(", trou %1").arg(c + 1));
    });
    connect(f_, &TForm1::PionRetire, this, [this](int c) {
        RangeeChange(f_->Jeu.Rangee, c);
        Dire(c < 0                           ? QStringLiteral("rangée vidée")
             : Saute(f_, c, f_->Jeu.Rangee) ? QStringLiteral("trou %1 laissé vide").arg(c + 1)
                                            : QStringLiteral("trou %1 vidé").arg(c + 1));
    });
    connect(f_, &TForm1::CouleurChangee, this, [this] {
        for (int i = 0; i < NombreCouleurs; ++i) {
            QAccessible::State selection;
            selection.selected = true;
            if (QAccessibleInterface *couleur = CouleurAcces(i)) {
                QAccessibleStateChangeEvent evenement(couleur, selection);
                Annoncer(evenement);
            }
        }
        Annoncer(Acces(f_->ImagePions), QAccessible::DescriptionChanged);
    });
    connect(f_, &TForm1::ReponseAffichee, this, [this](int r) {
        rangeeRepondue_ = r;
        NomChange(Fiches(r));
        NomChange(Rangee(r));
        relue_ = -1;
        // The last row comes next unless this answer won.
        const bool avantDernier = r == NombreRangees - 2 && f_->Jeu.Reponse != "2222";
        Dire(NomFiches(f_, r) + (avantDernier ? QStringLiteral(", dernier essai") : QString()));
    });
    connect(f_, &TForm1::VerificationTerminee, this, [this] {
        const int r = f_->Jeu.Rangee;
        if (r > 0 && !f_->Jeu.PartieFinie)
            NomChange(Rangee(r - 1));
        NomChange(Rangee(r));
        if (f_->Jeu.PartieFinie) {
            // The end of the game: the code revealed, won or lost.
            NomChange(Acces(f_->ImagePlateauHaut));
            for (QWidget *image : {f_->ImagePlateauHaut, f_->ImagePlateauBas})
                Annoncer(Acces(image), QAccessible::DescriptionChanged);
            Dire(Fin(f_));
        }
    });
    connect(f_, &TForm1::PartieCommencee, this, [this] {
        rangeeRepondue_ = -1;
        relue_ = -1;
        for (int r = 0; r < NombreRangees; ++r)
            NomChange(Rangee(r));
        NomChange(Acces(f_->ImagePlateauHaut));
        // Once the focus has settled on "Valider" (see Clavier).
        QTimer::singleShot(0, this, [this] { Dire(QStringLiteral("Nouvelle partie, niveau ") + NomNiveau(f_)); });
    });
}

void AnnoncesPlateau::Dire(const QString &texte)
{
    parole_->Dire(texte);
}

void AnnoncesPlateau::Relire(int sens)
{
    // From the current row, down to the first try; above the last row played, the game itself.
    const int haut = f_->Jeu.Rangee + 1;
    relue_ = std::clamp((relue_ < 0 ? f_->Jeu.Rangee : relue_) + sens, 0, haut);
    if (relue_ < haut)
        return Dire(NomRangee(f_, relue_));
    if (f_->Jeu.PartieFinie && !f_->VerificationEnCours())
        return Dire(Fin(f_));
    Dire(QStringLiteral("Partie en cours, essai %1 sur 10, niveau ").arg(f_->Jeu.Rangee + 1) + NomNiveau(f_));
}

QAccessibleInterface *AnnoncesPlateau::Rangee(int r) const
{
    AccesImage *bas = Acces(f_->ImagePlateauBas);
    return bas ? bas->rangee(r) : nullptr;
}

QAccessibleInterface *AnnoncesPlateau::TrouAcces(int c, int r) const
{
    AccesImage *bas = Acces(f_->ImagePlateauBas);
    return bas ? bas->trou(c, r) : nullptr;
}

QAccessibleInterface *AnnoncesPlateau::Fiches(int r) const
{
    AccesImage *bas = Acces(f_->ImagePlateauBas);
    return bas ? bas->fiches(r) : nullptr;
}

QAccessibleInterface *AnnoncesPlateau::CouleurAcces(int i) const
{
    AccesImage *palette = Acces(f_->ImagePions);
    return palette ? palette->couleur(i) : nullptr;
}

void AnnoncesPlateau::Annoncer(QAccessibleEvent &evenement)
{
    QAccessible::updateAccessibility(&evenement);
    emit Annoncee(&evenement);
}

void AnnoncesPlateau::Annoncer(QAccessibleInterface *element, int type)
{
    if (!element)
        return;
    QAccessibleEvent evenement(element, QAccessible::Event(type));
    Annoncer(evenement);
}

void AnnoncesPlateau::NomChange(QAccessibleInterface *element)
{
    Annoncer(element, QAccessible::NameChanged);
}

void AnnoncesPlateau::RangeeChange(int r, int colonne)
{
    for (int c = 0; c < NombreTrous; ++c)
        if (colonne < 0 || c == colonne)
            NomChange(TrouAcces(c, r));
    NomChange(Rangee(r));
}

} // namespace chromacode
