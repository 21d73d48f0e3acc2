#pragma once

#include "forms/entry/form_list_controller.h"
#include "lists/choice_filter.h"
#include "records/staff_records.h"

#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The prescribers and the cabin each sits in: the list filtered by cabin and sorted by cabin or by
// name, its export grouped by cabin, and the form of a prescriber's picture, cabin and name. The
// session's prescriber catalogue follows every change.
class PrescriberController : public FormListController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A screen's controller is made by its route")

    // The cabins as {id, name}, in the order of the staff list.
    Q_PROPERTY(QVariantList cabins READ cabins NOTIFY cabinsChanged)
    // The cabin filter's choices: "All" (id "") first, then the cabins.
    Q_PROPERTY(QVariantList cabinFilterChoices READ cabinFilterChoices NOTIFY cabinsChanged)
    // The chosen cabin's `_id`; "" for all cabins.
    Q_PROPERTY(QString cabinFilter READ cabinFilter NOTIFY cabinFilterChanged)
    // "Cabin" (by the cabin's name) or "Doctor" (by the prescriber's name).
    Q_PROPERTY(QString sortOrder READ sortOrder WRITE setSortOrder NOTIFY sortOrderChanged)

public:
    explicit PrescriberController(QObject *parent = nullptr);

    void onInit() override;
    // Loads the cabins, then every cabin's prescribers.
    void onReady() override;

    QVariantList cabins() const;
    QVariantList cabinFilterChoices() const;
    QString cabinFilter() const { return m_cabinFilter.chosen(); }
    QString sortOrder() const { return m_sortOrder; }
    // Keeps the order and loads the list again in it.
    void setSortOrder(const QString &order);

    // Loads the cabins again and shows all of them; a failed load leaves the list as it was.
    Q_INVOKABLE void fetchDropData();
    // Shows the prescribers of the cabin `cabinId`, or of every cabin for an id that names none.
    Q_INVOKABLE void filterHelper(const QString &cabinId);

    // A tap on the tab, or the screen chosen again: back to all cabins.
    void selectTab(int tab, bool reset) override;
    void refresh(const QString &reason) override;

    // Two columns, "Cabin" and "Prescriber": each cabin's row, then its prescribers' rows.
    Xlsx::Rows prepareExcel() const override;

signals:
    void cabinsChanged();
    void cabinFilterChanged();
    void sortOrderChanged();

protected:
    FormModel *buildForm(int tab, const QVariantMap &record) override;
    QStringList searchFields(int tab) const override;
    QCborArray leadingFilters(int tab) const override;

private:
    // `rows` in the sort order; rows with equal keys keep the server's order.
    void sortRows(QList<Prescriber> &rows) const;

    QList<StaffInfo> m_cabins;
    ChoiceFilter m_cabinFilter{QStringLiteral("cabinNumber")};
    QString m_sortOrder = QStringLiteral("Cabin");
};
