#pragma once

#include "lists/choice_filter.h"
#include "lists/list_page_controller.h"
#include "records/staff_records.h"

#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The old patients tokened today and waiting for their cabin, one cabin at a time (the first cabin
// at start). The list follows the other desks' changes in place.
class OldTokenedController : public ListPageController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A screen's controller is made by its route")

    // The cabins as {id, name}, in the order of the staff list.
    Q_PROPERTY(QVariantList cabins READ cabins NOTIFY cabinsChanged)
    Q_PROPERTY(QString chosenCabin READ chosenCabin NOTIFY cabinsChanged)

public:
    explicit OldTokenedController(QObject *parent = nullptr);

    void onInit() override;
    // Loads the cabins, then the first cabin's patients.
    void onReady() override;

    QVariantList cabins() const;
    QString chosenCabin() const { return m_chosenCabin.chosen(); }

    // Shows the patients tokened for the cabin `cabinId`.
    Q_INVOKABLE void filterHelper(const QString &cabinId);
    // Without the cabins the list cannot be asked for: they are loaded first.
    void retry(int tab) override;

signals:
    void cabinsChanged();

protected:
    QStringList searchFields(int tab) const override;
    QCborArray leadingFilters(int tab) const override;
    QCborArray ownFilters(int tab) const override;

private:
    void fetchDropData();

    QList<StaffInfo> m_cabins;
    ChoiceFilter m_chosenCabin{QStringLiteral("tokenCabin")};
};
