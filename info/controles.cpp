#include "controles.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>

namespace chromacode {

namespace {

// A link label as a screen reader knows it: a link named by its text, whose
// press action clicks it.
class AccesLien : public QAccessibleWidget
{
public:
    explicit AccesLien(TLabelLien *lien) : QAccessibleWidget(lien, QAccessible::Link) {}

    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? static_cast<QLabel *>(widget())->text() : QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override { return QStringList{pressAction()} << QAccessibleWidget::actionNames(); }
    void doAction(const QString &nom) override
    {
        if (nom == pressAction())
            emit static_cast<TLabelLien *>(widget())->Click();
        else
            QAccessibleWidget::doAction(nom);
    }
};

QAccessibleInterface *FabriqueLiens(const QString &, QObject *objet)
{
    auto *lien = qobject_cast<TLabelLien *>(objet);
    return lien ? new AccesLien(lien) : nullptr;
}

} // namespace

TLabelLien::TLabelLien(const QString &texte, QWidget *parent) : QLabel(texte, parent)
{
    static const bool installee = [] {
        QAccessible::installFactory(FabriqueLiens);
        return true;
    }();
    Q_UNUSED(installee);
    setTextFormat(Qt::PlainText);
    // The window lets Tab reach it once it is sized (see NouveauLien).
    setFocusPolicy(Qt::NoFocus);
}

void TLabelLien::keyPressEvent(QKeyEvent *event)
{
    const bool seule = !(event->modifiers() & ~Qt::KeypadModifier);
    const int cle = event->key();
    if (seule && (cle == Qt::Key_Return || cle == Qt::Key_Enter || cle == Qt::Key_Space)) {
        event->accept();
        emit Click();
        return;
    }
    QLabel::keyPressEvent(event);
}

void TLabelLien::paintEvent(QPaintEvent *event)
{
    QLabel::paintEvent(event);
    if (!hasFocus())
        return;
    // The style's focus frame around the text, as around a button's caption.
    QPainter peintre(this);
    QStyleOptionFocusRect cadre;
    cadre.initFrom(this);
    cadre.rect = rect();
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &cadre, &peintre, this);
}

void TLabelLien::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        clicEnCours_ = true;
    event->accept();
    emit MouseDown();
}

void TLabelLien::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        clicEnCours_ = false;
    event->accept();
    emit MouseDown();
}

void TLabelLien::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() == Qt::LeftButton) {
        const bool clic = clicEnCours_ && rect().contains(event->position().toPoint());
        clicEnCours_ = false;
        if (clic)
            emit Click();
    }
    emit MouseUp();
}

TMemoInfo::TMemoInfo(QWidget *parent) : QPlainTextEdit(parent) {}

TMemoInfo::~TMemoInfo()
{
    FinirGlisser();
}

bool TMemoInfo::Intercepter(QMouseEvent *event)
{
    // The left button starts the drag; while it runs, no press reaches the text.
    if (event->button() == Qt::LeftButton)
        CommencerGlisser();
    else if (!glisser_)
        return false;
    event->accept();
    return true;
}

void TMemoInfo::mousePressEvent(QMouseEvent *event)
{
    if (!Intercepter(event))
        QPlainTextEdit::mousePressEvent(event);
}

void TMemoInfo::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (!Intercepter(event))
        QPlainTextEdit::mouseDoubleClickEvent(event);
}

void TMemoInfo::mouseMoveEvent(QMouseEvent *event)
{
    // With the left button down the text would select and scroll itself.
    if (glisser_ || (event->buttons() & Qt::LeftButton))
        return event->accept();
    QPlainTextEdit::mouseMoveEvent(event);
}

void TMemoInfo::mouseReleaseEvent(QMouseEvent *event)
{
    if (glisser_) {
        if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton)
            FinirGlisser();
        return event->accept();
    }
    // The release of a left press that a finished drag swallowed.
    if (event->button() == Qt::LeftButton)
        return event->accept();
    QPlainTextEdit::mouseReleaseEvent(event);
}

void TMemoInfo::contextMenuEvent(QContextMenuEvent *event)
{
    // The right button only ends a drag; the menu waits for the next press.
    if (glisser_ || (QGuiApplication::mouseButtons() & Qt::LeftButton))
        return event->accept();
    QPlainTextEdit::contextMenuEvent(event);
}

void TMemoInfo::changeEvent(QEvent *event)
{
    // Losing the active window loses the mouse, which ends the drag.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        FinirGlisser();
    QPlainTextEdit::changeEvent(event);
}

void TMemoInfo::hideEvent(QHideEvent *event)
{
    FinirGlisser();
    QPlainTextEdit::hideEvent(event);
}

bool TMemoInfo::eventFilter(QObject *objet, QEvent *event)
{
    // Escape cancels the drag wherever the keyboard focus is.
    if (glisser_ && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        FinirGlisser();
        return true;
    }
    return QPlainTextEdit::eventFilter(objet, event);
}

void TMemoInfo::CommencerGlisser()
{
    if (glisser_)
        return;
    glisser_ = true;
    QGuiApplication::setOverrideCursor(Qt::ForbiddenCursor);
    qApp->installEventFilter(this);
}

void TMemoInfo::FinirGlisser()
{
    if (!glisser_)
        return;
    glisser_ = false;
    qApp->removeEventFilter(this);
    QGuiApplication::restoreOverrideCursor();
}

} // namespace chromacode
