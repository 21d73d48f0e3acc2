#pragma once

#include "navigation/base_controller.h"

#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// Three introductory pages, stepped through with the forward button or swiped; the last one
// leads to the login page.
class WalkthroughController : public BaseController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A screen's controller is made by its route")
    Q_PROPERTY(QVariantList pages READ pages CONSTANT)
    Q_PROPERTY(int currentPage READ currentPage WRITE setCurrentPage NOTIFY currentPageChanged)
    Q_PROPERTY(bool onLastPage READ onLastPage NOTIFY currentPageChanged)

public:
    using BaseController::BaseController;

    // Each page: {"image": url, "caption": text}.
    static QVariantList pages();

    int currentPage() const { return m_currentPage; }
    void setCurrentPage(int page);
    bool onLastPage() const { return m_currentPage == pages().size() - 1; }

    Q_INVOKABLE void nextPage();
    Q_INVOKABLE void getStarted();

signals:
    void currentPageChanged();

private:
    int m_currentPage = 0;
};
