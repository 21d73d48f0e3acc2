#pragma once

#include "forms/entry/form_list_controller.h"
#include "lists/choice_filter.h"

#include <QStringList>
#include <QtQml/qqmlregistration.h>

// The camp's two small catalogues: medicine values (tab 1, filtered by value type) and distance
// categories with their token ranges (tab 2), each with its entry form.
class MedicineDistanceController : public FormListController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A screen's controller is made by its route")

    Q_PROPERTY(QString chosenValueType READ chosenValueType NOTIFY chosenValueTypeChanged)
    Q_PROPERTY(QStringList valueTypes READ valueTypes CONSTANT)
    Q_PROPERTY(int chosenValueTypeIndex READ chosenValueTypeIndex NOTIFY chosenValueTypeChanged)

public:
    explicit MedicineDistanceController(QObject *parent = nullptr);

    void onInit() override;
    void onReady() override;

    QString chosenValueType() const { return m_valueType.chosen(); }
    static QStringList valueTypes();
    int chosenValueTypeIndex() const { return int(valueTypes().indexOf(m_valueType.chosen())); }

    // Tab 1 shows the values of one type only, reloaded from its first page.
    Q_INVOKABLE void filterHelper(const QString &valueType);

signals:
    void chosenValueTypeChanged();

protected:
    FormModel *buildForm(int tab, const QVariantMap &record) override;
    QStringList searchFields(int tab) const override;
    QCborArray leadingFilters(int tab) const override;

private:
    ChoiceFilter m_valueType{QStringLiteral("valueType")};
};
