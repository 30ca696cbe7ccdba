// The standard error box: shown modal to the whole program, without a loop
// of its own, and what waits for it runs once it is closed.
#include "application.h"
#include "erreur.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace chromacode;

class TestBoite : public QObject
{
    Q_OBJECT

private slots:
    void boiteSansBouclePropre()
    {
        auto &application = *static_cast<TApplication *>(QCoreApplication::instance());
        bool apres = false;
        QTimer::singleShot(0, this, [] { throw EErreur(QStringLiteral("Image bitmap incorrecte")); });
        // The handler that failed has returned: the box does not hold it.
        QTRY_VERIFY(qobject_cast<QMessageBox *>(QApplication::activeModalWidget()));
        auto *boite = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QCOMPARE(boite->windowTitle(), QStringLiteral("tst_boite"));
        QCOMPARE(boite->text(), QStringLiteral("Image bitmap incorrecte."));
        QCOMPARE(boite->icon(), QMessageBox::Critical);
        QCOMPARE(boite->windowModality(), Qt::ApplicationModal);
        application.ApresBoites([&] { apres = true; });
        QVERIFY(!apres);
        QPointer<QMessageBox> garde(boite);
        QTest::mouseClick(boite->button(QMessageBox::Ok), Qt::LeftButton);
        QVERIFY(apres);
        QTRY_VERIFY(garde.isNull());
        // With no box open, it runs at once.
        bool deSuite = false;
        application.ApresBoites([&] { deSuite = true; });
        QVERIFY(deSuite);
    }
};

int main(int argc, char *argv[])
{
    TApplication application(argc, argv);
    TestBoite essai;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&essai, argc, argv);
}
#include "tst_boite.moc"
