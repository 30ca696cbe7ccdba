#include "controles.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

namespace chromacode {

TLabelLien::TLabelLien(const QString &texte, QWidget *parent) : QLabel(texte, parent)
{
    setTextFormat(Qt::PlainText);
    setFocusPolicy(Qt::NoFocus);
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
