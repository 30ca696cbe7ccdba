#pragma once

#include "controles.h"
#include "gotoweb.h"

#include <QAbstractSlider>
#include <QFrame>
#include <QPushButton>
#include <QStringList>
#include <QWidget>

namespace chromacode {

// The information window: the rules or the About text, two links and "OK".
// A top-level window of its own, created hidden; closing it only hides it.
class Annonceur;

class TForm2 : public QWidget
{
    Q_OBJECT

public:
    TForm2();

    // Fills the window with a caption and a text, one entry per paragraph,
    // with or without a vertical scroll bar, and shows it in front, modeless.
    // The first showing centres it on the desktop; later ones keep its place.
    void Afficher(const QString &titre, const QStringList &lignes, bool barreVerticale);

    QPushButton *AProposOk;
    TGoToWeb GoToWeb;
    TMemoInfo *Texte;
    TLabelLien *PageWeb;
    TLabelLien *EMail;
    QFrame *Panel1;

public slots:
    void AProposOkClick();
    void PageWebClick();
    void EMailClick();
    void PageWebMouseDown();
    void PageWebMouseUp();
    void EMailMouseDown();
    void EMailMouseUp();

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *objet, QEvent *event) override;

private:
    void Centrer();
    void Lire();                 // the whole text through the screen reader
    void Defiler(int sens, bool page);
    bool Lecture(QKeyEvent *event);   // the keys that read the text

    Annonceur *parole_ = nullptr;
    bool aLire_ = false;         // said once the window is active
    int paragrapheLu_ = 0;       // the paragraph said last by the arrows, 0 from the start

    bool dejaPlace_ = false;
};

} // namespace chromacode
