/*
 * Closes the top page through the navigator, at once when there is no form or it holds no input,
 * otherwise after a confirmation. If the form is deleted before the answer arrives, the answer
 * does nothing.
 */
#include "forms/entry/page_close.h"

#include "forms/fields/form_model.h"
#include "navigation/app_navigator.h"
#include "notices/notice_center.h"

#include <QPointer>

void PageClose::request(FormModel *form)
{
    if (!form || !form->holdsInput()) {
        AppNavigator::instance().back();
        return;
    }
    ConfirmRequest question;
    question.message = QStringLiteral("What was typed here will be lost.");
    question.confirmLabel = QStringLiteral("Discard");
    question.destructive = true;
    // The answer may come after the page has gone another way.
    const QPointer<FormModel> asked(form);
    NoticeCenter::instance().confirm(question, [asked] {
        if (asked)
            AppNavigator::instance().back();
    });
}
