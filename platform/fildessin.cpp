#include "fildessin.h"

#include <QSemaphore>
#include <QThreadPool>

#include <memory>

namespace chromacode {

bool PreparerFilDessin()
{
    QThreadPool *pool = QThreadPool::globalInstance();
    pool->setMaxThreadCount(1);
    pool->setExpiryTimeout(-1);
    // The task that starts the thread answers at once, or never when it failed.
    auto demarre = std::make_shared<QSemaphore>();
    pool->start([demarre] { demarre->release(); });
    return demarre->tryAcquire(1, 5000);
}

} // namespace chromacode
