/*
 * Passes as soon as the test program builds, links and starts.
 */
#include <QtTest>

class TestSkeleton : public QObject
{
    Q_OBJECT
private slots:
    void builds() { QVERIFY(true); }
};

QTEST_MAIN(TestSkeleton)
#include "tst_skeleton.moc"
