#include "lists/count_caption.h"

#include "lists/list_tab.h"
#include "notices/user_delays.h"

#include <QPointer>
#include <QTimer>

namespace CountCaption {

void follow(ListTab *tab, const QString &prefix)
{
    QObject::connect(tab, &ListTab::stateChanged, tab, [tab, prefix] {
        if (tab->isLoading())
            return;
        QTimer::singleShot(UserDelays::ms(500), tab, [tab, prefix] {
            tab->setTitle(prefix + QStringLiteral(" @ ") + QString::number(tab->rowCount()) +
                          QStringLiteral(" Patients"));
        });
    });
}

} // namespace CountCaption
