#pragma once

#include <QLoggingCategory>
#include <QString>
#include <QWidget>

namespace chromacode {

Q_DECLARE_LOGGING_CATEGORY(lcParole)

// Says a short text through the screen reader without moving the focus.
// Orca 43 on Qt 6.4 reads a notification as it is shown, and with no role
// name when it sits in a status bar: the announcer is such a pair of empty,
// invisible widgets, and each text shows the notification again. Built
// against Qt 6.8 or later it sends an announcement event instead.
class Annonceur : public QWidget
{
    Q_OBJECT

public:
    explicit Annonceur(QWidget *fenetre);

    // Nothing is said while the window is hidden.
    void Dire(const QString &texte);

signals:
    void Dit(const QString &texte);

private:
    QWidget *notification_;
};

} // namespace chromacode
