#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

class ListPageController;
Q_MOC_INCLUDE("lists/list_page_controller.h")

// A patient's score of his visit, given at the desk: the dialog shows the patient's current score
// and stores a new score (every save adds one) for the running camp series; the list that opened
// it then reloads.
class PatientFeedback : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A screen that records feedback owns one")

    Q_PROPERTY(bool open READ isOpen NOTIFY openChanged)
    // The current score is being read or a new one stored.
    Q_PROPERTY(bool busy READ isBusy NOTIFY busyChanged)
    // The score the drop-down starts at: the patient's current one, or empty.
    Q_PROPERTY(QString currentScore READ currentScore NOTIFY openChanged)
    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY openChanged)
    // Set only by a choice in the dialog; Save does nothing without it.
    Q_PROPERTY(QString chosenScore READ chosenScore NOTIFY chosenScoreChanged)
    Q_PROPERTY(QStringList scores READ scores CONSTANT)

public:
    explicit PatientFeedback(ListPageController *list, QObject *parent = nullptr);

    bool isOpen() const { return m_open; }
    bool isBusy() const { return m_busy; }
    QString currentScore() const { return m_currentScore; }
    // Where the current score stands among the scores; -1 for none.
    int currentIndex() const { return int(scores().indexOf(m_currentScore)); }
    QString chosenScore() const { return m_chosenScore; }
    static QStringList scores();

    // Reads the patient's current score (his newest), then opens the dialog.
    Q_INVOKABLE void openFeedback(const QString &patientId);
    // The dialog for `patientId`, starting at `currentScore` (empty for none).
    Q_INVOKABLE void patientFeedback(const QString &currentScore, const QString &patientId);
    Q_INVOKABLE void choose(const QString &score);
    Q_INVOKABLE void save();
    Q_INVOKABLE void cancel();

signals:
    void openChanged();
    void busyChanged();
    void chosenScoreChanged();

private:
    void setBusy(bool busy);
    void setOpen(bool open);

    QPointer<ListPageController> m_list;
    QString m_patientId;
    QString m_currentScore;
    QString m_chosenScore;
    bool m_open = false;
    bool m_busy = false;
};
