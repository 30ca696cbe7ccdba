#pragma once

#include <QString>

#include <exception>
#include <utility>

namespace chromacode {

// A failure that a handler lets through; the application reports it with
// the standard error box and abandons the rest of the handler.
class EErreur : public std::exception
{
public:
    explicit EErreur(QString message) : message_(std::move(message)), utf8_(message_.toUtf8()) {}
    const QString &Message() const { return message_; }
    const char *what() const noexcept override { return utf8_.constData(); }

private:
    QString message_;
    QByteArray utf8_;
};

// The messages of the failures the program can meet.
QString MessageOuvertureImpossible(const QString &chemin);
QString MessageImageIncorrecte();
QString MessageMemoireInsuffisante();

// The application's title: the executable's file name up to its first dot,
// first character kept, every later letter in lower case.
QString TitreApplication();
QString TitreDepuisNomFichier(const QString &nomFichier);

// The text of the error box: the message, with a final "." when its last
// character sorts after ".".
QString TexteBoiteErreur(const QString &message);

} // namespace chromacode
