#include "aproposweb.h"

#include "annonce.h"
#include "centrage.h"
#include "polices.h"

#include <QApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QTextBlock>
#include <QTimer>
#include <QScreen>
#include <QWindow>

#include <algorithm>

namespace chromacode {

namespace {

const QColor Bleu(0, 0, 255);
const QColor Rouge(255, 0, 0);

QFont PoliceFenetre()
{
    QFont police;
    police.setFamilies(FamillesInstallees({QStringLiteral("MS Sans Serif"), QStringLiteral("Sans Serif")}));
    police.setStyleHint(QFont::SansSerif);
    police.setPixelSize(11);
    return police;
}

void Colorer(QLabel *label, const QColor &couleur)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, couleur);
    label->setPalette(palette);
}

// An etched line: a lowered outer bevel around a raised inner one, one
// pixel each, which at three pixels high reads as a groove.
class TPanelGrave : public QFrame
{
public:
    using QFrame::QFrame;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const QColor ombre = palette().color(QPalette::Dark);
        const QColor lumiere = palette().color(QPalette::Light);
        const int d = width() - 1, b = height() - 1;
        p.setPen(ombre);                                 // outer: top and left
        p.drawLine(0, 0, d, 0);
        p.drawLine(0, 0, 0, b);
        p.setPen(lumiere);                               // outer: bottom and right
        p.drawLine(0, b, d, b);
        p.drawLine(d, 0, d, b);
        if (width() > 2 && height() > 2) {
            p.setPen(lumiere);                           // inner: top and left
            p.drawLine(1, 1, d - 1, 1);
            p.drawLine(1, 1, 1, b - 1);
            p.setPen(ombre);                             // inner: bottom and right
            p.drawLine(1, b - 1, d - 1, b - 1);
            p.drawLine(d - 1, 1, d - 1, b - 1);
        }
    }
};

TLabelLien *NouveauLien(const QString &texte, const QString &bulle, QPoint position, QWidget *parent)
{
    auto *lien = new TLabelLien(texte, parent);
    QFont police = parent->font();
    police.setUnderline(true);
    lien->setFont(police);
    Colorer(lien, Bleu);
    lien->setCursor(Qt::PointingHandCursor);
    lien->setToolTip(bulle);
    lien->setGeometry(position.x(), position.y(), lien->sizeHint().width(), 13);
    // Reached with Tab only, so a press of the mouse leaves the focus where
    // it is; set once sized, as a label that takes the focus sizes itself
    // otherwise and its text would move.
    lien->setFocusPolicy(Qt::TabFocus);
    return lien;
}

// A text as it is said: without the marks that a screen reader would spell
// out (suspension points, quotes, brackets, colons, dashes, a slash).
QString Parlable(QString texte)
{
    // Plain replacements: a regular expression's compiled code is what a
    // memory checker cannot follow.
    texte.remove(QStringLiteral("..."));
    texte.remove(QLatin1Char('"'));
    texte.remove(QChar(0x00A9));
    texte.replace(QStringLiteral("ET/OU"), QStringLiteral("et ou"));
    if (texte.startsWith(QLatin1String("- ")))
        texte.remove(0, 2);
    for (const char *signe : {" - ", "(", ")", ":"})
        texte.replace(QLatin1String(signe), QLatin1String(", "));
    // The commas the marks left: one at a time, none first or last.
    texte = texte.simplified();
    texte.replace(QStringLiteral(" ,"), QStringLiteral(","));
    while (texte.contains(QLatin1String(",,")))
        texte.replace(QStringLiteral(",,"), QStringLiteral(","));
    while (texte.endsWith(QLatin1Char(',')) || texte.startsWith(QLatin1Char(',')))
        texte = texte.endsWith(QLatin1Char(',')) ? texte.chopped(1) : texte.mid(1).trimmed();
    return texte;
}

// The whole text as it is said: each paragraph a sentence of its own.
QString TexteParle(const QString &texte)
{
    QStringList phrases;
    for (const QString &paragraphe : texte.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        QString phrase = Parlable(paragraphe).trimmed();
        if (!phrase.isEmpty() && !QStringLiteral(".!?").contains(phrase.back()))
            phrase += QLatin1Char('.');
        phrases << phrase;
    }
    return phrases.join(QLatin1Char('\n'));
}

} // namespace

TForm2::TForm2()
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                           | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("A propos..."));
    setFixedSize(314, 301);
    setFont(PoliceFenetre());
    // A transparent icon, so the window does not take the program's icon.
    QPixmap sansIcone(16, 16);
    sansIcone.fill(Qt::transparent);
    setWindowIcon(QIcon(sansIcone));
    // Closing this window only hides it; it never ends the program.
    setAttribute(Qt::WA_QuitOnClose, false);
    move(303, 233);

    // Created first, so that it heads the focus chain.
    AProposOk = new QPushButton(QStringLiteral("OK"), this);
    AProposOk->setGeometry(120, 264, 75, 25);
    AProposOk->setFocusPolicy(Qt::StrongFocus);
    AProposOk->setAutoDefault(false);
    AProposOk->setDefault(false);

    GoToWeb.Url = QString::fromUtf8(CHROMACODE_URL);
    GoToWeb.EMail = QString::fromUtf8(CHROMACODE_EMAIL);

    Texte = new TMemoInfo(this);
    Texte->setGeometry(8, 8, 300, 201);
    Texte->setReadOnly(true);
    Texte->setFrameShape(QFrame::NoFrame);
    Texte->setFocusPolicy(Qt::NoFocus);
    Texte->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Texte->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    Texte->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Texte->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Texte->setUndoRedoEnabled(false);
    Texte->document()->setDocumentMargin(2);
    QPalette fond = Texte->palette();
    for (auto groupe : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        fond.setColor(groupe, QPalette::Base, fond.color(groupe, QPalette::Window));
    Texte->setPalette(fond);
    Texte->viewport()->setCursor(Qt::ArrowCursor);

    PageWeb = NouveauLien(GoToWeb.Url, QStringLiteral("Connectez-vous sur ma page perso..."), {8, 224}, this);
    EMail = NouveauLien(GoToWeb.EMail, QStringLiteral("Contactez-moi..."), {8, 240}, this);

    // Tab goes from "OK" to the two links and back.
    setTabOrder(AProposOk, PageWeb);
    setTabOrder(PageWeb, EMail);
    for (QWidget *controle : {static_cast<QWidget *>(AProposOk), static_cast<QWidget *>(PageWeb),
                              static_cast<QWidget *>(EMail)})
        controle->installEventFilter(this);

    Panel1 = new TPanelGrave(this);
    Panel1->setGeometry(2, 216, 310, 3);
    Panel1->setFocusPolicy(Qt::NoFocus);

    connect(AProposOk, &QPushButton::clicked, this, &TForm2::AProposOkClick);
    connect(PageWeb, &TLabelLien::Click, this, &TForm2::PageWebClick);
    connect(PageWeb, &TLabelLien::MouseDown, this, &TForm2::PageWebMouseDown);
    connect(PageWeb, &TLabelLien::MouseUp, this, &TForm2::PageWebMouseUp);
    connect(EMail, &TLabelLien::Click, this, &TForm2::EMailClick);
    connect(EMail, &TLabelLien::MouseDown, this, &TForm2::EMailMouseDown);
    connect(EMail, &TLabelLien::MouseUp, this, &TForm2::EMailMouseUp);

    parole_ = new Annonceur(this);

    AProposOk->setFocus();
}

void TForm2::Lire()
{
    // After the screen reader has presented the window and its button.
    QTimer::singleShot(0, this, [this] {
        if (isActiveWindow())
            parole_->Dire(TexteParle(Texte->toPlainText()));
    });
}

bool TForm2::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate && aLire_) {
        aLire_ = false;
        Lire();
    }
    return QWidget::event(event);
}

void TForm2::Defiler(int sens, bool page)
{
    // The next paragraph up or down is said and brought to the top of the
    // text; a page goes to the paragraph that heads the next page.
    QTextDocument *document = Texte->document();
    QScrollBar *barre = Texte->verticalScrollBar();
    int suivant = paragrapheLu_ + sens;
    if (page) {
        barre->triggerAction(sens > 0 ? QAbstractSlider::SliderPageStepAdd : QAbstractSlider::SliderPageStepSub);
        const int haut = Texte->cursorForPosition(QPoint(0, 0)).block().blockNumber();
        suivant = sens > 0 ? std::max(haut, suivant) : std::min(haut, suivant);
    }
    while (suivant >= 0 && suivant < document->blockCount() && document->findBlockByNumber(suivant).text().isEmpty())
        suivant += sens;
    const QTextBlock paragraphe = document->findBlockByNumber(suivant);
    if (!paragraphe.isValid()) {
        // Past the first or the last paragraph: the text stays where it was read.
        barre->setValue(document->findBlockByNumber(paragrapheLu_).firstLineNumber());
        return;
    }
    paragrapheLu_ = suivant;
    barre->setValue(paragraphe.firstLineNumber());
    parole_->Dire(Parlable(paragraphe.text()));
}

void TForm2::Afficher(const QString &titre, const QStringList &lignes, bool barreVerticale)
{
    setWindowTitle(titre);
    setAccessibleName(Parlable(titre));
    Texte->clear();
    Texte->setVerticalScrollBarPolicy(barreVerticale ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    for (const QString &ligne : lignes)
        Texte->appendPlainText(ligne);
    // Appending follows the end of the text; the reader starts at the top.
    Texte->moveCursor(QTextCursor::Start);
    Texte->verticalScrollBar()->setValue(0);
    paragrapheLu_ = 0;
    // The text is said as the window comes up, or at once when it is up already.
    if (isVisible() && isActiveWindow())
        Lire();
    else
        aLire_ = true;

    if (!isVisible()) {
        if (!dejaPlace_)
            Centrer();
        dejaPlace_ = true;
        // Each showing starts on "OK", wherever Tab had taken the focus.
        AProposOk->setFocus();
        show();
    }
    raise();
    activateWindow();
}

void TForm2::Centrer()
{
    CentrerAvecCadre(this);
}

bool TForm2::Lecture(QKeyEvent *event)
{
    if (event->modifiers() & ~Qt::KeypadModifier)
        return false;
    switch (event->key()) {
    case Qt::Key_Up: Defiler(-1, false); return true;
    case Qt::Key_Down: Defiler(1, false); return true;
    case Qt::Key_PageUp: Defiler(-1, true); return true;
    case Qt::Key_PageDown: Defiler(1, true); return true;
    default: return false;
    }
}

bool TForm2::eventFilter(QObject *objet, QEvent *event)
{
    // The arrows would move the focus between "OK" and the links.
    if (event->type() == QEvent::KeyPress && Lecture(static_cast<QKeyEvent *>(event)))
        return true;
    return QWidget::eventFilter(objet, event);
}

void TForm2::keyPressEvent(QKeyEvent *event)
{
    // The button takes Space itself; Enter presses it only without Shift, Ctrl or Alt.
    const bool entree = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (entree && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && AProposOk->hasFocus()) {
        AProposOk->click();
        return;
    }
    // The text is read paragraph by paragraph from the keyboard, though it
    // never takes the focus.
    if (!Lecture(event))
        QWidget::keyPressEvent(event);
}

void TForm2::AProposOkClick()
{
    close();
}

void TForm2::PageWebClick()
{
    GoToWeb.Naviguer();
}

void TForm2::EMailClick()
{
    GoToWeb.Ecrire();
}

void TForm2::PageWebMouseDown()
{
    Colorer(PageWeb, Rouge);
}

void TForm2::PageWebMouseUp()
{
    Colorer(PageWeb, Bleu);
}

void TForm2::EMailMouseDown()
{
    Colorer(EMail, Rouge);
}

void TForm2::EMailMouseUp()
{
    Colorer(EMail, Bleu);
}

} // namespace chromacode
