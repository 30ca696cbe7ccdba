#include "fildessin.h"

#include <QSemaphore>
#include <QThreadPool>

#include <memory>

namespace chromacode {

bool PreparerFilDessin()
{
    // From Qt 6.6 on, scalings and conversions go to a pool of Qt's GUI
    // library instead, which grows and shrinks out of reach: there they run
    // on the calling thread, which never waits for a thread that failed.
    qputenv("QT_NO_GUI_THREADPOOL", "1");
    QThreadPool *pool = QThreadPool::globalInstance();
    pool->setMaxThreadCount(1);
    pool->setExpiryTimeout(-1);
    // The task that starts the thread answers at once, or never when it failed.
    auto demarre = std::make_shared<QSemaphore>();
    pool->start([demarre] { demarre->release(); });
    return demarre->tryAcquire(1, 5000);
}

} // namespace chromacode
