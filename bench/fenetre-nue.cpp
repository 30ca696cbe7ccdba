// The floor for start-up and memory: the least a Qt Widgets window of the
// same kind costs. A main window with a menu bar, one picture and two buttons.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);

    QMainWindow fenetre;
    fenetre.setWindowTitle(QStringLiteral("Fenetre nue"));
    fenetre.menuBar()->addMenu(QStringLiteral("Jeux"))->addAction(QStringLiteral("Quitter"), &application,
                                                                   &QApplication::quit);

    auto *zone = new QWidget(&fenetre);
    zone->setFixedSize(388, 527);
    fenetre.setCentralWidget(zone);

    QPixmap image(273, 444);
    image.fill(QColor(0x8b, 0x5a, 0x2b));
    auto *plateau = new QLabel(zone);
    plateau->setPixmap(image);
    plateau->setGeometry(4, 80, 273, 444);

    auto *valider = new QPushButton(QStringLiteral("Valider"), zone);
    valider->setGeometry(317, 496, 65, 25);
    auto *effacer = new QPushButton(QStringLiteral("Effacer"), zone);
    effacer->setGeometry(317, 466, 65, 25);

    fenetre.show();
    return application.exec();
}
