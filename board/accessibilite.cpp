#include "accessibilite.h"

#include "annonce.h"
#include "geometrie.h"
#include "image.h"
#include "plateaujeu.h"
#include "rectqt.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QMetaMethod>
#include <QTimer>
#include <QVariant>

#include <algorithm>
#include <iterator>
#include <utility>
#include <functional>
#include <optional>
#include <vector>

namespace chromacode {

namespace g = geometrie;

QString NomCouleur(int couleur)
{
    static const char *const Noms[] = {"bleu", "jaune", "rouge", "violet", "vert", "blanc"};
    return couleur >= 0 && couleur < NombreCouleurs ? QString::fromLatin1(Noms[couleur]) : QStringLiteral("trou vide");
}

namespace {

// The property of a picture's widget that holds its genre, and the one that
// marks the board window's table of controls.
const char *const ProprieteGenre = "chromacode-genre-image";
const char *const ProprieteTable = "chromacode-table";

bool Repondue(const PlateauJeu &p, int r)
{
    return p.PartieJouee().Repondue(r);
}

// Left empty on purpose in the row being composed; once it is answered, a
// hole reads as any other hole.
bool Saute(const PlateauJeu &p, int c, int r)
{
    const Partie &jeu = p.PartieJouee();
    return r == jeu.RangeeCourante() && !Repondue(p, r) && !jeu.PartieFinie() && jeu.LaisseVide(c);
}

// What hole (c, r) holds; in a row's name an empty hole reads "trou vide".
QString NomTrou(const PlateauJeu &p, int c, int r, bool dansRangee = true)
{
    const Partie &jeu = p.PartieJouee();
    const int valeur = r <= jeu.RangeeCourante() ? jeu.Pion(c, r) : Trou;
    if (valeur >= 0 && valeur < NombreCouleurs)
        return NomCouleur(valeur);
    const QString vide = Saute(p, c, r) ? QStringLiteral("laissé vide") : QStringLiteral("vide");
    return dansRangee ? QStringLiteral("trou ") + vide : vide;
}

QString Pluriel(int n, const QString &singulier, const QString &pluriel)
{
    return QString::number(n) + QLatin1Char(' ') + (n > 1 ? pluriel : singulier);
}

// The key pegs that the answer to row r put on the board.
QString NomFiches(const PlateauJeu &p, int r)
{
    if (!Repondue(p, r))
        return QStringLiteral("pas encore de fiches");
    const std::string &reponse = p.PartieJouee().ReponseDonnee(r);
    const int noires = Noires(reponse);
    const int blanches = Blanches(reponse);
    QStringList parties;
    if (noires)
        parties << Pluriel(noires, QStringLiteral("fiche noire"), QStringLiteral("fiches noires"));
    if (blanches)
        parties << Pluriel(blanches, QStringLiteral("fiche blanche"), QStringLiteral("fiches blanches"));
    return parties.isEmpty() ? QStringLiteral("aucune fiche") : parties.join(QStringLiteral(", "));
}

bool RangeeEnCours(const PlateauJeu &p, int r)
{
    return r == p.PartieJouee().RangeeCourante() && !p.PartieJouee().PartieFinie();
}

// "Essai 3, rouge, bleu, trou vide, vert, 2 fiches noires": commas only, so
// that a screen reader does not spell out the punctuation.
QString NomRangee(const PlateauJeu &p, int r)
{
    QString essai = QStringLiteral("Essai %1").arg(r + 1);
    if (r > p.PartieJouee().RangeeCourante())
        return essai + QStringLiteral(", à jouer");
    const bool repondue = Repondue(p, r);
    if (!repondue && p.VerificationEnCours())
        essai += QStringLiteral(" en vérification");
    else if (!repondue && RangeeEnCours(p, r))
        essai += QStringLiteral(" en cours");
    QStringList parties{essai};
    for (int c = 0; c < NombreTrous; ++c)
        parties << NomTrou(p, c, r);
    if (repondue)
        parties << NomFiches(p, r);
    return parties.join(QStringLiteral(", "));
}

// "Partie en cours, essai 2 sur 10".
QString EssaiEnCours(const PlateauJeu &p)
{
    return QStringLiteral("Partie en cours, essai %1 sur %2").arg(p.PartieJouee().RangeeCourante() + 1).arg(NombreRangees);
}

QString EtatPartie(const PlateauJeu &p)
{
    const Partie &jeu = p.PartieJouee();
    if (!jeu.PartieFinie() || p.VerificationEnCours())
        return EssaiEnCours(p);
    if (Gagnante(jeu.Reponse()))
        return jeu.RangeeCourante() == 0 ? QStringLiteral("Partie gagnée en 1 essai")
                                         : QStringLiteral("Partie gagnée en %1 essais").arg(jeu.RangeeCourante() + 1);
    return QStringLiteral("Partie perdue");
}

QString CouleursCode(const PlateauJeu &p)
{
    QStringList couleurs;
    for (int k = 1; k <= NombreTrous; ++k)
        couleurs << NomCouleur(SymboleCode(p.PartieJouee().Combinaison(), k));
    return couleurs.join(QStringLiteral(", "));
}

QString NomCode(const PlateauJeu &p)
{
    return p.CodeCache() ? QStringLiteral("Code caché") : QStringLiteral("Code ") + CouleursCode(p);
}

// The end of a game as it is said: "Gagné en 4 essais", or "Perdu", then the code.
QString Fin(const PlateauJeu &p)
{
    const int essais = p.PartieJouee().RangeeCourante() + 1;
    const QString issue = !Gagnante(p.PartieJouee().Reponse()) ? QStringLiteral("Perdu")
        : essais == 1                                           ? QStringLiteral("Gagné en 1 essai")
                                                                : QStringLiteral("Gagné en %1 essais").arg(essais);
    return issue + QStringLiteral(", ") + CouleursCode(p);
}

QString NomNiveau(const PlateauJeu &p)
{
    static const char *const Noms[] = {"Novice", "Expert", "Commando"};
    const int i = p.NiveauChoisi();
    return i >= 0 && i < 3 ? QString::fromLatin1(Noms[i]) : QString();
}

// Where the game stands, as the state line says it: the try and the level,
// or the end with the code.
QString Situation(const PlateauJeu &p)
{
    if (p.PartieJouee().PartieFinie() && !p.VerificationEnCours())
        return Fin(p);
    return EssaiEnCours(p) + QStringLiteral(", niveau ") + NomNiveau(p);
}

// Every hole of the current row holds a peg or was left empty on purpose.
bool RangeeComplete(const PlateauJeu &p)
{
    const Partie &jeu = p.PartieJouee();
    for (int c = 0; c < NombreTrous; ++c)
        if (jeu.Pion(c, jeu.RangeeCourante()) == Trou && !jeu.LaisseVide(c))
            return false;
    return true;
}

// The answer to row r as it is said; a row played with empty holes where the
// code has none is named so.
QString Reponse(const PlateauJeu &p, int r)
{
    QString texte = NomFiches(p, r);
    const Trous &rangee = p.PartieJouee().Essai(r);
    const int trous = int(std::count(std::begin(rangee), std::end(rangee), Trou));
    if (trous > 0 && p.NiveauChoisi() < 2)
        texte += QStringLiteral(", rangée jouée avec ") + Pluriel(trous, QStringLiteral("trou vide"),
                                                                 QStringLiteral("trous vides"));
    // The last row comes next unless this answer won.
    if (r == NombreRangees - 2 && !Gagnante(p.PartieJouee().Reponse()))
        texte += QStringLiteral(", dernier essai");
    return texte;
}

// What the screen reader says of a refusal from the keyboard.
QString MotifRefus(Refus refus)
{
    switch (refus) {
    case Refus::PartieFinie: return QStringLiteral("partie finie");
    case Refus::VerificationEnCours: return QStringLiteral("vérification en cours");
    case Refus::RangeePleine: return QStringLiteral("rangée pleine");
    case Refus::RangeeVide: return QStringLiteral("rangée vide");
    case Refus::Muet: break;
    }
    return QString();
}

class Element;

// Children that are no widgets of their own, found by index or by place.
struct ListeElements
{
    std::vector<Element *> elements;

    QAccessibleInterface *Enfant(int index) const;
    int Index(const QAccessibleInterface *enfant) const;
    Element *A(int x, int y) const;
};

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
    QAccessibleInterface *child(int index) const override { return enfants.Enfant(index); }
    int childCount() const override { return int(enfants.elements.size()); }
    int indexOfChild(const QAccessibleInterface *enfant) const override { return enfants.Index(enfant); }
    QAccessibleInterface *childAt(int x, int y) const override { return enfants.A(x, y); }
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

    ListeElements enfants;

private:
    QAccessibleInterface *parent_;
    QAccessible::Role role_;
    std::function<QString(QAccessible::Text)> texte_;
    std::function<QAccessible::State()> etat_;
    std::function<QRect()> zone_;
};

QAccessibleInterface *ListeElements::Enfant(int index) const
{
    return index >= 0 && index < int(elements.size()) ? elements[std::size_t(index)] : nullptr;
}

int ListeElements::Index(const QAccessibleInterface *enfant) const
{
    const auto trouve = std::find(elements.begin(), elements.end(), enfant);
    return trouve == elements.end() ? -1 : int(trouve - elements.begin());
}

Element *ListeElements::A(int x, int y) const
{
    for (Element *element : elements)
        if (element->rect().contains(x, y))
            return element;
    return nullptr;
}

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

// Registers an element made for a picture; the picture frees it.
using Enregistrer = std::function<Element *(Element *)>;

QAccessible::State Aucun()
{
    return {};
}

// Hole (c, r), inside its row.
Element *CreerTrou(Element *rangee, const PlateauJeu &p, int c, int r, const Enregistrer &nouveau)
{
    return nouveau(new Element(
        rangee, QAccessible::Graphic,
        Textes([&p, c, r] { return QStringLiteral("Trou %1, ").arg(c + 1) + NomTrou(p, c, r, false); },
               [&p, c, r] {
                   const Partie &jeu = p.PartieJouee();
                   const bool suivant = r == jeu.RangeeCourante() && jeu.TrouSuivant() == c;
                   return suivant ? QStringLiteral("le prochain chiffre le remplit") : QString();
               }),
        Aucun, [c, r] { return VersQt(g::RectangleCase(c, r)); }));
}

// Row r with its four holes and its key pegs.
Element *CreerRangee(QAccessibleInterface *image, const PlateauJeu &p, int r, const Enregistrer &nouveau)
{
    auto *rangee = nouveau(new Element(
        image, QAccessible::ListItem,
        Textes([&p, r] { return NomRangee(p, r); },
               [&p, r] { return RangeeEnCours(p, r) ? QStringLiteral("rangée en cours") : QString(); }),
        [&p, r] {
            QAccessible::State etat;
            etat.selectable = true;
            etat.selected = RangeeEnCours(p, r);
            etat.active = RangeeEnCours(p, r);
            return etat;
        },
        [r] { return VersQt(g::RectangleEssai(r)); }));
    for (int c = 0; c < NombreTrous; ++c)
        rangee->enfants.elements.push_back(CreerTrou(rangee, p, c, r, nouveau));
    rangee->enfants.elements.push_back(nouveau(new Element(rangee, QAccessible::StaticText,
                                                           Textes([&p, r] { return NomFiches(p, r); }), Aucun,
                                                           [r] { return VersQt(g::RectangleFiches(r)); })));
    return rangee;
}

// Colour i of the palette.
Element *CreerCouleur(QAccessibleInterface *image, const PlateauJeu &p, int i, const Enregistrer &nouveau)
{
    return nouveau(new Element(
        image, QAccessible::ListItem,
        Textes([i] { return NomCouleur(i); }, [i] { return QStringLiteral("touche %1").arg(i + 1); }),
        [&p, i] {
            QAccessible::State etat;
            etat.selectable = true;
            etat.selected = p.PartieJouee().CouleurChoisie() == i;
            return etat;
        },
        [i] { return VersQt(g::CasePalette(i)); }));
}

QString NomImage(GenreImage genre, const PlateauJeu &p)
{
    switch (genre) {
    case GenreImage::PlateauBas: return QStringLiteral("Essais");
    case GenreImage::PlateauHaut: return NomCode(p);
    case GenreImage::Palette: return QStringLiteral("Palette");
    case GenreImage::CarreRouge: return QStringLiteral("Cadre de la couleur choisie");
    case GenreImage::Planche: return QStringLiteral("Planche des pions");
    case GenreImage::Capot: return QStringLiteral("Capot");
    }
    return QString();
}

QString DescriptionImage(GenreImage genre, const PlateauJeu &p)
{
    switch (genre) {
    case GenreImage::PlateauBas:
    case GenreImage::PlateauHaut: return EtatPartie(p);
    case GenreImage::Palette: return QStringLiteral("couleur choisie, ") + NomCouleur(p.PartieJouee().CouleurChoisie());
    default: return QString();
    }
}

// The pictures of the board window: what each one is to a screen reader.
// The lower board lists its rows, the palette its colours.
class AccesImage : public QAccessibleWidget
{
public:
    explicit AccesImage(QWidget *image) : QAccessibleWidget(image, QAccessible::Graphic) {}

    ~AccesImage() override
    {
        for (QAccessible::Id id : ids_)
            QAccessible::deleteAccessibleInterface(id);
    }

    QAccessible::Role role() const override
    {
        return Est(GenreImage::PlateauBas) || Est(GenreImage::Palette) ? QAccessible::List : QAccessible::Graphic;
    }

    QString text(QAccessible::Text t) const override
    {
        if (const std::optional<GenreImage> g = Genre()) {
            if (t == QAccessible::Name)
                return NomImage(*g, *Plateau());
            const QString description = t == QAccessible::Description ? DescriptionImage(*g, *Plateau()) : QString();
            if (!description.isEmpty())
                return description;
        }
        return QAccessibleWidget::text(t);
    }

    int childCount() const override { return int(Enfants().elements.size()); }
    QAccessibleInterface *child(int index) const override { return Enfants().Enfant(index); }
    int indexOfChild(const QAccessibleInterface *enfant) const override { return Enfants().Index(enfant); }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        Element *enfant = Enfants().A(x, y);
        QAccessibleInterface *plusPetit = enfant ? enfant->childAt(x, y) : nullptr;
        return plusPetit ? plusPetit : enfant;
    }

    // The row r, hole (c, r), key pegs of row r and palette colour i.
    Element *Rangee(int r) const { return Est(GenreImage::PlateauBas) ? Enfants().elements[std::size_t(r)] : nullptr; }
    Element *TrouAcces(int c, int r) const { return Rangee(r) ? Rangee(r)->enfants.elements[std::size_t(c)] : nullptr; }
    Element *Fiches(int r) const { return Rangee(r) ? Rangee(r)->enfants.elements[NombreTrous] : nullptr; }
    Element *CouleurAcces(int i) const
    {
        return Est(GenreImage::Palette) ? Enfants().elements[std::size_t(i)] : nullptr;
    }

private:
    const PlateauJeu *Plateau() const { return dynamic_cast<const PlateauJeu *>(widget()->window()); }

    // The genre of a picture of a board window; none for any other picture.
    std::optional<GenreImage> Genre() const
    {
        const QVariant genre = object()->property(ProprieteGenre);
        if (!genre.isValid() || !Plateau())
            return std::nullopt;
        return GenreImage(genre.toInt());
    }
    bool Est(GenreImage g) const { return Genre() == g; }

    const ListeElements &Enfants() const
    {
        if (!enfants_.elements.empty() || !Genre())
            return enfants_;
        auto *moi = const_cast<AccesImage *>(this);
        const Enregistrer nouveau = [this](Element *element) {
            ids_.push_back(QAccessible::registerAccessibleInterface(element));
            return element;
        };
        if (Est(GenreImage::PlateauBas))
            for (int r = 0; r < NombreRangees; ++r)
                enfants_.elements.push_back(CreerRangee(moi, *Plateau(), r, nouveau));
        else if (Est(GenreImage::Palette))
            for (int i = 0; i < NombreCouleurs; ++i)
                enfants_.elements.push_back(CreerCouleur(moi, *Plateau(), i, nouveau));
        return enfants_;
    }

    mutable ListeElements enfants_;
    mutable std::vector<QAccessible::Id> ids_;
};

// The board window's table of controls: a tool bar named by where the game
// stands, which the screen reader says as it tells where the focus is.
class AccesTable : public QAccessibleWidget
{
public:
    explicit AccesTable(QWidget *table) : QAccessibleWidget(table, QAccessible::ToolBar) {}

    QString text(QAccessible::Text t) const override
    {
        const auto *plateau = dynamic_cast<const PlateauJeu *>(widget()->window());
        if (t == QAccessible::Name && plateau)
            return Situation(*plateau);
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface *Fabrique(const QString &, QObject *objet)
{
    if (auto *image = qobject_cast<TImage *>(objet))
        return new AccesImage(image);
    if (objet->isWidgetType() && objet->property(ProprieteTable).toBool())
        return new AccesTable(static_cast<QWidget *>(objet));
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

void DecrireImage(QWidget *image, GenreImage genre)
{
    image->setProperty(ProprieteGenre, int(genre));
}

void DecrireTable(QWidget *table)
{
    table->setProperty(ProprieteTable, true);
}

AnnoncesPlateau::AnnoncesPlateau(PlateauJeu &plateau, QWidget *fenetre)
    : QObject(fenetre), plateau_(plateau), fenetre_(fenetre)
{
    parole_ = new Annonceur(fenetre_);
    Relier();
}

void AnnoncesPlateau::Relier()
{
    ChangementsPlateau *changements = &plateau_.Changements();
    connect(changements, &ChangementsPlateau::PionPose, this, &AnnoncesPlateau::PionPose);
    connect(changements, &ChangementsPlateau::PionRetire, this, &AnnoncesPlateau::PionRetire);
    connect(changements, &ChangementsPlateau::TrouLaisseVide, this, &AnnoncesPlateau::TrouLaisseVide);
    connect(changements, &ChangementsPlateau::Refuse, this, [this](Refus refus) {
        if (refus != Refus::Muet)
            Dire(MotifRefus(refus));
    });
    connect(changements, &ChangementsPlateau::CouleurChangee, this, &AnnoncesPlateau::CouleurChangee);
    connect(changements, &ChangementsPlateau::ReponseAffichee, this, &AnnoncesPlateau::ReponseAffichee);
    connect(changements, &ChangementsPlateau::VerificationTerminee, this, &AnnoncesPlateau::VerificationTerminee);
    connect(changements, &ChangementsPlateau::PartieCommencee, this, &AnnoncesPlateau::PartieCommencee);
}

void AnnoncesPlateau::PionPose(int c)
{
    const Partie &jeu = plateau_.PartieJouee();
    RangeeChange(jeu.RangeeCourante(), c);
    DireRangee(NomCouleur(jeu.Pion(c, jeu.RangeeCourante())) + QStringLiteral(", trou %1").arg(c + 1));
}

void AnnoncesPlateau::PionRetire(int c)
{
    RangeeChange(plateau_.PartieJouee().RangeeCourante(), c);
    DireRangee(c < 0 ? QStringLiteral("rangée vidée") : QStringLiteral("trou %1 vidé").arg(c + 1));
}

void AnnoncesPlateau::TrouLaisseVide(int c)
{
    RangeeChange(plateau_.PartieJouee().RangeeCourante(), c);
    DireRangee(QStringLiteral("trou %1 laissé vide").arg(c + 1));
}

// The change of a hole, or the whole row once, as it becomes complete: a fast
// typist whose pegs' confirmations were cut short hears what Enter submits.
void AnnoncesPlateau::DireRangee(const QString &changement)
{
    const int r = plateau_.PartieJouee().RangeeCourante();
    const bool complete = RangeeComplete(plateau_);
    const bool nouvelle = complete && !(rangeeComplete_ == r);
    rangeeComplete_ = complete ? r : -1;
    if (!nouvelle)
        return Dire(changement);
    QStringList trous{QStringLiteral("Rangée complète")};
    for (int c = 0; c < NombreTrous; ++c)
        trous << NomTrou(plateau_, c, r);
    Dire(trous.join(QStringLiteral(", ")));
}

void AnnoncesPlateau::CouleurChangee()
{
    if (!Ecoute())
        return;
    for (int i = 0; i < NombreCouleurs; ++i) {
        QAccessible::State selection;
        selection.selected = true;
        if (QAccessibleInterface *couleur = CouleurAcces(i)) {
            QAccessibleStateChangeEvent evenement(couleur, selection);
            Annoncer(evenement);
        }
    }
    Annoncer(Acces(Image(GenreImage::Palette)), QAccessible::DescriptionChanged);
}

void AnnoncesPlateau::ReponseAffichee(int r)
{
    if (Ecoute()) {
        NomChange(Fiches(r));
        NomChange(Rangee(r));
    }
    relue_ = -1;
    // An answer that ends the game is said as its last key peg drops; any
    // other once the next row takes keys, so that no key typed as soon as it
    // is heard is refused.
    const bool derniere = Gagnante(plateau_.PartieJouee().Reponse()) || r >= NombreRangees - 1;
    if (derniere)
        Dire(Reponse(plateau_, r));
    else
        reponseAttendue_ = Reponse(plateau_, r);
}

void AnnoncesPlateau::VerificationTerminee()
{
    const Partie &jeu = plateau_.PartieJouee();
    const int courante = jeu.RangeeCourante();
    if (Ecoute()) {
        if (courante > 0 && !jeu.PartieFinie())
            NomChange(Rangee(courante - 1));
        NomChange(Rangee(courante));
    }
    SituationChangee();
    const QString reponse = std::exchange(reponseAttendue_, QString());
    if (!jeu.PartieFinie()) {
        if (!reponse.isEmpty())
            Dire(reponse);
        return;
    }
    // The end of the game: the code revealed, won or lost.
    if (Ecoute()) {
        NomChange(Acces(Image(GenreImage::PlateauHaut)));
        for (GenreImage genre : {GenreImage::PlateauHaut, GenreImage::PlateauBas})
            Annoncer(Acces(Image(genre)), QAccessible::DescriptionChanged);
    }
    Dire(Fin(plateau_));
}

void AnnoncesPlateau::PartieCommencee()
{
    relue_ = -1;
    rangeeComplete_ = -1;
    reponseAttendue_.clear();
    SituationChangee();
    if (Ecoute()) {
        for (int r = 0; r < NombreRangees; ++r)
            NomChange(Rangee(r));
        NomChange(Acces(Image(GenreImage::PlateauHaut)));
    }
    // Once the focus has settled on "Valider" (see Clavier).
    const QString texte = QStringLiteral("Nouvelle partie, niveau ") + NomNiveau(plateau_);
    QTimer::singleShot(0, this, [this, texte] { Dire(texte); });
}

void AnnoncesPlateau::Dire(const QString &texte)
{
    dernier_ = texte;
    parole_->Dire(texte);
}

void AnnoncesPlateau::Repeter()
{
    if (!dernier_.isEmpty())
        parole_->Dire(dernier_);
}

void AnnoncesPlateau::LireTout()
{
    // Where the game stands, then every row played, the first first.
    QStringList parties{Situation(plateau_)};
    for (int r = 0; r <= plateau_.PartieJouee().RangeeCourante(); ++r)
        parties << NomRangee(plateau_, r);
    Dire(parties.join(QStringLiteral(". ")));
}

// The state line (the status bar) and the table of controls are named by
// where the game stands; the screen reader reads them when asked.
void AnnoncesPlateau::SituationChangee()
{
    parole_->setAccessibleName(Situation(plateau_));
    if (!Ecoute())
        return;
    for (auto *table : fenetre_->findChildren<QWidget *>())
        if (table->property(ProprieteTable).toBool())
            NomChange(QAccessible::queryAccessibleInterface(table));
}

void AnnoncesPlateau::Relire(int sens)
{
    // From the current row, down to the first try; above the last row played, the game itself.
    const int courante = plateau_.PartieJouee().RangeeCourante();
    relue_ = std::clamp((relue_ < 0 ? courante : relue_) + sens, 0, courante + 1);
    if (relue_ <= courante)
        return Dire(NomRangee(plateau_, relue_));
    Dire(Situation(plateau_));
}

QWidget *AnnoncesPlateau::Image(GenreImage genre) const
{
    for (auto *image : fenetre_->findChildren<TImage *>())
        if (image->property(ProprieteGenre) == int(genre))
            return image;
    return nullptr;
}

QAccessibleInterface *AnnoncesPlateau::Rangee(int r) const
{
    AccesImage *bas = Acces(Image(GenreImage::PlateauBas));
    return bas ? bas->Rangee(r) : nullptr;
}

QAccessibleInterface *AnnoncesPlateau::TrouAcces(int c, int r) const
{
    AccesImage *bas = Acces(Image(GenreImage::PlateauBas));
    return bas ? bas->TrouAcces(c, r) : nullptr;
}

QAccessibleInterface *AnnoncesPlateau::Fiches(int r) const
{
    AccesImage *bas = Acces(Image(GenreImage::PlateauBas));
    return bas ? bas->Fiches(r) : nullptr;
}

QAccessibleInterface *AnnoncesPlateau::CouleurAcces(int i) const
{
    AccesImage *palette = Acces(Image(GenreImage::Palette));
    return palette ? palette->CouleurAcces(i) : nullptr;
}

bool AnnoncesPlateau::Ecoute() const
{
    static const QMetaMethod annoncee = QMetaMethod::fromSignal(&AnnoncesPlateau::Annoncee);
    return QAccessible::isActive() || isSignalConnected(annoncee);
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
    if (!Ecoute())
        return;
    for (int c = 0; c < NombreTrous; ++c)
        if (colonne < 0 || c == colonne)
            NomChange(TrouAcces(c, r));
    NomChange(Rangee(r));
}

} // namespace chromacode
