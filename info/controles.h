#pragma once

#include <QLabel>
#include <QPlainTextEdit>

namespace chromacode {

// A label that reports presses, releases and clicks like a desktop control:
// a click is a left press and a left release both on the label, and it is
// reported before the release. The second press of a double-click is no click.
// Tab reaches it, Enter or Space clicks it, and a screen reader reads it as a
// link that it can press.
class TLabelLien : public QLabel
{
    Q_OBJECT

public:
    explicit TLabelLien(const QString &texte, QWidget *parent = nullptr);

signals:
    void MouseDown();
    void Click();
    void MouseUp();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool clicEnCours_ = false;
};

// A read-only text whose left button starts a drag that nothing accepts:
// the press never reaches the text, so it never places a caret, selects or
// takes the focus, and the pointer says "no drop" until the drag ends.
class TMemoInfo : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit TMemoInfo(QWidget *parent = nullptr);
    ~TMemoInfo() override;

    bool GlisserEnCours() const { return glisser_; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void changeEvent(QEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *objet, QEvent *event) override;

private:
    bool Intercepter(QMouseEvent *event);
    void CommencerGlisser();
    void FinirGlisser();

    bool glisser_ = false;
};

} // namespace chromacode
